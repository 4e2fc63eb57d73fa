#pragma once

#include "platform/canvas/graphics/graphic.h"

namespace Engine {

class Sprite;

// Which part of an image a fill amount below 1 leaves. The turning ones start at the top.
enum class FillMethod { LeftToRight, RightToLeft, BottomToTop, TopToBottom, Clockwise, Anticlockwise };
ENUM_NAMES(FillMethod, LeftToRight, RightToLeft, BottomToTop, TopToBottom, Clockwise, Anticlockwise)

// A sprite, or else an icon, or else a panel that needs no bitmap:
//     Image: {icon: arrow_back, color: text}
//     Image: {color: panel, radius: 16, outline: 2, outlineColor: accent}
// Sprites and icons keep their proportions. Panels take hits; sprites and icons only with `hit: true`.
class Image : public Graphic {
public:
    const Ref<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(Ref<Sprite> sprite);

    // A name of the icon font; an unknown one is an error.
    const std::string& Icon() const { return _icon.Name; }
    void SetIcon(const std::string& name);

    float FillAmount() const { return _fill; }
    void SetFillAmount(float amount) { Change(_fill, Clamp01(amount)); }
    void SetRadius(float radius) { Change(_radius, radius); }

    Ref<Texture> MainTexture() const override;

    STORED_FIELDS_WITH(Graphic, _sprite, _icon, _radius, _outline, _outlineColor, _hollow, _gradient,
                       _gradientDirection, _softness, _slant, _fill, _fillMethod)

protected:
    void OnPopulateMesh(UiMesh& mesh) override;
    bool IsSolid() const override { return !_showsSprites && !_sprite && _icon.Name.empty(); }

private:
    struct IconName {
        std::string Name;
        void Load(const Data& data);
    };

    void AddSprite(UiMesh& mesh, const Rect& rect) const;
    void AddIcon(UiMesh& mesh, const Rect& rect, const std::string& name) const;
    void AddPanel(UiMesh& mesh, const Rect& rect) const;
    void ApplyGradient(UiMesh& mesh, const Rect& rect) const;
    void ApplyFill(UiMesh& mesh, const Rect& rect) const;

    // What IsSolid reads, first and side by side, for Graphic::AskForHitTest.
    bool _showsSprites = false;  // once code has set its sprite, it is empty without one, not a blank panel
    Ref<Sprite> _sprite;
    IconName _icon;
    float _radius = 0;
    float _outline = 0;
    std::optional<Color> _outlineColor;  // by default the image's own
    bool _hollow = false;                // only the outline
    std::optional<Color> _gradient;      // the colour that the image's own turns into
    UiDirection _gradientDirection = UiDirection::TopToBottom;
    float _softness = 0;  // the width over which the edge fades, for shadows and glows
    float _slant = 0;     // how far the top leans to the right of the bottom
    float _fill = 1;
    FillMethod _fillMethod = FillMethod::LeftToRight;
};

// A whole texture, stretched over the rectangle.
class RawImage : public Graphic {
public:
    const Ref<Texture>& GetTexture() const { return _texture; }
    void SetTexture(Ref<Texture> texture) { _texture = std::move(texture); }
    const Rect& UvRect() const { return _uvRect; }
    void SetUvRect(const Rect& uv) { Change(_uvRect, uv); }

    Ref<Texture> MainTexture() const override { return _texture; }

    STORED_FIELDS_WITH(Graphic, _texture, _uvRect)

protected:
    void OnPopulateMesh(UiMesh& mesh) override;

private:
    Ref<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

// Shows everything that was drawn before it, blurred and tinted.
class BlurPanel : public Graphic {
public:
    void Show() { SetEnabled(true); }
    void Hide() { SetEnabled(false); }

    bool BlursScreen() const override { return true; }

protected:
    void OnPopulateMesh(UiMesh& mesh) override;
};

}
