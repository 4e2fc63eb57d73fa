/*
 * Keeps two depth maps drawn from the sun. Update redraws the scenery map when the size, the sun's
 * matrix or the static version changes, then restores stale patches of the second map from it and
 * draws the moving casters on top. The patches noted at the end of one update are the ones the
 * next restores, so _patches must survive between calls.
 */
#include "platform/render/gl/shadow_maps.h"

#include <GLES3/gl3.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/shader.h"

namespace Engine::Gl {
namespace {

const PropertyId CasterMatrixId = Shader::PropertyToId("_ViewProjection");
const PropertyId WorldToMapId = Shader::PropertyToId("_WorldToShadowMap");
const PropertyId ShadowTexelId = Shader::PropertyToId("_ShadowTexel");

// Looks down the sunlight at the shadowed area, with room for tall things between it and the sun.
glm::mat4 SunProjection(const Lighting& light) {
    // With the sun almost overhead, the usual up axis would be nearly parallel to the view and
    // leave no sideways axis to build from.
    glm::vec3 up = std::abs(light.ToSun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAtLH(glm::vec3(0), -light.ToSun, up);
    Extent seen = light.ShadowArea.Transformed(view);
    // The near side moves towards the sun by half the depth: a range of -10 to 30 starts at -30.
    return glm::orthoLH_NO(seen.Min.x, seen.Max.x, seen.Min.y, seen.Max.y, seen.Min.z - seen.Size().z / 2, seen.Max.z) *
           view;
}

// Takes clip coordinates from -1..1 to the 0..1 of a texture.
glm::mat4 ClipToMap() { return glm::scale(glm::translate(glm::mat4(1), glm::vec3(0.5f)), glm::vec3(0.5f)); }

}

void ShadowMaps::Update(Painter& painter, const ScenePicture& picture, int size) {
    glm::mat4 worldToClip = SunProjection(picture.Light);
    bool resized = !_scenery || _scenery->Size().x != size;
    if (resized) {
        _scenery.emplace(Target::Kind::Depth, glm::ivec2(size));
        _everything.emplace(Target::Kind::Depth, glm::ivec2(size));
    }
    painter.Pass().SetMatrix(CasterMatrixId, worldToClip);
    if (resized || worldToClip != _worldToClip || picture.StaticVersion != _sceneryVersion) {
        _worldToClip = worldToClip;
        _sceneryVersion = picture.StaticVersion;
        _scenery->Bind();
        painter.Clear(nullptr, true);
        DrawCasters(painter, *_scenery, picture.StaticCasters, picture.Visible.Eye);
        // The whole second map is stale now, so one full patch replaces those remembered.
        _patches = {{glm::ivec2(0), glm::ivec2(size)}};
    }

    for (auto [min, max] : _patches) _scenery->CopyDepthTo(*_everything, min, max);
    _patches.clear();
    DrawCasters(painter, *_everything, picture.MovingCasters, picture.Visible.Eye);
    for (const DrawItem& item : picture.MovingCasters.Items) RememberPatch(item.Box);

    float texel = 1 / static_cast<float>(size);
    painter.Pass().SetMatrix(WorldToMapId, ClipToMap() * worldToClip);
    painter.Pass().SetVector(ShadowTexelId, {glm::length(picture.Light.ShadowArea.Size()) * texel * 0.5f, texel, 0, 0});
}

void ShadowMaps::DrawCasters(Painter& painter, const Target& target, const DrawList& casters,
                             const Viewpoint& eye) const {
    const Shader& shader = Shader::Get("ShadowCaster");
    target.Bind();
    // The border stays clear, so that all that lies outside the map is in the sun.
    glEnable(GL_SCISSOR_TEST);
    // A map of 1024 is drawn in its inner 1022 texels.
    glScissor(1, 1, target.Size().x - 2, target.Size().y - 2);
    for (const DrawItem& item : casters.Items) {
        if (!item.Box.MayBeSeenBy(_worldToClip)) continue;
        // A shadow is drawn with the form that its caster is seen in.
        painter.DrawMesh(item.Distant ? AsSeenFrom(item, eye) : item, 0, &shader);
    }
    glDisable(GL_SCISSOR_TEST);
}

void ShadowMaps::RememberPatch(const Extent& box) {
    // By the same test as DrawCasters: what was not drawn leaves nothing to restore.
    if (!box.MayBeSeenBy(_worldToClip)) return;
    Extent onMap = box.Transformed(ClipToMap() * _worldToClip);
    glm::vec2 size = _scenery->Size();
    // Two spare texels on each side cover rounding: 0.25 to 0.5 on a map of 1000 becomes 248 to
    // 502. Clamping keeps the copy inside the map.
    _patches.emplace_back(glm::clamp(glm::vec2(onMap.Min) * size - 2.0f, glm::vec2(0), size),
                          glm::clamp(glm::vec2(onMap.Max) * size + 2.0f, glm::vec2(0), size));
}

}
