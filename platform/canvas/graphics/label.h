#pragma once

#include "platform/canvas/graphics/graphic.h"
#include "platform/canvas/layout/layout.h"
#include "platform/canvas/text/text_layout.h"

namespace Engine {

// What a label does with text that does not fit its rectangle.
enum class TextOverflow {
    Shrink,  // down to half its size, and then as Ellipsis
    Ellipsis,
    Overflow,
};
ENUM_NAMES(TextOverflow, Shrink, Ellipsis, Overflow)

// Text, with the markup of rich_text.h unless `rich` is off. It takes hits only with `hit: true`.
//     Label: {text: Hello, size: 40, bold: true, align: Left, wrap: true, color: text}
class Label : public Graphic, public ILayoutContent {
public:
    const std::string& Text() const { return _text; }
    void SetText(const std::string& text) { Restyle(_text, text); }
    float FontSize() const { return _size; }
    void SetFontSize(float size) { Restyle(_size, size); }
    bool IsRichText() const { return _rich; }
    void SetRichText(bool rich) { Restyle(_rich, rich); }
    void SetOverflow(TextOverflow overflow) { Restyle(_overflow, overflow); }
    Anchor Alignment() const { return _align; }
    void SetAlignment(Anchor align) { Restyle(_align, align); }

    // The width is that of the unwrapped text; the height is for the width that the label has now.
    float PreferredSize(UiAxis axis) override;

    // The width that some other text would have in this label's style.
    float WidthOf(std::string_view text) const;
    // Whether some of the text is lost to an ellipsis.
    bool IsCutShort() const;

    STORED_FIELDS_WITH(Graphic, _text, _size, _align, _bold, _upper, _wrap, _rich, _overflow, _tracking, _lineSpacing,
                       _outline, _outlineColor, _outlineLightOnly)

protected:
    void OnPopulateMesh(UiMesh& mesh) override;
    bool IsSolid() const override { return false; }
    bool MayBeSolid() const override { return false; }

private:
    template <class T>
    void Restyle(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Remeasure();
    }

    static bool Fits(const TextLayout& text, Vector2 box);
    void Remeasure();
    TextLayout LayOut(std::string_view text, float scale, float width) const;
    TextLayout LayOutToFit(Vector2 box) const;
    void UnderlayOutline(UiMesh& mesh) const;

    std::string _text;
    float _size = 32;
    Anchor _align = Anchor::Center;
    bool _bold = false;
    bool _upper = false;
    bool _wrap = false;
    bool _rich = true;
    TextOverflow _overflow = TextOverflow::Shrink;
    float _tracking = 0;  // ems between letters
    float _lineSpacing = 1;
    float _outline = 0;  // up to a tenth of the size
    Color _outlineColor{0, 0, 0, 0.7f};
    // Only letters lighter than mid grey are outlined, so that a dark outline lets light names read on a light
    // backing beside dark words that it would only thicken.
    bool _outlineLightOnly = false;

    std::optional<Vector2> _unwrappedSize;
};

}
