// Turns a dead avatar's damage history into a kill and an assist, counts them, and reports the death.
#pragma once

#include "game/gameplay/modes/deaths/i_entity_death_registry.h"
#include "game/gameplay/modes/deaths/kill_credit.h"
#include "game/gameplay/modes/statistics/game_statistics.h"

class GameEntity;

namespace GameCore::DataContexts::Items::UserItems {
class IBalanceValuesDataContext;
}
namespace GameCore::Network::Interfaces {
class ISlotManager;
}

namespace GameLayer::GameModes {

// It turns a death into a KillCredit through CreditFor. Killer and assistant are both optional
// there, so a death may lead to CountKill, to CountAssist, to both or to neither.
class GameEntityDeathRegistry final : public GameCore::Entities::LifeCircle::IEntityDeathRegistry<GameEntity> {
public:
    // The balance context and the session controller have no members of their own, so whatever is
    // needed from them has to be taken during construction.
    GameEntityDeathRegistry(GameCore::CommonGameStatistics::GameStatistics::ITeamsStatisticsManager& teamStatistics,
                            GameCore::CommonGameStatistics::GameStatistics::IUserStatisticsManager& userStatistics,
                            GameCore::Network::Sessions::Interfaces::ISessionController& sessionController,
                            GameCore::DataContexts::Items::UserItems::IBalanceValuesDataContext& balanceCtx);

    void RegisterEntityDeath(GameEntity& deadEntity) override;

private:
    KillCredit CreditFor(GameEntity& deadEntity);
    void CountKill(GameCore::Network::UserId killer);
    void CountAssist(GameCore::Network::UserId assistant);

    // The managers are held by reference and not owned, so they have to outlive the registry.
    GameCore::CommonGameStatistics::GameStatistics::ITeamsStatisticsManager& _teamStatistics;
    GameCore::CommonGameStatistics::GameStatistics::IUserStatisticsManager& _userStatistics;
    GameCore::Network::Interfaces::ISlotManager& _slotManager;
    // Both scores start at 0, so a kill or an assist is worth nothing until they are set.
    float _killScore = 0;
    float _assistScore = 0;
    // Reused from death to death.
    std::vector<GameCore::Entities::LifeCircle::UserDamage> _buffer;
};

}
