// What the result screen of a match leaves for the menu's last-match screen. It is neither stored nor sent.
#pragma once

#include <string>
#include <vector>

#include "game/core/common/game_results.h"
#include "game/gameplay/modes/statistics/statistic_data.h"
#include "game/network/core/user_id.h"
#include "platform/base/format.h"

namespace GameCore::SessionModes {
class GameModeInfo;
}

namespace GameCore::Network::Sessions {

struct UserStatisticsField {
    std::string Name;
    float Kills = 0;
    float Deaths = 0;
    float Assists = 0;
    float Score = 0;
};

struct UserStatisticsData {
    UserId Id;
    int Place = 0;
    bool IsMvp = false;
    bool IsGoodAssist = false;
    UserStatisticsField LocalStatistics;
    Engine::Color Color{};
    std::string PrimaryName;
    std::string SecondaryName;
    std::string AvatarName;
};

struct TeamStatisticsData {
    int Idx = 0;
    CommonGameStatistics::StatisticData Data;
    std::vector<UserStatisticsData> Users;
    std::string Name;
    Engine::Color Color{};
    bool HasLocalUser = false;
};

struct GameStatisticsData {
    const SessionModes::GameModeInfo* GameModeInfo = nullptr;  // An entry of the mode table, which lasts for the run.
    ::Common::GameResultState GameResult = ::Common::GameResultState::None;
    ::Common::GameResultState GameSubResult = ::Common::GameResultState::None;
    Engine::TimeSpan GameTime;
    UserStatisticsData LocalUser;
    std::vector<TeamStatisticsData> Teams;
};

}
