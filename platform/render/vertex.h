#pragma once

#include <cstdint>
#include <glm/common.hpp>
#include <glm/ext/vector_int3_sized.hpp>
#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

// A corner of anything drawn in the world. The comments give the names that shaders know the members by.
struct Vertex {
    glm::vec3 Position{};            // aPosition
    glm::vec3 Normal{0, 1, 0};       // aNormal
    glm::vec2 Uv{};                  // aUv
    glm::u8vec4 Paint{255};          // aColor
    glm::u8vec4 Surface{0};          // aSurface: glow, recoloured, gloss, plated; a particle's shape
    glm::i8vec3 Outward{0, 127, 0};  // aOutward: the same for all faces that meet here, so an outline has no gaps
    uint8_t Joint = 0;               // aJoint
};

// Four values from 0 to 1, a byte each.
inline glm::u8vec4 ToBytes(glm::vec4 values) {
    auto toByte = [](float value) { return value > 0 ? static_cast<uint8_t>(glm::min(value, 1.0f) * 255 + 0.5f) : 0; };
    return glm::u8vec4(toByte(values.x), toByte(values.y), toByte(values.z), toByte(values.w));
}

}
