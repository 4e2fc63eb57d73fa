// The match loop: runs the four system groups while the local player is in the game.
#pragma once

#include "game/core/flow/fixed_time_update.h"
#include "game/gameplay/modes/sessions/i_game_manager.h"

namespace GameCore::Ecsara::SystemsExtension::Features {
// Declarations are enough for the references here, but passing a group to `Run` converts it to
// `FeatureBase`, so the source file needs the full definitions.
class FeatureBase;
class UpdateFeature;
class FixedTimeFeature;
class LateUpdateFeature;
class LateFixedUpdateFeature;
}

namespace GameLayer::GameModes {

namespace Features = GameCore::Ecsara::SystemsExtension::Features;

// Follows the local player's state machine and does not change it; entering and leaving the game
// is decided elsewhere.
class GameServices final : public Engine::Tracked,
                           public Di::IInitializable,
                           public Di::ITickable,
                           public Di::IFixedTickable,
                           public Di::ILateTickable,
                           public Di::IDisposable {
public:
    GameServices(GameCore::SessionModes::Game::Interfaces::IGameManager& gameManager,
                 GameCore::Network::NetworkTime::INetworkTimeManager& timeManager,
                 GameCore::Network::NetworkTime::INetworkTimeDeltaManager& deltaTimeManager,
                 Features::UpdateFeature& updateFeature, Features::FixedTimeFeature& fixedTimeFeature,
                 Features::LateUpdateFeature& lateUpdateFeature,
                 Features::LateFixedUpdateFeature& lateFixedUpdateFeature);

    // The timer is the only flag, so the loop cannot count as active without one.
    bool IsActive() const { return _gameTimer != nullptr; }

    void Initialize() override;
    void Tick() override;
    void FixedTick() override;
    void LateTick() override;
    // May come while the game is still running, so the groups are torn down here too.
    void Dispose() override { Deactivate(); }

private:
    // Called for the state found at `Initialize` and for each later entry, so it must tolerate
    // being active already.
    void TryActivate();
    void Deactivate();
    void FixedLateUpdate(float fixedTime, float delta);
    // The single way to execute a group, which keeps the activity test and the delta in one place.
    void Run(Features::FeatureBase& group, float delta);

    GameCore::SessionModes::Game::Interfaces::IGameManager& _gameManager;
    GameCore::Network::NetworkTime::INetworkTimeManager& _timeManager;
    GameCore::Network::NetworkTime::INetworkTimeDeltaManager& _deltaTimeManager;
    // The groups are not owned and outlive a single activation: each goes through initialize and
    // teardown again whenever the player re-enters the game.
    Features::UpdateFeature& _updateFeature;
    Features::FixedTimeFeature& _fixedTimeFeature;
    Features::LateUpdateFeature& _lateUpdateFeature;
    Features::LateFixedUpdateFeature& _lateFixedUpdateFeature;
    // Snapshots go out from the late fixed group, so it keeps the fixed rate whatever the frame rate.
    Utility::Flow::FixedTimeUpdate _fixedLateUpdate;
    // Null whenever the loop is off. Set before the groups are initialized and cleared before they
    // are torn down.
    GameCore::Network::NetworkTime::TimerPtr _gameTimer;
};

}
