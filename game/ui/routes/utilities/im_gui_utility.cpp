/*
 * Measures text with the interface's own font metrics and shortens it from the end until it fits
 * together with the ellipsis.
 */
#include "game/ui/routes/utilities/im_gui_utility.h"

#include "platform/base/text.h"
#include "platform/canvas/gui/gui.h"

namespace Utility::ImGui::ImGuiUtility {

float CalculateLabelWidth(std::string_view text) { return Engine::Gui::TextSize(text).x; }

std::string GetClippingText(std::string_view text, float width) {
    if (width > CalculateLabelWidth(text)) return std::string(text);
    const float room = width - CalculateLabelWidth(Ellipsis);
    std::u32string kept = Engine::ToCodePoints(text);
    while (!kept.empty()) {
        // Drops whole code points, so no multi-byte character is cut; if nothing fits, the
        // ellipsis alone is returned.
        kept.pop_back();
        if (room > CalculateLabelWidth(Engine::FromCodePoints(kept))) break;
    }
    return Engine::FromCodePoints(kept).append(Ellipsis);
}

void ClippingLabel(std::string_view labelText) {
    const Engine::Vector2 size = Engine::Gui::TextSize(labelText);
    const Engine::Rect rect = Engine::Gui::Reserve(size, CalculateLabelWidth(Ellipsis));
    // A text exactly as wide as its rectangle is drawn whole here.
    Engine::Gui::Label(rect, size.x > rect.width ? GetClippingText(labelText, rect.width) : labelText);
}

}
