// A texture on a parallelogram: its top and bottom edges are each shifted sideways.
#pragma once

#include "platform/canvas/graphics/graphic.h"

namespace Utility::UserInterface::Utils {

class DiagonalRawImage final : public Engine::Graphic {
public:
    STORED_FIELDS_WITH(Graphic, _texture, _uvRect, _topOffset, _bottomOffset)

    const Engine::Ref<Engine::Texture>& Texture() const { return _texture; }
    void SetTexture(const Engine::Ref<Engine::Texture>& texture) { Change(_texture, texture); }

    // Only SetNativeSize heeds it.
    const Engine::Rect& UvRect() const { return _uvRect; }
    void SetUvRect(const Engine::Rect& uvRect) { Change(_uvRect, uvRect); }

    Engine::Ref<Engine::Texture> MainTexture() const override;

    // One unit to a texel.
    void SetNativeSize();

private:
    void OnPopulateMesh(Engine::UiMesh& mesh) override;

    Engine::Ref<Engine::Texture> _texture;
    Engine::Rect _uvRect{0, 0, 1, 1};
    int _topOffset = 0;
    int _bottomOffset = 0;
};

}
