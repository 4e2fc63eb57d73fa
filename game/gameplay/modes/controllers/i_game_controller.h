// A mode's side of the match: timers, round rules, spawning, screens and round points. The game manager drives it.
#pragma once

#include "game/gameplay/modes/configs/game_config.h"
#include "game/gameplay/modes/sessions/user_states.h"
#include "game/network/core/network_time.h"

namespace GameCore::UserInterfaceFramework::Managers {
class IUiManager;
}
namespace GameCore::SessionModes::Game::GameModeRules {
class IConditionRule;
class IRulesManager;
}

namespace GameCore::SessionModes::Game::Interfaces {

class IGameResultHolder;

class IGameController {
public:
    virtual ~IGameController() = default;

    virtual const IGameConfig& Config() const = 0;
    // Null until the begin of the game, or of the first round, is known.
    virtual Network::NetworkTime::TimerPtr GameTimer() const = 0;
    virtual Network::NetworkTime::TimerPtr RoundTimer() const = 0;
    // How many rounds are finished.
    virtual int RoundIdx() const = 0;

    virtual void InitUi(UserInterfaceFramework::Managers::IUiManager& uiManager) = 0;
    virtual void DisposeUi() = 0;
    // The times are the begin times, on the network clock.
    virtual void InitGame(double remoteEndTime) = 0;
    virtual void InitRound(double remoteEndTime, GameModeRules::IRulesManager& roundRuleManager,
                           std::shared_ptr<GameModeRules::IConditionRule>& roundRule) = 0;
    virtual void Initialize(GameStates& stateManager) = 0;
    // Scores the round, and says whether another follows.
    virtual bool NextRound(IGameResultHolder& resultHolder) = 0;
    virtual void FinalizeGame(Engine::Callback<> onComplete) = 0;
    virtual void FinalizeRound(Engine::Callback<> onComplete) = 0;
};

}
