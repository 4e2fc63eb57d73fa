/*
 * Draws a texture over the graphic's rectangle, then slides the corners sideways, so the mesh may
 * reach past that rectangle.
 */
#include "game/ui/routes/primitives/diagonal_raw_image.h"

#include "platform/assets/registry.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace Utility::UserInterface::Utils {

REGISTER_TYPE(DiagonalRawImage)

Engine::Ref<Engine::Texture> DiagonalRawImage::MainTexture() const {
    return _texture || !GetMaterial() ? _texture : GetMaterial()->MainTexture();
}

void DiagonalRawImage::SetNativeSize() {
    if (!_texture) return;
    // A 256x128 texture with a UV rectangle 0.5 wide and 1 high gives 128x128.
    const Engine::Vector2 size = _uvRect.Size() * Engine::Vector2(_texture->Size());
    Engine::RectTransform& rect = GetRectTransform();
    // Only with coinciding anchors is the size delta the whole size.
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta(Engine::Vector2(Engine::RoundToInt(size.x), Engine::RoundToInt(size.y)));
}

void DiagonalRawImage::OnPopulateMesh(Engine::UiMesh& mesh) {
    mesh.Clear();
    if (!_texture) return;
    mesh.AddRect(GetRectTransform().LocalRect(), GetColor(), Engine::UiMesh::Paint::Picture);
    for (Engine::UiMesh::Vertex& corner : mesh.Vertices)
        corner.Position.x += float(corner.Uv.y > 0 ? _topOffset : _bottomOffset);
}

}
