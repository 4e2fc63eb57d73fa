// Owns the texture of one material layer, and grows it without losing what it holds.
#pragma once

#include <span>

#include "platform/render/texture.h"

namespace Utility::Graphics::Recolor {

class ITextureGenerator {
public:
    virtual ~ITextureGenerator() = default;

    virtual Engine::TextureFormat Format() const = 0;
    virtual Engine::FilterMode FilterMode() const = 0;
    virtual Engine::Texture& Texture() const = 0;
    virtual Engine::Vector2Int Size() const = 0;
    virtual Engine::Vector2 TexelSize() const = 0;
    // False, and no change, when the device refuses the size.
    virtual bool Resize(Engine::Vector2Int newSize) = 0;
    virtual void FillRect(Engine::RectInt rect, std::span<const Engine::Color> colors) = 0;
    // Neither FillRect nor Resize does this itself in the class below, so many blocks can be
    // written and then applied once.
    virtual void ApplyChanges() = 0;
};

class TextureGenerator final : public ITextureGenerator {
public:
    static constexpr int TextureMaxSize = 1024;

    TextureGenerator(Engine::Vector2Int initialSize, Engine::TextureFormat format, Engine::FilterMode filterMode)
        : _texture(Engine::Asset::Create<Engine::Texture>(initialSize, format, filterMode)) {}

    // Growth does not stop there.
    bool IsMaxSizeTexture() const { return Size().x >= TextureMaxSize && Size().y >= TextureMaxSize; }

    Engine::TextureFormat Format() const override { return _texture->Format(); }
    Engine::FilterMode FilterMode() const override { return _texture->Filter(); }
    Engine::Texture& Texture() const override { return *_texture; }
    Engine::Vector2Int Size() const override { return _texture->Size(); }
    // Worked out per axis from the present size: 512 by 256 gives (1/512, 1/256). A copy kept from
    // before a Resize is stale.
    Engine::Vector2 TexelSize() const override { return 1.0f / Engine::Vector2(Size()); }
    void FillRect(Engine::RectInt rect, std::span<const Engine::Color> colors) override {
        _texture->SetPixels(rect, colors);
    }
    void ApplyChanges() override { _texture->Apply(); }

    // Keeps the old pixels at the coordinates they had, with the origin as the fixed corner:
    // growing from 256 by 256 to 512 by 256 writes them back at (0, 0, 256, 256). The new size
    // must be at least the old one on both axes.
    bool Resize(Engine::Vector2Int newSize) override {
        // Held by value from before the resize, because its size and bytes are needed after the
        // texture has changed.
        const Engine::Bitmap old = _texture->Texels();
        if (!_texture->Resize(newSize)) return false;
        _texture->SetBytes({0, 0, old.Size().x, old.Size().y}, old.Bytes());
        return true;
    }

private:
    Engine::Ref<Engine::Texture> _texture;
};

}
