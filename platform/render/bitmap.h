#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/render/texture_format.h"

namespace Engine {

// Texels in memory, row by row from the bottom-left corner, with no padding between rows.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(glm::ivec2 size, TextureFormat format);  // all zero
    Bitmap(glm::ivec2 size, TextureFormat format, std::vector<uint8_t> bytes);

    glm::ivec2 Size() const { return _size; }
    TextureFormat Format() const { return _format; }
    std::span<const uint8_t> Bytes() const { return _bytes; }
    std::span<uint8_t> Row(int y);

    // A channel that the format lacks reads as 1. A texel outside is an error.
    glm::vec4 Get(int x, int y) const;
    void Set(int x, int y, glm::vec4 color);

    std::vector<uint8_t> EncodePng() const;
    void SavePng(const std::string& file) const;

private:
    size_t OffsetOf(int x, int y) const;

    glm::ivec2 _size{};
    TextureFormat _format = TextureFormat::Rgba8;
    std::vector<uint8_t> _bytes;
};

}
