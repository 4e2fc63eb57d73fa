/*
 * Lays out a label's text, fits it to its rectangle and turns it into a mesh, with an outline
 * underneath if asked. Measuring and drawing share one layout routine, so preferred sizes follow
 * the same style as the picture, though at full scale. The unwrapped size is cached until the text
 * or style changes through a setter.
 */
#include "platform/canvas/graphics/label.h"

#include "platform/assets/registry.h"
#include "platform/base/text.h"
#include "platform/canvas/mesh/shapes.h"
#include "platform/localisation/localize.h"
#include "platform/render/material.h"

namespace Engine {
namespace {

constexpr float SmallestScale = 0.5f;
constexpr float ShrinkStep = 0.94f;
constexpr float SwellPerEm = 4;  // a letter's distance field spans a quarter of an em
constexpr float MostSwell = 0.4f;
// The relative luminance at which black and white letters stand out equally.
constexpr float MidGrey = 0.18f;

float Luminance(Color color) {
    const auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

}

REGISTER_TYPE(Label)
REGISTER_ACTION(Label, SetText)

const Localisation::TargetOf<Label> labelTarget("Label", 200, &Label::Text, &Label::SetText);

void Label::Remeasure() {
    // The cached size must go before the layout asks again, or it would get the size of the old
    // text.
    _unwrappedSize.reset();
    SetDirty();
    Layout::MarkDirty(GetNode());
}

TextLayout Label::LayOut(std::string_view text, float scale, float width) const {
    auto characters =
        RichText::Parse(text, {.Size = _size, .Face = _bold ? Fonts::Face::Bold : Fonts::Face::Regular}, _rich);
    for (RichText::Character& character : characters) {
        // Scaling each character after parsing also shrinks sizes set by the markup. Capitals wait
        // until then too, so that they leave the markup itself alone.
        character.Size *= scale;
        if (_upper) character.Code = ToCodePoints(ToUpper(FromCodePoints({&character.Code, 1}))).front();
    }
    return {characters, {_size * scale, _wrap ? width : TextLayout::Unbounded, _lineSpacing, _tracking}};
}

// One line may be taller than its box: capitals and digits fill only the middle of a line.
bool Label::Fits(const TextLayout& text, Vector2 box) {
    // The slack of 0.01 keeps rounding from counting as overflow.
    return text.Size().x <= box.x + 0.01f && (text.Lines().size() < 2 || text.Size().y <= box.y + 0.01f);
}

bool Label::IsCutShort() const {
    const Vector2 box = GetRectTransform().Size();
    const float smallest = _overflow == TextOverflow::Shrink ? SmallestScale : 1;
    return _overflow != TextOverflow::Overflow && !Fits(LayOut(_text, smallest, box.x), box);
}

TextLayout Label::LayOutToFit(Vector2 box) const {
    TextLayout text = LayOut(_text, 1, box.x);
    if (_overflow == TextOverflow::Overflow) return text;
    // Each step lays the text out anew, since wrapping changes with the scale. At most eleven
    // steps run: 0.94 to the eleventh is about 0.506, and the next falls below one half.
    for (float scale = ShrinkStep; _overflow == TextOverflow::Shrink && scale >= SmallestScale && !Fits(text, box);
         scale *= ShrinkStep) {
        text = LayOut(_text, scale, box.x);
    }
    // Reached by Ellipsis at full size and by Shrink at whatever scale the loop ended with.
    text.Truncate(box);
    return text;
}

float Label::PreferredSize(UiAxis axis) {
    // Not cached, because it depends on the current width, which must therefore be settled before
    // the height is asked for.
    if (axis == Vertical && _wrap) return LayOut(_text, 1, GetRectTransform().Size().x).Size().y;
    if (!_unwrappedSize) _unwrappedSize = LayOut(_text, 1, TextLayout::Unbounded).Size();
    return (*_unwrappedSize)[axis];
}

float Label::WidthOf(std::string_view text) const { return LayOut(text, 1, TextLayout::Unbounded).Size().x; }

void Label::OnPopulateMesh(UiMesh& mesh) {
    mesh.Clear();
    const Rect rect = GetRectTransform().LocalRect();
    Shapes::AddText(mesh, LayOutToFit(rect.Size()), rect, PointOf(_align), GetColor());
    if (_outline > 0) UnderlayOutline(mesh);
}

void Label::UnderlayOutline(UiMesh& mesh) const {
    UiMesh outlined = mesh;
    for (UiMesh::Vertex& vertex : outlined.Vertices) {
        const bool bare = _outlineLightOnly && Luminance(vertex.Tint) < MidGrey;
        // Dark letters keep their outline vertices but with alpha 0. For the others the letter's
        // own alpha counts too, so the outline fades with the text.
        vertex.Tint = _outlineColor.WithAlpha(bare ? 0 : _outlineColor.a * vertex.Tint.a);
        // An outline of 2 at size 40 gives 2 / 40 * 4 = 0.2, and the cap of 0.4 is reached at 4.
        // As a share of the em, the outline narrows along with shrunken text.
        vertex.Swell = std::min(_outline / _size * SwellPerEm, MostSwell);
    }
    // The letters are appended after the outline so that they are drawn over it.
    outlined.Append(mesh);
    mesh = std::move(outlined);
}

}
