/*
 * Draws one camera's picture in a fixed order. Draw updates the shadow maps, binds the target,
 * fills the pass values and sorts the visible items once into _sorted, which DrawQueue then walks
 * for one queue at a time. Neighbouring quad items gather in _quadVertices until a mesh, a
 * different look or the end of the queue makes DrawQuads send them as one draw call. Flatten and
 * AddFlattened let single-quad decal meshes join such runs. _picture and _target point at Draw's
 * arguments, so CopyColor and DrawTagged are for use while Draw is running, from the Finished
 * callback.
 */
#include "platform/render/gl/scene_pass.h"

#include <algorithm>
#include <glm/matrix.hpp>
#include <optional>

#include "platform/render/material.h"
#include "platform/render/shader.h"

namespace Engine::Gl {
namespace {

const PropertyId ShadowMapId = Shader::PropertyToId("_ShadowMap");

// Light adds up in squares of what the screen shows.
glm::vec4 AsLight(glm::vec3 color, float intensity = 1) { return {color * color * intensity, 0}; }

// Compares which material it is, not what it holds: two materials with equal values still split a
// run. That is why Flatten gives its items one shared plain material.
bool ShareDrawCall(const DrawItem& a, const DrawItem& b) {
    return a.Look == b.Look && a.Picture == b.Picture && a.Overrides == b.Overrides;
}

const PropertyId TexturePlaceId = Shader::PropertyToId("_MainTex_ST");
// Scale in the first two numbers, offset in the last two, so Unplaced leaves a uv as it is.
constexpr glm::vec4 Unplaced{1, 1, 0, 0}, Untinted{1};

// The built-in shaders that multiply the corners' colour by "_Color", and place their uv by "_MainTex_ST", so that both
// can be taken into the corners.
bool TakesMaterialIntoCorners(const Shader& shader) { return shader.Source().Name == "Decal"; }

// The material values that a flattened item's corners can take in. Its program must read no others from the material.
bool IsFlattenable(const PropertyValue& value) {
    // The picture does not go into the corners; Flatten carries it over in the item's Picture.
    if (value.Id == Material::MainTextureId()) return true;
    if (value.Id == TexturePlaceId) return value.Floats.size() == 4;
    if (value.Id != Material::MainColorId() || value.Floats.size() != 4) return false;
    // Corner colours are bytes, so a tint outside 0 to 1 cannot be carried: 1.5 on a channel of
    // 200 would need 300. NaN fails the test too.
    return std::ranges::all_of(value.Floats, [](float channel) { return channel >= 0 && channel <= 1; });
}

// The corners of a mesh that is one quad, in the order that the list's own quads have them.
std::optional<std::array<uint32_t, 4>> QuadCorners(const MeshData& mesh, size_t subMesh) {
    if (mesh.Vertices.size() != 4 || mesh.SubMeshes.size() != 1 || mesh.Plated || subMesh != 0) return std::nullopt;
    const SubMesh& part = mesh.SubMeshes.front();
    const std::vector<uint32_t>& at = part.Indices;
    // Accepts the index pattern that DrawQuads writes: 0 1 2 0 2 3 gives the corners 0, 1, 2, 3.
    // The same quad split as 0 1 2 2 1 3 is refused and stays a mesh.
    if (part.Topology != MeshTopology::Triangles || at.size() != 6 || at[3] != at[0] || at[4] != at[2])
        return std::nullopt;
    return std::array{at[0], at[1], at[2], at[5]};
}

}

void ScenePass::Draw(const ScenePicture& picture, const Target& target, const Quality::Settings& quality,
                     bool coverage) {
    _picture = &picture;
    _target = &target;
    _quadRun = nullptr;
    _quadVertices.clear();
    // Reset for each picture, or a camera without shadows would keep the features of the one
    // before.
    _shadowFeatures = 0;
    if (quality.ShadowMapSize > 0 && !picture.Light.ShadowArea.IsEmpty()) {
        _shadows.Update(_painter, picture, quality.ShadowMapSize);
        _shadowFeatures = quality.Smooth ? Shadows | SoftShadows : Shadows;
    }

    // Has to follow the shadow update, which leaves one of its own maps bound.
    target.Bind();
    _painter.SetCoverage(coverage);
    glm::vec4 background(glm::vec3(picture.Background), coverage ? picture.Background.a : 0);
    _painter.Clear(picture.Clear == ClearMode::Depth ? nullptr : &background, true);
    // Also after the shadow update, which writes the sun's matrix to the same "_ViewProjection" of
    // the pass.
    SetViewpoint(picture.Visible.Eye);
    SetLighting(picture.Light);
    SortItems();

    DrawQueue(RenderQueue::Opaque);
    if (picture.Clear == ClearMode::Sky) _painter.CoverTarget(Shader::Get("Sky"));
    DrawQueue(RenderQueue::Decal);
    DrawQueue(RenderQueue::Transparent);
    if (picture.Finished) picture.Finished(*this);
    // The pass lets go of the map here, because the next update draws into it or, at another size,
    // replaces it.
    _painter.SetPassImage(ShadowMapId, nullptr);
}

// Copies in two steps, first at the target's own size and then scaled, since GL ES cannot resolve
// a multisampled target and scale it in one blit. A size of 0 by 50 comes back as 1 by 50.
Bitmap ScenePass::CopyColor(glm::ivec2 size) {
    Target resolved(Target::Kind::Color, _target->Size());
    Target scaled(Target::Kind::Color, glm::max(size, 1));
    _target->CopyColorTo(resolved);
    resolved.CopyColorTo(scaled);
    Bitmap copy(scaled.Size(), TextureFormat::Rgba8, scaled.ReadRgba());
    // The copies bind other targets; whatever the callback draws next must land in the camera's
    // own.
    _target->Bind();
    return copy;
}

// Draw asks its queues for the empty pass name, so see-through items whose shader names a pass are
// skipped there and appear when a callback asks for that name.
void ScenePass::DrawTagged(std::string_view pass) { DrawQueue(RenderQueue::Transparent, pass); }

void ScenePass::SetViewpoint(const Viewpoint& eye) {
    PropertyBlock& pass = _painter.Pass();
    pass.SetMatrix(Shader::PropertyToId("_ViewProjection"), eye.Projection * eye.View);
    // Cutting the view down to its 3x3 part drops the eye's position, so the inverse yields
    // directions from the eye instead of points in the world.
    pass.SetMatrix(Shader::PropertyToId("_ClipToDirection"),
                   glm::inverse(eye.Projection * glm::mat4(glm::mat3(eye.View))));
    pass.SetVector(Shader::PropertyToId("_Projection"), {eye.Projection[0][0], eye.Projection[1][1], 0, 0});
    pass.SetVector(Shader::PropertyToId("_CameraPosition"), {eye.Position, 1});
    pass.SetFloat(Shader::PropertyToId("_Time"), _picture->Time);
}

// Surface lights are squared by AsLight, while sky and fog colours go out as they are. Spare
// fourth components carry shadow strength and stars. The fog range is its start and one over its
// length: fog from 20 to 60 gives 20 and 0.025. The length is held to at least 0.01, so equal ends
// do not divide by zero.
void ScenePass::SetLighting(const Lighting& light) {
    auto set = [&](std::string_view name, glm::vec4 value) {
        _painter.Pass().SetVector(Shader::PropertyToId(name), value);
    };
    set("_SunDirection", {glm::normalize(light.ToSun), light.ShadowStrength});
    set("_SunColor", AsLight(light.SunColor, light.SunIntensity));
    set("_AmbientSky", AsLight(light.AmbientSky));
    set("_AmbientGround", AsLight(light.AmbientGround));
    set("_RimColor", AsLight(light.Rim));
    set("_SkyZenith", {light.SkyZenith, light.Stars});
    set("_SkyHorizon", {light.SkyHorizon, 1});
    set("_SkyGround", {light.SkyGround, 1});
    set("_FogColor", light.Fog);
    set("_FogRange", {light.FogStart, 1 / std::max(light.FogEnd - light.FogStart, 0.01f), 0, 0});
}

void ScenePass::SortItems() {
    const DrawList& list = _picture->Visible;
    glm::mat4 viewProjection = list.Eye.Projection * list.Eye.View;
    _sorted.clear();
    for (const DrawItem& item : list.Items) {
        if (!item.Box.MayBeSeenBy(viewProjection)) continue;
        RenderQueue queue = item.Look->GetShader().Source().Queue;
        // Depth along the view axis, measured at the box's centre, not the straight distance to
        // the eye.
        float distance = glm::dot(item.Box.Center() - list.Eye.Position, list.Eye.Forward);
        // Decals keep their order, so that those that overlap do not flicker as the eye moves.
        float order = queue == RenderQueue::Opaque ? distance : queue == RenderQueue::Decal ? 0 : -distance;
        // NaN would break the ordering that the sort relies on, so such items go first, along with
        // those meant to lie beneath others.
        if (item.BeneathOthers || std::isnan(order)) order = -std::numeric_limits<float>::max();
        _sorted.push_back({&item, queue, order});
    }
    // Queues are mixed in this list, which does no harm as DrawQueue filters by queue. Solids at 5
    // and 20 come nearest first; see-through items at the same depths sort as -20 and -5, farthest
    // first. Ties keep the list's order.
    std::ranges::stable_sort(_sorted, {}, &Sorted::Order);
}

void ScenePass::DrawQueue(RenderQueue queue, std::string_view pass) {
    DrawItem flat;
    for (const Sorted& sorted : _sorted) {
        const DrawItem& item = *sorted.Item;
        if (sorted.Queue != queue || item.Look->GetShader().Source().Pass != pass) continue;
        const bool flattened = Flatten(item, flat);
        const DrawItem& run = flattened ? flat : item;
        const bool quads = flattened || !item.Geometry;
        // Pending quads go out before anything that cannot join them, which keeps the sorted order
        // on screen.
        if (_quadRun && (!quads || !ShareDrawCall(*_quadRun, run))) DrawQuads();
        if (quads) {
            if (!_quadRun) {
                // A copy, because the next Flatten overwrites `flat` while _quadRun must stay
                // valid until the run is drawn.
                _flatRun = run;
                _quadRun = &_flatRun;
            }
            if (flattened) {
                AddFlattened(item);
                continue;
            }
            // Four corners to a quad: FirstQuad 3 with QuadCount 2 takes the vertices 12 to 19.
            auto first = _picture->Visible.Quads.begin() + item.FirstQuad * 4;
            _quadVertices.insert(_quadVertices.end(), first, first + item.QuadCount * 4);
            continue;
        }
        uint32_t features = queue == RenderQueue::Opaque ? _shadowFeatures : 0;
        if (features) {
            // A moving caster reads the map without moving things, so it does not fall into its
            // own shadow.
            _painter.SetPassImage(ShadowMapId, item.MovingCaster ? &_shadows.OfScenery() : &_shadows.OfEverything());
        }
        _painter.DrawMesh(item.Distant ? AsSeenFrom(item, _picture->Visible.Eye) : item, features);
    }
    if (_quadRun) DrawQuads();
}

// Decals each have a material of their own, which differs from the others only in colour and in where its picture
// lies. Those that are one quad are drawn as quads in the world, with the plain material of their shader, so that
// neighbours share a draw call.
bool ScenePass::Flatten(const DrawItem& item, DrawItem& flat) const {
    if (!item.Geometry || !item.Joints.empty() || item.Overrides || !item.Look->Keywords().empty()) return false;
    const Shader& shader = item.Look->GetShader();
    if (!TakesMaterialIntoCorners(shader) || !QuadCorners(*item.Geometry, item.SubMesh)) return false;
    // A mirrored model would turn the corners' winding round, and a determinant of zero leaves no
    // inverse for the normals. Written as a negation so that NaN is refused as well.
    if (!(glm::determinant(glm::mat3(item.Model)) > 0)) return false;
    const PropertyBlock& values = item.Look->Properties();
    // A value that the program does not read cannot change the result, so only those it does read
    // can rule the item out.
    for (const Program::Uniform& uniform : Program::Of(shader, 0, item.Look->Keywords()).Uniforms()) {
        const PropertyValue* value = values.Find(uniform.Id);
        if (value && !IsFlattenable(*value)) return false;
    }
    const Material* plain = Material::Plain(shader.Source().Name).Get();
    // The plain material is looked up by name, so it must prove to have this very shader and no
    // values of its own.
    if (&plain->GetShader() != &shader || !plain->Properties().IsEmpty()) return false;
    // The plain material's draw must leave what the corners took in as it is.
    if (values.Find(Material::MainColorId()) && !ReadsAs(Material::MainColorId(), shader, {}, Untinted)) return false;
    // Where no source has a value, the placement counts as neutral and passes, whereas the colour
    // above reads as zeros and is refused.
    if (values.Find(TexturePlaceId) && !ReadsAs(TexturePlaceId, shader, Unplaced, Unplaced)) return false;
    flat = {};
    flat.Look = plain;
    flat.Picture = item.Picture ? item.Picture : item.Look->Properties().GetTexture(Material::MainTextureId()).Get();
    return true;
}

// As the painter finds values, past the material; `otherwise` is what a program reads when none has it.
bool ScenePass::ReadsAs(PropertyId id, const Shader& shader, glm::vec4 otherwise, glm::vec4 neutral) const {
    glm::vec4 value = otherwise;
    const PropertyBlock* sources[] = {&_painter.Pass(), &Shader::Globals(), &shader.Defaults()};
    // The first source that has the value decides, even if a later one would be neutral.
    for (const PropertyBlock* source : sources) {
        const PropertyValue* found = source->Find(id);
        if (!found) continue;
        if (found->Floats.size() != 4) return false;
        value = {found->Floats[0], found->Floats[1], found->Floats[2], found->Floats[3]};
        break;
    }
    return value == neutral;
}

// Call only after Flatten has accepted the item: `value()` throws for other meshes, and the
// inverse needs the determinant checked there.
void ScenePass::AddFlattened(const DrawItem& item) {
    const PropertyBlock& values = item.Look->Properties();
    const PropertyValue* color = values.Find(Material::MainColorId());
    const PropertyValue* place = values.Find(TexturePlaceId);
    // The inverse transpose keeps normals upright under uneven scale: with x doubled, (1, 1, 0)
    // becomes (0.5, 1, 0) before it is normalized.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.Model)));
    const std::array<uint32_t, 4> corners = QuadCorners(*item.Geometry, item.SubMesh).value();
    for (const uint32_t corner : corners) {
        Vertex vertex = item.Geometry->Vertices[corner];
        vertex.Position = MultiplyPoint(item.Model, vertex.Position);
        vertex.Normal = glm::normalize(normalMatrix * vertex.Normal);
        if (place)
            vertex.Uv = vertex.Uv * glm::vec2(place->Floats[0], place->Floats[1]) +
                        glm::vec2(place->Floats[2], place->Floats[3]);
        if (color) {
            const glm::vec4 tint(color->Floats[0], color->Floats[1], color->Floats[2], color->Floats[3]);
            vertex.Paint = ToBytes(glm::vec4(vertex.Paint) / 255.0f * tint);
        }
        _quadVertices.push_back(vertex);
    }
}

void ScenePass::DrawQuads() {
    size_t indexCount = _quadVertices.size() / 4 * 6;
    // Indices depend only on a quad's number, so the list is kept between draws and just grows.
    // With 12 indices present, two quads are covered and the next starts at corner 8.
    for (auto corner = static_cast<uint32_t>(_quadIndices.size() / 6 * 4); _quadIndices.size() < indexCount;
         corner += 4) {
        _quadIndices.insert(_quadIndices.end(), {corner, corner + 1, corner + 2, corner, corner + 2, corner + 3});
    }
    _quads.Upload(std::as_bytes(std::span(_quadVertices)), std::span(_quadIndices).first(indexCount), true);
    _painter.Prepare(*_quadRun, 0);
    _painter.Draw(_quads, 0, static_cast<uint32_t>(indexCount));
    _quadVertices.clear();
    _quadRun = nullptr;
}

}
