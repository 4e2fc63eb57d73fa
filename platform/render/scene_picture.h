#pragma once

#include <functional>
#include <glm/vec4.hpp>
#include <string_view>

#include "platform/render/bitmap.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"

namespace Engine {

// The light and air of a picture. Colours are as seen on the screen.
struct Lighting {
    glm::vec3 ToSun{-0.42f, 0.76f, -0.5f};
    glm::vec3 SunColor{1, 0.96f, 0.9f};
    float SunIntensity = 0.8f;
    float ShadowStrength = 0;
    Extent ShadowArea;  // empty: the sun casts no shadows

    glm::vec3 AmbientSky{0.6f, 0.66f, 0.78f};
    glm::vec3 AmbientGround{0.4f, 0.38f, 0.42f};
    glm::vec3 Rim{0.7f, 0.85f, 1};
    glm::vec3 SkyZenith{0.04f, 0.07f, 0.16f};
    glm::vec3 SkyHorizon{0.22f, 0.34f, 0.5f};
    glm::vec3 SkyGround{0.05f, 0.07f, 0.11f};
    float Stars = 0;

    glm::vec4 Fog{};  // alpha: how much it hides at its thickest
    float FogStart = 20;
    float FogEnd = 120;
};

// What may still be done with a camera's picture once everything else is drawn.
class CameraPass {
public:
    virtual ~CameraPass() = default;

    virtual glm::ivec2 Size() const = 0;

    // The picture so far, scaled with bilinear filtering.
    virtual Bitmap CopyColor(glm::ivec2 size) = 0;

    // Draws, back to front, the transparent things in view whose shader has this `#pragma pass`.
    virtual void DrawTagged(std::string_view pass) = 0;
};

// All that the device needs for one camera.
struct ScenePicture {
    DrawList Visible;
    DrawList StaticCasters;
    DrawList MovingCasters;
    uint64_t StaticVersion = 0;  // changes when the static casters do
    Lighting Light;
    ClearMode Clear = ClearMode::Sky;
    glm::vec4 Background{};
    float Time = 0;
    std::function<void(CameraPass&)> Finished;
};

}
