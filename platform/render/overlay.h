#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

#include "platform/base/event.h"

// Flat triangles drawn over the world, in the order given. Positions are screen pixels from the bottom-left corner.
namespace Engine {

class Material;
class Texture;

// The comments give the names that shaders know the members by; content/shaders/overlay.glsl is the plainest one.
struct OverlayVertex {
    glm::vec2 Position{};  // aPosition
    glm::vec2 Uv{};        // aUv
    glm::vec4 Tint{1};     // aColor
    glm::vec4 Extra{};     // aExtra: whatever the shader wants
};

struct OverlayBatch {
    uint32_t FirstIndex = 0;
    uint32_t IndexCount = 0;
    const Texture* Picture = nullptr;   // the shader's "_MainTex"; none: the material's own, else white
    const Material* Look = nullptr;     // none: the picture times the tint
    std::optional<glm::ivec4> Scissor;  // x, y, width, height
    bool BlursScreen = false;           // "_MainTex" is all that was drawn so far, blurred; uv are screen fractions
};

struct OverlayFrame {
    std::vector<OverlayVertex> Vertices;
    std::vector<uint32_t> Indices;
    std::vector<OverlayBatch> Batches;
};

// Raised with an empty frame whenever a picture is drawn, for its handlers to append to.
Event<OverlayFrame&>& OverlayComposing();

}
