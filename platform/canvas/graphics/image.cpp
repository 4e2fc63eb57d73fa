/*
 * Builds the meshes of sprites, icons, plain panels, raw textures and blurred backdrops. An image
 * first makes its basic shape, then colours it with the gradient, then cuts it to the fill amount
 * and last leans it by the slant. Each step edits the vertices that the one before left, so their
 * order shapes the result. The setters mark the graphic dirty and leave the work to the next
 * request for its mesh.
 */
#include "platform/canvas/graphics/image.h"

#include "platform/assets/registry.h"
#include "platform/canvas/mesh/shapes.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace Engine {
namespace {

Rect LargestInside(const Rect& rect, Vector2 proportions) {
    // The smaller ratio wins: in a rectangle of 200 by 100, proportions of 1 by 1 give min(200,
    // 100) = 100, a centred square of 100 by 100.
    const Vector2 half = proportions * std::min(rect.width / proportions.x, rect.height / proportions.y) / 2.0f;
    return Rect::FromMinMax(rect.Center() - half, rect.Center() + half);
}

}

REGISTER_TYPE(Image)
REGISTER_TYPE(RawImage)
REGISTER_TYPE(BlurPanel)
REGISTER_ACTION(Image, SetIcon)
REGISTER_ACTION(Image, SetFillAmount)

void Image::IconName::Load(const Data& data) {
    Name = data.Text();
    // An empty name passes and means no icon.
    if (!Name.empty() && !Fonts::FindIcon(Name)) data.Fail("there is no icon \"" + Name + "\"");
}

void Image::SetSprite(Ref<Sprite> sprite) {
    _sprite = std::move(sprite);
    // Set even for a null sprite, so that clearing it leaves nothing drawn, unless an icon is
    // named, instead of the panel.
    _showsSprites = true;
    SetDirty();
}

void Image::SetIcon(const std::string& name) {
    if (!name.empty() && !Fonts::FindIcon(name)) throw ArgumentError("There is no icon \"" + name + "\"", "name");
    Change(_icon.Name, name);
}

Ref<Texture> Image::MainTexture() const { return _sprite ? _sprite->GetTexture() : nullptr; }

void Image::OnPopulateMesh(UiMesh& mesh) {
    mesh.Clear();
    const Rect rect = GetRectTransform().LocalRect();
    // The gradient and the slant divide by the rectangle's size, so an empty one must stop here.
    // Written as a negation, the test also turns away NaN.
    if (!(rect.width > 0 && rect.height > 0 && _fill > 0)) return;

    if (_sprite) {
        AddSprite(mesh, rect);
    } else if (!_icon.Name.empty()) {
        AddIcon(mesh, rect, _icon.Name);
    } else if (!_showsSprites) {
        AddPanel(mesh, rect);
    }
    // Cutting before slanting makes the cut edge lean with the rest of the image.
    if (_fill < 1) ApplyFill(mesh, rect);
    for (UiMesh::Vertex& vertex : mesh.Vertices) {
        // Heights count from the centre: with a slant of 20 and a height of 100, the top moves 10
        // to the right and the bottom 10 to the left.
        vertex.Position.x += _slant * (vertex.Position.y - rect.Center().y) / rect.height;
    }
}

void Image::AddSprite(UiMesh& mesh, const Rect& rect) const {
    // A sprite that names an icon is drawn as a glyph and its texture is not used.
    if (!_sprite->Icon().empty()) return AddIcon(mesh, rect, _sprite->Icon());
    const Ref<Texture> texture = _sprite->GetTexture();
    if (!texture) return;
    const Rect uv = _sprite->Uv();
    // The sprite's own part of the texture sets the proportions: a uv size of 0.5 by 0.25 in a
    // texture of 1024 by 1024 is 512 by 256 texels, twice as wide as high.
    const Vector2 texels = uv.Size() * Vector2(texture->Width(), texture->Height());
    mesh.AddRect(LargestInside(rect, texels), GetColor(), UiMesh::Paint::Picture, uv);
    ApplyGradient(mesh, rect);
}

void Image::AddIcon(UiMesh& mesh, const Rect& rect, const std::string& name) const {
    const std::optional<char32_t> code = Fonts::FindIcon(name);
    if (!code) throw ArgumentError("There is no icon \"" + name + "\"", "name");
    const Rect square = LargestInside(rect, Vector2(1));
    Shapes::AddGlyph(mesh, {.Code = *code, .Size = square.width, .Face = Fonts::Face::Icons}, square.Min(), GetColor());
    ApplyGradient(mesh, rect);
}

void Image::AddPanel(UiMesh& mesh, const Rect& rect) const {
    // The edge fades over at least one screen pixel, which smooths it even without softness.
    const float feather = std::max(_softness, PixelWidth());
    // Upright edges need no smoothing, and neighbours then meet without a seam.
    const bool upright = _radius == 0 && _softness == 0 && _slant == 0 && GetTransform().Rotation() == Quaternion();
    if (!_hollow && upright) mesh.AddRect(rect, GetColor());
    if (!_hollow && !upright) Shapes::AddPanel(mesh, rect, _radius, GetColor(), feather);
    // The gradient runs before the outline is added, so the outline keeps its own colour.
    ApplyGradient(mesh, rect);
    if (_outline > 0) Shapes::AddOutline(mesh, rect, _radius, _outline, _outlineColor.value_or(GetColor()), feather);
}

void Image::ApplyGradient(UiMesh& mesh, const Rect& rect) const {
    if (!_gradient) return;
    const UiAxis axis = AxisOf(_gradientDirection);
    for (UiMesh::Vertex& vertex : mesh.Vertices) {
        // Vertices whose alpha differs from the image's are taken for the faded outer edge. They
        // get the gradient's colour but alpha 0, or the edge would turn hard.
        const bool isFeather = vertex.Tint.a != GetColor().a;
        const float along = (vertex.Position - rect.Min())[axis] / rect.Size()[axis];
        vertex.Tint = Lerp(GetColor(), *_gradient, IsReversed(_gradientDirection) ? 1 - along : along);
        if (isFeather) vertex.Tint.a = 0;
    }
}

void Image::ApplyFill(UiMesh& mesh, const Rect& rect) const {
    // With a fill of 0.25 and a width of 200, LeftToRight cuts 50 from the left edge and
    // RightToLeft 50 from the right.
    const Vector2 fromMin = rect.Min() + rect.Size() * _fill, fromMax = rect.Max() - rect.Size() * _fill;
    switch (_fillMethod) {
        case FillMethod::LeftToRight: return mesh.KeepSide(fromMin, {-1, 0});
        case FillMethod::RightToLeft: return mesh.KeepSide(fromMax, {1, 0});
        case FillMethod::BottomToTop: return mesh.KeepSide(fromMin, {0, -1});
        case FillMethod::TopToBottom: return mesh.KeepSide(fromMax, {0, 1});
        // Angles grow anticlockwise and 90 is the top, so a clockwise sector starts at its far
        // end: a fill of 0.25 spans 0 to 90, the quarter to the right of the top.
        case FillMethod::Clockwise: return mesh.KeepSector(rect.Center(), 90 - 360 * _fill, 360 * _fill);
        case FillMethod::Anticlockwise: return mesh.KeepSector(rect.Center(), 90, 360 * _fill);
    }
}

void RawImage::OnPopulateMesh(UiMesh& mesh) {
    mesh.Clear();
    // The texture is no part of the mesh, which is why SetTexture need not mark the graphic dirty.
    mesh.AddRect(GetRectTransform().LocalRect(), GetColor(), UiMesh::Paint::Picture, _uvRect);
}

void BlurPanel::OnPopulateMesh(UiMesh& mesh) {
    mesh.Clear();
    mesh.AddRect(GetRectTransform().LocalRect(), GetColor(), UiMesh::Paint::Picture);
}

}
