/*
 * Turns session data into display text for the screens: localized strings, mode names, and player
 * names with their colours.
 */
#include "game/ui/hud/rounds/match_screen.h"

#include "game/gameplay/modes/configs/game_mode_info.h"
#include "game/network/core/color_slots.h"
#include "game/network/session/slot_manager.h"
#include "platform/canvas/text/rich_text.h"

namespace GameLayer::UserInterface::MatchTexts {

std::string Localized(const ILanguageManager& languageManager, std::string_view path, std::string_view fallback) {
    std::string text;
    // Without a fallback an unknown key gives an empty string.
    return languageManager.TryLocalize(path, text) ? text : std::string(fallback);
}

std::string ModeName(const ILanguageManager& languageManager, const ISessionController& session) {
    return Localized(languageManager, session.GameModeInfo().ModeName());
}

Engine::Color UserColor(const ISessionController& session, UserId userId) {
    SlotId slot;
    if (!session.SlotManager().TryGetSlot(userId, slot)) return Engine::Color::White();
    // The colour follows the slot, not the user's identity.
    return session.ColorSlotManager().GetPlaceColor(slot.SlotIdx).MainColor();
}

std::string LiteralName(const ISessionController& session, UserId userId) {
    // Escaping comes before any colouring, so that markup inside a name is shown as plain text.
    return Engine::RichText::Escape(session.GetUserName(userId));
}

std::string Colored(std::string_view text, Engine::Color color) {
    // Inserts the text as it is; names have to be escaped beforehand.
    return Engine::Format("<color=#{0}>{1}</color>", color.ToHexRgb(), text);
}

}
