#pragma once

#include <optional>

#include "platform/render/gl/painter.h"
#include "platform/render/gl/scene_pass.h"
#include "platform/render/overlay.h"

namespace Engine::Gl {

// The graphics device in the GL context that is current. A frame is BeginFrame, any number of DrawScene, then
// FinishFrame.
class Device {
public:
    Device();

    int MaxTextureSize() const { return _maxTextureSize; }

    void BeginFrame(glm::ivec2 screenSize, const Quality::Settings& quality);
    void DrawScene(const ScenePicture& picture);

    // Answers how many draw calls the frame took.
    int FinishFrame(const OverlayFrame& overlay);

    Bitmap ReadScreen() const;

    // A picture of its own, with plain, not premultiplied, alpha.
    Bitmap DrawToBitmap(const ScenePicture& picture, glm::ivec2 size, int samples);

private:
    // Comes first among the members and so goes last: all others need the device open.
    struct Opening {
        Opening() { BeginDevice(); }
        ~Opening() { EndDevice(); }
    };

    // Two targets of one size that a blur goes back and forth between.
    struct BlurTargets {
        std::optional<Target> Result;
        std::optional<Target> Between;
    };

    void ShowWorld();
    void DrawOverlay(const OverlayFrame& overlay);
    const Image& BlurScreen();
    const Image& ShrinkAndBlur(const Target& source, BlurTargets& targets, uint32_t features, int rounds);
    void Filter(const char* shader, const Target& source, const Target& result, glm::vec2 step, uint32_t features = 0);

    Opening _opening;
    bool _software;
    int _maxTextureSize = 0;
    int _maxSamples = 0;
    Painter _painter;
    ScenePass _scenePass{_painter};
    Geometry _overlayGeometry{OverlayLayout{}};

    Quality::Settings _quality{};
    bool _worldDrawn = false;
    std::optional<Target> _screen;
    std::optional<Target> _world;
    std::optional<Target> _resolvedWorld;
    std::optional<Target> _halfScreen;
    BlurTargets _halo;
    BlurTargets _blurredScreen;
};

}
