/*
 * Looks up a palette's colours by index, records which part wears which of them, and colours each
 * part's label. Colour and glow are range-checked and then parsed anew from the stored code on
 * each call. The links sit in one map keyed by part, while a part's own context holds a palette
 * key and a colour index; neither side updates the other here.
 */
#include "game/ui/shop/colored/palette_contexts.h"

#include "game/ui/shop/common/shop_texts.h"

namespace GameLayer::UserInterface::Panels::Colored {

// A code that is no colour is black, with a glow factor of 0.
Engine::Color PaletteDataContext::Parsed(int idx) const {
    // The index is not checked here, so a caller must test Has first.
    return Engine::Color::Parse("#" + _colorCodes[idx]).value_or(Engine::Color::Clear());
}

std::optional<Engine::Color> PaletteDataContext::TryGetColor(int idx) const {
    return Has(idx) ? std::optional(Parsed(idx).WithAlpha(1)) : std::nullopt;
}

std::optional<std::string> PaletteDataContext::TryGetColorCode(int idx) const {
    return Has(idx) ? std::optional(_colorCodes[idx]) : std::nullopt;
}

std::optional<float> PaletteDataContext::TryGetGlow(int idx) const {
    return Has(idx) ? std::optional(Parsed(idx).a) : std::nullopt;
}

void PaletteDataContext::BreakConnection(int partIdx, int colorIdx) {
    // With part 2 linked to colour 5, breaking (2, 3) does nothing, so a part that has changed
    // colour keeps its new link.
    if (HasConnection(partIdx, colorIdx)) _partToColorIdx.erase(partIdx);
}

bool PaletteDataContext::HasConnection(int partIdx, int colorIdx) const {
    return _partToColorIdx.contains(partIdx) && _partToColorIdx.at(partIdx) == colorIdx;
}

bool PaletteDataContext::UseColorIdx(int cellIdx) const {
    return std::ranges::any_of(_partToColorIdx, [cellIdx](const auto& link) { return link.second == cellIdx; });
}

void ColoredPartContext::UseColorCode(const std::string& colorCode) {
    // Digits after the sixth are cut, so FF8800CC tags the label with #FF8800; a shorter code
    // leaves the label as it was.
    if (colorCode.size() >= CodeLength) NameProp.SetValue(WithColor("#" + colorCode.substr(0, CodeLength), _nameValue));
}

void ColoredPartContext::UseColor(const std::string& paletteKey, int colorIdx, const std::string& colorCode) {
    UseColorCode(colorCode);
    _paletteKey = paletteKey;
    _colorIdx = colorIdx;
}

void ColoredPartContext::Reset() {
    // Index 0 is also a real colour, so the empty key is what tells that no palette is worn.
    _paletteKey.reset();
    _colorIdx = 0;
}

void ScrollPointDataContext::Bind(BindContext& context) {
    context.Bind("Color", _colorProperty);
    context.Trigger("Scale", _scale);
}

}
