/*
 * Draws a frame in layers: scenes go into a world target, that target is brought onto the screen,
 * and the overlay goes on top. BeginFrame sets the quality and the screen target that the later
 * steps read, so it has to come first. The filters hand their input to the painter as pass images
 * and take it back once they have drawn. Targets are kept from frame to frame and made anew when
 * their size or samples change. DrawToBitmap stands apart, with targets of its own.
 */
#include "platform/render/gl/device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/shader.h"

namespace Engine::Gl {
namespace {

const PropertyId SourceId = Shader::PropertyToId("_Source");
const PropertyId StepId = Shader::PropertyToId("_Step");
const PropertyId HaloId = Shader::PropertyToId("_Halo");
const PropertyId OverlayPictureId = Shader::PropertyToId("_MainTex");
const PropertyId OverlayMatrixId = Shader::PropertyToId("_ViewProjection");
const PropertyId ScreenSizeId = Shader::PropertyToId("_ScreenSize");
constexpr glm::vec4 EmptyScreen{0, 0, 0, 1};

bool DrawsInSoftware() {
    std::string_view name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name.find("llvmpipe") != name.npos || name.find("softpipe") != name.npos;
}

// Returns the old target, contents and all, while size and samples match. The kind is not
// compared, so one optional must keep to one kind. Sizes are raised to at least 1: half of a 1 x 1
// screen is 0 x 0 and becomes 1 x 1.
Target& Fit(std::optional<Target>& target, Target::Kind kind, glm::ivec2 size, int samples = 0) {
    size = glm::max(size, 1);
    if (!target || target->Size() != size || target->Samples() != samples) target.emplace(kind, size, samples);
    return *target;
}

// Divides color by alpha in whole numbers: 64 at alpha 128 becomes 64 * 255 / 128 = 127. The cap
// is for color above its alpha, as 200 at alpha 100 would give 510. Texels of alpha 0 stay as they
// are, since they cannot be divided.
void Unpremultiply(std::vector<uint8_t>& rgba) {
    for (size_t texel = 0; texel < rgba.size(); texel += 4) {
        int alpha = rgba[texel + 3];
        if (alpha == 0) continue;
        for (size_t i = texel; i < texel + 3; ++i) rgba[i] = static_cast<uint8_t>(std::min(rgba[i] * 255 / alpha, 255));
    }
}

}

Device::Device() : _software(DrawsInSoftware()) {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_maxTextureSize);
    glGetIntegerv(GL_MAX_SAMPLES, &_maxSamples);
}

void Device::BeginFrame(glm::ivec2 screenSize, const Quality::Settings& quality) {
    _quality = quality;
    // The limits of the device are applied to the copy here, so the rest of the frame can use
    // _quality as it is.
    _quality.Samples = std::min(_software ? quality.SoftwareSamples : quality.Samples, _maxSamples);
    _quality.ShadowMapSize = std::min(quality.ShadowMapSize, _maxTextureSize);
    Fit(_screen, Target::Kind::Screen, screenSize);
    _worldDrawn = false;
    // Drops what was counted since the last frame, so that FinishFrame reports this frame alone.
    _painter.TakeDrawCount();
}

void Device::DrawScene(const ScenePicture& picture) {
    glm::ivec2 size = glm::vec2(_screen->Size()) * _quality.RenderScale;
    Target& world = Fit(_world, Target::Kind::ColorAndDepth, size, _quality.Samples);
    // A first scene that clears depth alone would otherwise be drawn over the colors of the last
    // frame, which the kept target still holds.
    if (!_worldDrawn && picture.Clear == ClearMode::Depth) {
        world.Bind();
        _painter.Clear(&EmptyScreen, false);
    }
    _scenePass.Draw(picture, world, _quality, false);
    _worldDrawn = true;
}

int Device::FinishFrame(const OverlayFrame& overlay) {
    if (_worldDrawn) {
        ShowWorld();
    } else {
        _screen->Bind();
        _painter.Clear(&EmptyScreen, false);
    }
    DrawOverlay(overlay);
    return _painter.TakeDrawCount();
}

void Device::ShowWorld() {
    const Target* world = &*_world;
    // A target with samples has no image for a filter to read, and GL does not stretch while
    // resolving, so the copy has the world's own size.
    if (world->Samples() > 0) {
        world = &Fit(_resolvedWorld, Target::Kind::Color, world->Size());
        _world->CopyColorTo(*world);
    }
    // The plain copy stretches a scaled world to the screen. Halo and edge smoothing therefore
    // need a world of exactly the screen's size.
    if (!_quality.Halo || world->Size() != _screen->Size()) return world->CopyColorTo(*_screen);
    _painter.SetPassImage(HaloId, &ShrinkAndBlur(*world, _halo, Glow, 1));
    Filter("Compose", *world, *_screen, {1, 1}, _quality.Smooth && _quality.Samples == 0 ? SmoothEdges : 0u);
    _painter.SetPassImage(HaloId, nullptr);
}

void Device::DrawOverlay(const OverlayFrame& overlay) {
    glm::vec2 size = _screen->Size();
    _overlayGeometry.Upload(std::as_bytes(std::span(overlay.Vertices)), overlay.Indices, true);
    _painter.Pass().SetMatrix(OverlayMatrixId, glm::ortho(0.0f, size.x, 0.0f, size.y));
    _painter.Pass().SetVector(ScreenSizeId, {size, 1.0f / size});
    _painter.SetCoverage(true);
    for (const OverlayBatch& batch : overlay.Batches) {
        // The blur is taken anew for each batch that asks, so it shows the batches drawn before
        // it. As a pass image it wins over the batch's own picture. Blurring binds other targets,
        // which is why the screen is bound after it.
        if (batch.BlursScreen) _painter.SetPassImage(OverlayPictureId, &BlurScreen());
        _screen->Bind();
        DrawItem item;
        item.Look = batch.Look;
        item.Picture = batch.Picture;
        _painter.Prepare(item, 0, batch.Look ? nullptr : &Shader::Get("Overlay"));
        // These must follow Prepare, which sets culling and depth testing from the shader.
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        if (batch.Scissor) {
            glEnable(GL_SCISSOR_TEST);
            // GL refuses a negative width or height and would keep the previous box; a zero lets
            // nothing through.
            glScissor(batch.Scissor->x, batch.Scissor->y, std::max(batch.Scissor->z, 0), std::max(batch.Scissor->w, 0));
        }
        _painter.Draw(_overlayGeometry, batch.FirstIndex, batch.IndexCount);
        // The scissor cuts blits too, so left on it would clip the screen copy for the next
        // batch's blur.
        glDisable(GL_SCISSOR_TEST);
        _painter.SetPassImage(OverlayPictureId, nullptr);
    }
}

// The screen target has no image to sample, hence the copy. A 1920 x 1080 screen is halved to 960
// x 540 and then blurred at 240 x 135.
const Image& Device::BlurScreen() {
    Target& half = Fit(_halfScreen, Target::Kind::Color, _screen->Size() / 2);
    _screen->CopyColorTo(half);
    return ShrinkAndBlur(half, _blurredScreen, 0, 2);
}

// Each round blurs across into Between and then down into Result, so the outcome always ends in
// Result. The returned image belongs to `targets` and lasts until a new size replaces it.
const Image& Device::ShrinkAndBlur(const Target& source, BlurTargets& targets, uint32_t features, int rounds) {
    Target& result = Fit(targets.Result, Target::Kind::Color, source.Size() / 4);
    Target& between = Fit(targets.Between, Target::Kind::Color, result.Size());
    Filter("Shrink", source, result, {1, 1}, features);
    for (int round = 0; round < rounds; ++round) {
        Filter("Blur", result, between, {1, 0});
        Filter("Blur", between, result, {0, 1});
    }
    return result.Picture();
}

void Device::Filter(const char* shader, const Target& source, const Target& result, glm::vec2 step, uint32_t features) {
    result.Bind();
    _painter.SetPassImage(SourceId, &source.Picture());
    // The step is handed over in texture coordinates: {1, 0} on a source 240 wide becomes 1/240
    // across and 0 down.
    _painter.Pass().SetVector(StepId, {step / glm::vec2(source.Size()), 0, 0});
    _painter.CoverTarget(Shader::Get(shader), features);
    _painter.SetPassImage(SourceId, nullptr);
}

Bitmap Device::ReadScreen() const {
    // Dropping alpha in place: each texel moves to a place at or before its own.
    std::vector<uint8_t> texels = _screen->ReadRgba();
    const size_t count = texels.size() / 4;
    uint8_t* bytes = texels.data();
    // Going upwards is what makes this work: texel 2 moves from bytes 8 to 10 into 6 to 8, and
    // byte 8 has been read by the time it is overwritten.
    for (size_t texel = 0; texel < count; ++texel) {
        bytes[texel * 3] = bytes[texel * 4];
        bytes[texel * 3 + 1] = bytes[texel * 4 + 1];
        bytes[texel * 3 + 2] = bytes[texel * 4 + 2];
    }
    texels.resize(count * 3);
    return {_screen->Size(), TextureFormat::Rgb8, std::move(texels)};
}

Bitmap Device::DrawToBitmap(const ScenePicture& picture, glm::ivec2 size, int samples) {
    // One sample or fewer means no multisampling, which Target knows as 0.
    Target target(Target::Kind::ColorAndDepth, size, samples > 1 ? std::min(samples, _maxSamples) : 0);
    Target resolved(Target::Kind::Color, size);
    _scenePass.Draw(picture, target, Quality::Current(), true);
    // Copied even without samples, so that reading back has one path; GL cannot read pixels from a
    // target with samples.
    target.CopyColorTo(resolved);
    std::vector<uint8_t> rgba = resolved.ReadRgba();
    Unpremultiply(rgba);
    return {size, TextureFormat::Rgba8, std::move(rgba)};
}

}
