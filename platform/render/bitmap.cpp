/*
 * Keeps texels in one tightly packed byte array and turns coordinates into places in it. A single
 * size calculation serves allocation, the check on bytes handed in and every offset, so these
 * cannot disagree about the layout. Reading, writing, row access and PNG export all go through the
 * same bounds check before they touch memory. Rows lie bottom first in memory, and export turns
 * them over.
 */
#include "platform/render/bitmap.h"

#include <stb_image_write.h>

#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/render/vertex.h"

namespace Engine {
namespace {

size_t ByteCount(glm::ivec2 size, TextureFormat format) {
    if (size.x < 0 || size.y < 0) throw ArgumentOutOfRangeError("A bitmap cannot have a negative size", "size");
    // Each factor is widened before multiplying, so a large bitmap does not overflow int.
    return static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * static_cast<size_t>(BytesPerTexel(format));
}

}

Bitmap::Bitmap(glm::ivec2 size, TextureFormat format) : _size(size), _format(format), _bytes(ByteCount(size, format)) {}

Bitmap::Bitmap(glm::ivec2 size, TextureFormat format, std::vector<uint8_t> bytes)
    : _size(size), _format(format), _bytes(std::move(bytes)) {
    // Reads the member, since the parameter has already been moved from.
    if (_bytes.size() != ByteCount(size, format)) throw ArgumentError("The bytes do not fill the bitmap", "bytes");
}

size_t Bitmap::OffsetOf(int x, int y) const {
    if (x < 0 || y < 0 || x >= _size.x || y >= _size.y) {
        throw ArgumentOutOfRangeError("The texel lies outside the bitmap", "x, y");
    }
    // The y whole rows below, then x texels of this one. At four bytes a texel and a width of 5,
    // (2, 3) gives 60 + 8 = 68.
    return ByteCount({_size.x, y}, _format) + ByteCount({x, 1}, _format);
}

std::span<uint8_t> Bitmap::Row(int y) { return {&_bytes[OffsetOf(0, y)], ByteCount({_size.x, 1}, _format)}; }

glm::vec4 Bitmap::Get(int x, int y) const {
    const uint8_t* texel = &_bytes[OffsetOf(x, y)];
    if (_format == TextureFormat::Alpha8) return {1, 1, 1, static_cast<float>(texel[0]) / 255};
    return glm::vec4(texel[0], texel[1], texel[2], _format == TextureFormat::Rgba8 ? texel[3] : 255) / 255.0f;
}

void Bitmap::Set(int x, int y, glm::vec4 color) {
    uint8_t* texel = &_bytes[OffsetOf(x, y)];
    glm::u8vec4 bytes = ToBytes(color);
    // An Alpha8 texel is one byte and takes the colour's fourth component; the other formats copy
    // from red onwards.
    int first = _format == TextureFormat::Alpha8 ? 3 : 0;
    for (int i = 0; i < BytesPerTexel(_format); ++i) texel[i] = bytes[first + i];
}

std::vector<uint8_t> Bitmap::EncodePng() const {
    std::vector<uint8_t> png;
    auto append = [](void* context, void* data, int size) {
        auto& bytes = *static_cast<std::vector<uint8_t>*>(context);
        bytes.insert(bytes.end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    // The file begins with the top row.
    int channels = BytesPerTexel(_format);
    // The negative stride walks from the last row in memory back to the first. An empty bitmap has
    // no such row, so OffsetOf throws before anything is encoded.
    stbi_write_png_to_func(append, &png, _size.x, _size.y, channels, &_bytes[OffsetOf(0, _size.y - 1)],
                           -_size.x * channels);
    return png;
}

void Bitmap::SavePng(const std::string& file) const {
    std::vector<uint8_t> png = EncodePng();
    WriteFile(file, {reinterpret_cast<const char*>(png.data()), png.size()});
}

}
