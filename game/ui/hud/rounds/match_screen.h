// What the screens about rounds and scores share: the services of a match under short names, and how players are named.
#pragma once

#include "game/gameplay/modes/sessions/i_game_manager.h"
#include "game/gameplay/modes/statistics/game_statistics.h"
#include "game/network/core/network_time.h"
#include "game/network/session/session_controller.h"
#include "game/settings/local/language_manager.h"
#include "game/ui/screen.h"

namespace GameLayer::AudioSystem {
class UiAudioManager;
}

namespace GameLayer::UserInterface {

using AudioSystem::UiAudioManager;
using ::Common::GameState;
using ::Common::GameStatisticKey;
using GameCore::CommonGameStatistics::StatisticChanges;
using GameCore::CommonGameStatistics::GameStatistics::ITeamsStatisticsManager;
using GameCore::CommonGameStatistics::GameStatistics::IUserStatisticsManager;
using GameCore::LanguageSystem::ILanguageManager;
using GameCore::Network::SlotId;
using GameCore::Network::UserId;
using GameCore::Network::NetworkTime::INetworkTimeManager;
using GameCore::Network::NetworkTime::TimerPtr;
using GameCore::Network::Sessions::Interfaces::ISessionController;
using GameCore::SessionModes::Game::Interfaces::IGameManager;

namespace MatchTexts {

std::string Localized(const ILanguageManager& languageManager, std::string_view path, std::string_view fallback = {});
std::string ModeName(const ILanguageManager& languageManager, const ISessionController& session);

// The colour of the user's place; white without one.
Engine::Color UserColor(const ISessionController& session, UserId userId);

// The user's name, safe to put among markup.
std::string LiteralName(const ISessionController& session, UserId userId);

std::string Colored(std::string_view text, Engine::Color color);

}
}
