// The cells of one player's row and of one team's block in a table of statistics.
#pragma once

#include "game/core/common/game_results.h"
#include "game/network/core/user_id.h"
#include "game/ui/binding/data/collection_layout_data.h"

namespace GameLayer::UserInterface::GameHud {

using GameCore::UserInterfaceFramework::Datas::Layout::CollectionLayoutCell;
using GameCore::UserInterfaceFramework::Datas::Layout::CollectionLayoutColumn;
using GameCore::UserInterfaceFramework::Datas::Layout::CollectionLayoutData;

// A table that is fed single changes.
class ITableStatisticsCtx {
public:
    virtual ~ITableStatisticsCtx() = default;
    virtual void Update(GameCore::Network::UserId userId, ::Common::GameStatisticKey gameStatisticKey, float value) = 0;
    virtual bool Contains(GameCore::Network::UserId userId) const = 0;
};

struct UserStatisticsInfo {
    static constexpr float NameWidth = 300, CountWidth = 80, ScoreWidth = 150, WeaponWidth = 285, AvatarWidth = 200;

    // The name is shown literally, and is the only text in `textColor`.
    UserStatisticsInfo(GameCore::Network::UserId userId, std::string_view name, float kills, float deaths,
                       float assists, float score, const std::string& primary, const std::string& secondary,
                       const std::string& avatar, Engine::Color cellColor, Engine::Color textColor,
                       Engine::Color lineColor);

    GameCore::Network::UserId UserId;
    float Score;
    CollectionLayoutCell NameCell, KillsCell, DeathsCell, AssistsCell, ScoreCell, PrimaryCell, SecondaryCell,
        AvatarCell;
};

struct TeamStatisticsInfo {
    static constexpr float Width = 200;

    TeamStatisticsInfo(int teamIdx, const std::string& name, float score, Engine::Color cellColor,
                       Engine::Color lineColor, std::vector<UserStatisticsInfo> players);

    // What the team column shows beside that player: the name, then the score, then nothing but a closing line.
    const CollectionLayoutCell& CellBeside(size_t row) const;

    int TeamIdx;
    float Score;
    std::vector<UserStatisticsInfo> Players;
    CollectionLayoutCell NameCell, ScoreCell, EmptyCell, EmptyLineCell;
};

}
