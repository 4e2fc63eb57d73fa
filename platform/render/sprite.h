#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/base/maths.h"

namespace Engine {

class Mesh;
class Texture;

// A picture to show: a part of a texture, a glyph of the icon font, or a model as seen from one side.
// In content, the path "icon:NAME" is the sprite of that glyph.
class Sprite : public Asset {
public:
    Sprite() = default;
    explicit Sprite(Ref<Texture> texture, Rect uv = {0, 0, 1, 1}) : _texture(std::move(texture)), _uv(uv) {}
    explicit Sprite(std::string icon) : _icon(std::move(icon)) {}

    // The glyph's name; empty for the other kinds. The canvas draws glyphs itself.
    const std::string& Icon() const { return _icon; }

    // Missing for a glyph. A model's picture is drawn by the first call that finds a graphics device.
    Ref<Texture> GetTexture();
    Rect Uv() const { return _uv; }

    STORED_FIELDS(_texture, _uv, _icon, _model, _turn, _focus, _colors, _resolution)

private:
    void OnDestroy() override;
    void DrawModel();

    Ref<Texture> _texture;
    Rect _uv{0, 0, 1, 1};
    std::string _icon;

    Ref<Mesh> _model;
    Vector3 _turn{0, 150, 0};      // of the model, which is seen from -z
    std::optional<Bounds> _focus;  // the part of the model to fill the picture with; by default all of it
    std::vector<Color> _colors;    // of its recolour cells
    Vector2Int _resolution{256, 256};
    bool _modelDrawn = false;
};

}
