#include "platform/render/gl/scene_pass.h"

#include <algorithm>
#include <glm/matrix.hpp>

#include "platform/render/material.h"
#include "platform/render/shader.h"

namespace Engine::Gl {
namespace {

const PropertyId ShadowMapId = Shader::PropertyToId("_ShadowMap");

// Light adds up in squares of what the screen shows.
glm::vec4 AsLight(glm::vec3 color, float intensity = 1) { return {color * color * intensity, 0}; }

bool ShareDrawCall(const DrawItem& a, const DrawItem& b) {
    return a.Look == b.Look && a.Picture == b.Picture && a.Overrides == b.Overrides;
}

}

void ScenePass::Draw(const ScenePicture& picture, const Target& target, const Quality::Settings& quality,
                     bool coverage) {
    _picture = &picture;
    _target = &target;
    _quadRun = nullptr;
    _quadVertices.clear();
    _shadowFeatures = 0;
    if (quality.ShadowMapSize > 0 && !picture.Light.ShadowArea.IsEmpty()) {
        _shadows.Update(_painter, picture, quality.ShadowMapSize);
        _shadowFeatures = quality.Smooth ? Shadows | SoftShadows : Shadows;
    }

    target.Bind();
    _painter.SetCoverage(coverage);
    glm::vec4 background(glm::vec3(picture.Background), coverage ? picture.Background.a : 0);
    _painter.Clear(picture.Clear == ClearMode::Depth ? nullptr : &background, true);
    SetViewpoint(picture.Visible.Eye);
    SetLighting(picture.Light);
    SortItems();

    DrawQueue(RenderQueue::Opaque);
    if (picture.Clear == ClearMode::Sky) _painter.CoverTarget(Shader::Get("Sky"));
    DrawQueue(RenderQueue::Decal);
    DrawQueue(RenderQueue::Transparent);
    if (picture.Finished) picture.Finished(*this);
    _painter.SetPassImage(ShadowMapId, nullptr);
}

Bitmap ScenePass::CopyColor(glm::ivec2 size) {
    Target resolved(Target::Kind::Color, _target->Size());
    Target scaled(Target::Kind::Color, glm::max(size, 1));
    _target->CopyColorTo(resolved);
    resolved.CopyColorTo(scaled);
    Bitmap copy(scaled.Size(), TextureFormat::Rgba8, scaled.ReadRgba());
    _target->Bind();
    return copy;
}

void ScenePass::DrawTagged(std::string_view pass) { DrawQueue(RenderQueue::Transparent, pass); }

void ScenePass::SetViewpoint(const Viewpoint& eye) {
    PropertyBlock& pass = _painter.Pass();
    pass.SetMatrix(Shader::PropertyToId("_ViewProjection"), eye.Projection * eye.View);
    pass.SetMatrix(Shader::PropertyToId("_ClipToDirection"),
                   glm::inverse(eye.Projection * glm::mat4(glm::mat3(eye.View))));
    pass.SetVector(Shader::PropertyToId("_Projection"), {eye.Projection[0][0], eye.Projection[1][1], 0, 0});
    pass.SetVector(Shader::PropertyToId("_CameraPosition"), {eye.Position, 1});
    pass.SetFloat(Shader::PropertyToId("_Time"), _picture->Time);
}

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
        float distance = glm::dot(item.Box.Center() - list.Eye.Position, list.Eye.Forward);
        // Decals keep their order, so that those that overlap do not flicker as the eye moves.
        float order = queue == RenderQueue::Opaque ? distance : queue == RenderQueue::Decal ? 0 : -distance;
        if (item.BeneathOthers || std::isnan(order)) order = -std::numeric_limits<float>::max();
        _sorted.push_back({&item, queue, order});
    }
    std::ranges::stable_sort(_sorted, {}, &Sorted::Order);
}

void ScenePass::DrawQueue(RenderQueue queue, std::string_view pass) {
    for (const Sorted& sorted : _sorted) {
        const DrawItem& item = *sorted.Item;
        if (sorted.Queue != queue || item.Look->GetShader().Source().Pass != pass) continue;
        if (_quadRun && (item.Geometry || !ShareDrawCall(*_quadRun, item))) DrawQuads();
        if (!item.Geometry) {
            if (!_quadRun) _quadRun = &item;
            auto first = _picture->Visible.Quads.begin() + item.FirstQuad * 4;
            _quadVertices.insert(_quadVertices.end(), first, first + item.QuadCount * 4);
            continue;
        }
        uint32_t features = queue == RenderQueue::Opaque ? _shadowFeatures : 0;
        if (features) {
            _painter.SetPassImage(ShadowMapId, item.MovingCaster ? &_shadows.OfScenery() : &_shadows.OfEverything());
        }
        _painter.DrawMesh(item, features);
    }
    if (_quadRun) DrawQuads();
}

void ScenePass::DrawQuads() {
    size_t indexCount = _quadVertices.size() / 4 * 6;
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
