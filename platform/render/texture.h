#pragma once

#include <span>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/base/maths.h"
#include "platform/render/bitmap.h"
#include "platform/render/device_copy.h"
#include "platform/render/modelling/painting.h"

namespace Engine {

// A rectangle of texels, from the bottom-left corner.
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;

    bool Overlaps(const RectInt& o) const {
        return o.x + o.width > x && o.x < x + width && o.y + o.height > y && o.y < y + height;
    }
    bool operator==(const RectInt&) const = default;
    std::string ToString() const;
};

// A picture that can be drawn. Its texels stay in memory; what is written reaches the device after Apply.
// In content it is painted from `strokes`.
class Texture : public Asset {
public:
    Texture() = default;
    Texture(Vector2Int size, TextureFormat format, FilterMode filter = FilterMode::Bilinear);
    explicit Texture(Bitmap texels, FilterMode filter = FilterMode::Bilinear);

    Vector2Int Size() const { return _texels.Size(); }
    int Width() const { return Size().x; }
    int Height() const { return Size().y; }
    TextureFormat Format() const { return _texels.Format(); }
    FilterMode Filter() const { return _filter; }
    bool Repeats() const { return _repeats; }
    bool HasMipmaps() const { return _mipmaps; }
    void SetMipmaps(bool mipmaps) { _mipmaps = mipmaps; }

    Color GetPixel(int x, int y) const;
    std::vector<Color> GetPixels() const;
    void SetPixel(int x, int y, Color color);
    // Row by row; there may be more colours than the rectangle holds.
    void SetPixels(RectInt area, std::span<const Color> colors);
    // The same in the texture's own format.
    void SetBytes(RectInt area, std::span<const uint8_t> bytes);

    // Loses the texels. False, and no change, for a size that the device cannot hold.
    bool Resize(Vector2Int size);
    void Replace(Bitmap texels) { _texels = std::move(texels); }
    void Apply() { ++_revision; }

    const Bitmap& Texels() const { return _texels; }
    uint32_t Revision() const { return _revision; }

    void OnLoaded() override;
    STORED_FIELDS(_size, _strokes, _filter, _repeats, _mipmaps)

    mutable DeviceSlot OnDevice;

private:
    void CheckArea(RectInt area, size_t texelsGiven) const;

    Vector2Int _size{64, 64};
    std::vector<Modelling::Stroke> _strokes;
    FilterMode _filter = FilterMode::Bilinear;
    bool _repeats = false;
    bool _mipmaps = false;

    Bitmap _texels;
    uint32_t _revision = 1;
};

}
