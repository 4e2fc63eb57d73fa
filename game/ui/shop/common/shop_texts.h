// The keys and text helpers that the shop's screens share.
#pragma once

#include <string>
#include <string_view>

#include "game/settings/local/language_manager.h"
#include "platform/base/format.h"

namespace GameLayer::UserInterface::Panels {

using GameCore::LanguageSystem::ILanguageManager;

inline constexpr const char* PremiumStoreKey = "premium_currency_store_view";
inline constexpr const char* PremiumKitKey = "premium_kit_view";
inline constexpr const char* InteractionMoneyKey = "interaction_money_view";
inline constexpr const char* SimpleMoneyKey = "simple_money_view";
inline constexpr const char* NotEnoughMoneyKey = "not_enough_current_money";

// An affordable price or a better value, and their opposites.
inline constexpr const char* BetterColorCode = "#00ff00";
inline constexpr const char* WorseColorCode = "#ff0000";

inline std::string WithColor(std::string_view colorCode, std::string_view text) {
    return Engine::Format("<color={0}>{1}</color>", colorCode, text);
}

// Empty when the language has no such text.
inline std::string GetLocalizedValue(const ILanguageManager& language, std::string_view path) {
    std::string text;
    language.TryLocalize(path, text);
    return text;
}

}
