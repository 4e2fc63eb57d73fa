// What the four modes do alike: they make the timers and a round's rules, give the local player and its bots avatars
// for each round's action, award the round points, and take over from a player who leaves.
#pragma once

#include "game/core/common/game_results.h"
#include "game/gameplay/modes/controllers/game_controller_base.h"
#include "game/gameplay/modes/spawning/i_spawn_manager.h"

class GameEntity;

namespace GameCore::CommonGameStatistics::GameStatistics {
class IGameStatistics;
}
namespace GameCore::Entities::Management {
template <class TEntity>
class IUserEntitiesManager;
}
namespace GameCore::Network::Sessions::Interfaces {
class IBotManager;
class ISessionController;
}

namespace GameLayer::Network {

// The services that every mode needs, so that each controller's constructor names only its own.
struct ModeServices {
    explicit ModeServices(Di::Container& container);

    GameCore::UserInterfaceFramework::WaitLoader::IUiDoorManager& Door;
    GameCore::UserInterfaceFramework::WaitLoader::IBlurBackLongController& Blur;
    GameCore::CommonGameStatistics::GameStatistics::IGameStatistics& Statistics;
    GameCore::Network::Sessions::Interfaces::ISessionController& Session;
    GameCore::Entities::Management::IUserEntitiesManager<GameEntity>& Entities;
    GameCore::Network::Sessions::Interfaces::IBotManager& Bots;
    GameCore::SpawnManagement::ISpawnManager& Spawns;
};

class ModeController : public GameCore::SessionModes::Game::GameControllerBase {
public:
    using TimerPtr = GameCore::Network::NetworkTime::TimerPtr;
    using IConditionRule = GameCore::SessionModes::Game::GameModeRules::IConditionRule;
    using IRulesManager = GameCore::SessionModes::Game::GameModeRules::IRulesManager;

    TimerPtr GameTimer() const final { return _gameTimer; }
    TimerPtr RoundTimer() const final { return _roundTimer; }
    void InitGame(double remoteEndTime) final;
    void InitRound(double remoteEndTime, IRulesManager& roundRuleManager,
                   std::shared_ptr<IConditionRule>& roundRule) final;

protected:
    // Where the modes differ in a value only.
    struct Traits {
        GameCore::SpawnManagement::SpawnConstraint Spawning;
        // The teams that lead in it when a round ends get the round's point.
        ::Common::GameStatisticKey RoundStatistic = ::Common::GameStatisticKey::Kills;
        bool HasTeams = false;
        bool ShowsTeamScore = false;
        bool ShowsCapturePoint = false;
    };

    ModeController(const GameCore::SessionModes::Game::Interfaces::IGameConfig& config, const ModeServices& services,
                   Traits traits);

    void OnInitialized() override;
    // Adds what ends a round besides its time.
    virtual void AddRoundRules(IRulesManager&, IConditionRule& /*anyOf*/) {}
    virtual void OnGamePlayExit();

    // The local player first, then the bots that this client runs.
    std::vector<GameCore::Network::UserId> ManagedUsers() const;

    ModeServices _services;

private:
    GameCore::SessionModes::Game::MatchScreens Screens() const final;
    void ConstructGameHud(INode& route) final;
    void ShowGameHud(IRoute& gameHudRoute) final;
    void OnRoundResult(GameCore::SessionModes::Game::Interfaces::IGameResultHolder& resultHolder) final;

    void Restart(TimerPtr& timer, uint32_t tag, double startTime) const;
    void OnRoundRuleComplete() { State().UseTrigger(::Common::GameTrigger::StageComplete); }
    void OnGamePlayEntered();
    void OnRemoteOutOfGame(const GameCore::SessionModes::GameTransition& transition);
    void OnMasterReplaced(GameCore::Network::UserId oldMaster, GameCore::Network::UserId newMaster);
    void TakeOverFrom(GameCore::Network::UserId leaver);
    void RespawnIfDead(GameCore::Network::UserId bot) const;

    Traits _traits;
    TimerPtr _gameTimer;
    TimerPtr _roundTimer;
};

}
