/*
 * Switches four groups of systems on when the local player enters `InGame` and off when it leaves,
 * and runs them from the engine's ticks in between. The game timer doubles as the switch:
 * `TryActivate` fetches it, `Deactivate` clears it, and `Run` does nothing without it. Three
 * groups run straight from a tick, while the late fixed group is stepped by `_fixedLateUpdate`
 * from within `LateTick`.
 */
#include "game/gameplay/modes/sessions/game_services.h"

#include "game/ecs/model/systems/features.h"
#include "platform/base/clock.h"

namespace GameLayer::GameModes {

using GameCore::SessionModes::GameTransition;

GameServices::GameServices(GameCore::SessionModes::Game::Interfaces::IGameManager& gameManager,
                           GameCore::Network::NetworkTime::INetworkTimeManager& timeManager,
                           GameCore::Network::NetworkTime::INetworkTimeDeltaManager& deltaTimeManager,
                           Features::UpdateFeature& updateFeature, Features::FixedTimeFeature& fixedTimeFeature,
                           Features::LateUpdateFeature& lateUpdateFeature,
                           Features::LateFixedUpdateFeature& lateFixedUpdateFeature)
    : _gameManager(gameManager),
      _timeManager(timeManager),
      _deltaTimeManager(deltaTimeManager),
      _updateFeature(updateFeature),
      _fixedTimeFeature(fixedTimeFeature),
      _lateUpdateFeature(lateUpdateFeature),
      _lateFixedUpdateFeature(lateFixedUpdateFeature),
      _fixedLateUpdate(Utility::Flow::FixedTimeUpdate::TimeStepUpdate(
          {this, &GameServices::FixedLateUpdate}, Engine::Time::FixedDelta(), Engine::Time::MaximumDelta())) {}

void GameServices::Initialize() {
    auto& local = _gameManager.StateManager().LocalState();
    // The player may be in the game already, and the subscription below reports only later
    // entries.
    if (local.IsInState(::Common::GameState::InGame)) TryActivate();
    local.WhenEntry(::Common::GameState::InGame).Subscribe(this, [this](const GameTransition&) { TryActivate(); });
    local.WhenExit(::Common::GameState::InGame).Subscribe(this, [this](const GameTransition&) { Deactivate(); });
}

void GameServices::TryActivate() {
    // Without a timer no group is initialized and the loop stays off. Testing `IsActive` first
    // keeps a second call from initializing the groups twice.
    if (IsActive() || !_timeManager.TryGetTimer(::Common::GameConst::GameTimerTag, _gameTimer)) return;
    _fixedTimeFeature.Initialize();
    _lateFixedUpdateFeature.Initialize();
    _updateFeature.Initialize();
    _lateUpdateFeature.Initialize();
}

void GameServices::Deactivate() {
    // Clears the timer before the teardown, so a second call, such as `Dispose` after leaving the
    // game, does nothing.
    if (!std::exchange(_gameTimer, nullptr)) return;
    // The reverse of the order in `TryActivate`.
    _lateUpdateFeature.TearDown();
    _updateFeature.TearDown();
    _lateFixedUpdateFeature.TearDown();
    _fixedTimeFeature.TearDown();
}

void GameServices::Tick() { Run(_updateFeature, Engine::Time::Delta()); }

void GameServices::FixedTick() { Run(_fixedTimeFeature, Engine::Time::FixedDelta()); }

void GameServices::LateTick() {
    Run(_lateUpdateFeature, Engine::Time::Delta());
    // Asked again because the late group may itself have ended the game. The test also keeps time
    // spent outside the game from being fed to the fixed steps.
    if (IsActive()) _fixedLateUpdate.Update(Engine::Time::Delta());
}

void GameServices::FixedLateUpdate(float, float delta) { Run(_lateFixedUpdateFeature, delta); }

void GameServices::Run(Features::FeatureBase& group, float delta) {
    if (!IsActive()) return;
    // Set before each group because they share one delta: after a late fixed step it still holds
    // that step, while the next `Tick` needs the frame's.
    _deltaTimeManager.SetDeltaTime(delta);
    group.Execute();
}

}
