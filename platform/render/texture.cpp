/*
 * Reads and writes a texture's texels in its bitmap, as colours or raw bytes. Colours pass through
 * the same conversion to four numbers that property blocks use. Writes to a rectangle go through
 * CheckArea before the first texel changes, so a refused call leaves the bitmap as it was.
 */
#include "platform/render/texture.h"

#include "platform/assets/registry.h"
#include "platform/base/format.h"
#include "platform/render/graphics.h"
#include "platform/render/property_block.h"

namespace Engine {

REGISTER_TYPE(Texture)

std::string RectInt::ToString() const {
    return Engine::Format("(x:{0}, y:{1}, width:{2}, height:{3})", x, y, width, height);
}

Texture::Texture(Vector2Int size, TextureFormat format, FilterMode filter) : Texture(Bitmap(size, format), filter) {}

Texture::Texture(Bitmap texels, FilterMode filter) : _filter(filter), _texels(std::move(texels)) {}

// Texels are not loaded but painted anew from the stored size and strokes, replacing what was
// there.
void Texture::OnLoaded() { _texels = Modelling::Paint(_size, _strokes); }

Color Texture::GetPixel(int x, int y) const { return ToColor(_texels.Get(x, y)); }

std::vector<Color> Texture::GetPixels() const {
    std::vector<Color> colors;
    // Row by row from y = 0, the order in which SetPixels takes its colours.
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) colors.push_back(GetPixel(x, y));
    }
    return colors;
}

void Texture::SetPixel(int x, int y, Color color) { _texels.Set(x, y, ToVector(color)); }

void Texture::SetPixels(RectInt area, std::span<const Color> colors) {
    // Makes sure that the iterator below cannot run past the end; surplus colours are ignored.
    CheckArea(area, colors.size());
    auto color = colors.begin();
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) SetPixel(x, y, *color++);
    }
}

void Texture::SetBytes(RectInt area, std::span<const uint8_t> bytes) {
    const int texel = BytesPerTexel(Format());
    // Rounds down, so a partial texel does not count: 10 bytes at 4 a texel are 2 texels.
    CheckArea(area, bytes.size() / static_cast<size_t>(texel));
    for (int row = 0; row < area.height; ++row) {
        // Source rows follow each other without padding: at width 2 and 3 bytes a texel, row 1
        // starts at byte 6.
        std::copy_n(bytes.begin() + row * area.width * texel, area.width * texel,
                    _texels.Row(area.y + row).begin() + area.x * texel);
    }
}

bool Texture::Resize(Vector2Int size) {
    // A size out of range returns false and keeps the old texels; a successful resize discards
    // them.
    if (std::min(size.x, size.y) < 1 || std::max(size.x, size.y) > Graphics::MaxTextureSize()) return false;
    _texels = Bitmap(size, Format());
    return true;
}

void Texture::CheckArea(RectInt area, size_t texelsGiven) const {
    // Subtracting instead of adding x and width avoids overflow with huge rectangles. In a texture
    // 8 wide, x = 6 leaves 2, so width 3 is refused.
    if (std::min({area.x, area.y, area.width, area.height}) < 0 || area.width > Width() - area.x ||
        area.height > Height() - area.y) {
        throw ArgumentOutOfRangeError("The rectangle " + area.ToString() + " leaves the texture", "area");
    }
    if (texelsGiven < static_cast<size_t>(area.width * area.height)) {
        throw ArgumentError("Too few texels for the rectangle " + area.ToString(), "area");
    }
}

}
