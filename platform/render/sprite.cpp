/*
 * Supplies the picture behind a sprite, and for a model draws that picture on demand. GetTexture
 * makes a small placeholder texture, then has DrawModel fill it once a graphics device exists.
 * DrawModel colours the model, turns it, frames it with a flat camera and copies the result into
 * the same texture. References handed out earlier therefore show the finished picture.
 */
#include "platform/render/sprite.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/content.h"
#include "platform/assets/registry.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/scene_picture.h"
#include "platform/render/texture.h"

namespace Engine {
namespace {

constexpr float PortraitMargin = 1.06f;
constexpr int PortraitSamples = 4;

const Content::Scheme iconSprites("icon",
                                  [](const std::string& name) -> Ref<Asset> { return Asset::Create<Sprite>(name); });

// A flat view along +z in which `subject` just fits.
Viewpoint Framing(const Extent& subject, Vector2 resolution) {
    Vector2 size = subject.Size();
    // The tighter axis sets the scale, and the view keeps the resolution's shape. A 2 by 1 subject
    // at 256 by 256 gives 2/256 * 256 * 1.06 / 2 = 1.06 both ways, a half width of 1 plus the
    // margin.
    Vector2 half = resolution * std::max(size.x / resolution.x, size.y / resolution.y) * PortraitMargin / 2.0f;
    // Four diagonals away, the subject lies wholly between the near plane at 0 and the far plane
    // at twice the distance.
    float distance = 4 * Length(subject.Size());
    Viewpoint eye;
    eye.Position = subject.Center() + Axis::Back * distance;
    // The z flip is needed because orthoRH_NO looks along -z, while this eye looks along +z.
    eye.View = Trs({}, {}, {1, 1, -1}) * Trs(-eye.Position, {}, Vector3(1));
    eye.Projection = glm::orthoRH_NO(-half.x, half.x, -half.y, half.y, 0.0f, 2 * distance);
    return eye;
}

Lighting PortraitLighting() {
    Lighting light;
    light.ToSun = {-0.45f, 0.7f, -0.55f};
    light.AmbientSky = {0.72f, 0.77f, 0.88f};
    light.AmbientGround = {0.52f, 0.52f, 0.6f};
    return light;
}

}

REGISTER_TYPE(Sprite)

Ref<Texture> Sprite::GetTexture() {
    // Other kinds return what they were given, which is null for a glyph.
    if (!_model) return _texture;
    if (!_texture) _texture = Asset::Create<Texture>(Vector2Int(1, 1), TextureFormat::Rgba8);
    if (!_modelDrawn && Graphics::HasDevice()) DrawModel();
    return _texture;
}

void Sprite::OnDestroy() {
    // A model's texture is made by GetTexture for this sprite; a texture passed in may serve
    // others.
    if (_model) Destroy(_texture);
}

void Sprite::DrawModel() {
    // Set before the work, so a drawing that throws is not tried again on each call.
    _modelDrawn = true;
    Texture cells(Modelling::RecolorCells, TextureFormat::Rgb8, FilterMode::Point);
    std::vector<Color> colors = _colors;
    // Pads missing colours with gray and cuts extra ones, so that SetPixels gets exactly one for
    // each cell.
    colors.resize(static_cast<size_t>(cells.Width() * cells.Height()), Color::Gray());
    cells.SetPixels({0, 0, cells.Width(), cells.Height()}, colors);
    Material look(Shader::Get("Quarnwell/Recolor"));
    look.SetMainTexture(cells);

    ScenePicture picture;
    DrawItem& item = picture.Visible.Items.emplace_back();
    // The item holds bare pointers, so `look` and the mesh must outlive DrawToBitmap.
    item.Look = &look;
    item.Geometry = &_model->Geometry();
    // The turn about y comes first, then the tilt about x and z.
    item.Model = Trs({}, Euler(_turn.x, 0, _turn.z) * Euler(0, _turn.y, 0), Vector3(1));
    for (const Vertex& vertex : item.Geometry->Vertices) {
        // The focus is tested in the model's own space, before turning. It affects the framing
        // alone; the whole mesh is still drawn.
        if (!_focus || _focus->Contains(vertex.Position)) item.Box.Add(MultiplyPoint(item.Model, vertex.Position));
    }
    picture.Visible.Eye = Framing(item.Box, _resolution);
    picture.Light = PortraitLighting();
    picture.Clear = ClearMode::Color;

    _texture->Replace(Graphics::DrawToBitmap(picture, _resolution, PortraitSamples));
    _texture->SetMipmaps(true);
    _texture->Apply();
}

}
