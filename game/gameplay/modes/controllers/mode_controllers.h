// The game controllers of the four modes.
#pragma once

#include "game/gameplay/modes/configs/mode_configs.h"
#include "game/gameplay/modes/controllers/mode_controller.h"
#include "game/gameplay/modes/objectives/capture_point_sensing.h"

// The controllers hold this by reference only, so a declaration is enough and the generated
// context stays out of this header.
class GameContext;

namespace GameCore::DamageManagement {
template <class TEntity>
class IDamageManager;
}
namespace GameCore::Entities::Network::Factories {
template <class TProduct>
class IEntityFactory;
}
namespace GameCore::SceneObjects {
class ISceneObjectManager;
}

namespace GameLayer::Network {

// For developers: everybody starts from the point of their own place, and fights on while a round closes.
class SimpleGameController final : public ModeController {
public:
    // It takes no GameContext, because it has no ceasefire that would search for entities.
    SimpleGameController(const GameModes::Configs::DevelopersMode::SimpleGameConfig& config,
                         const ModeServices& services);
};

// A mode in which the fighting stops the moment a round's time is up.
class CeasefireModeController : public ModeController {
protected:
    // Protected, as this class is only a base: a mode passes its traits through to ModeController
    // and leaves the game context here.
    CeasefireModeController(const GameCore::SessionModes::Game::Interfaces::IGameConfig& config,
                            const ModeServices& services, Traits traits, GameContext& gameCtx)
        : ModeController(config, services, traits), _gameCtx(gameCtx) {}

    // Tells CeaseFire whether to freeze just the characters this client manages or also those of
    // remote players. Bullets and respawns are treated the same in both cases.
    enum class Freeze { LocallyManaged, Everybody };

    // Removes the bullets, freezes the characters and cancels the respawns.
    void CeaseFire(Freeze whom);

private:
    // Private, so the modes reach the entities through CeaseFire and don't query the context
    // themselves.
    GameContext& _gameCtx;
};

namespace DeathMatch {

// Adds a check for unhandled damage records at two moments: when a round is finalized and when its
// avatars are removed.
class DeathMatchController final : public CeasefireModeController {
public:
    DeathMatchController(const GameModes::Configs::DeathMatch::DeathMatchConfig& config, const ModeServices& services,
                         GameContext& gameCtx, GameCore::DamageManagement::IDamageManager<GameEntity>& damageManager);

    // An override must pass onComplete on to the base class, or the caller never learns that the
    // round is closed.
    void FinalizeRound(Engine::Callback<> onComplete) override;

private:
    // Private here, yet still reached through the watch that ModeController sets up, since the
    // method is virtual.
    void OnGamePlayExit() override;

    GameCore::DamageManagement::IDamageManager<GameEntity>& _damageManager;
};

}

namespace TeamDeathMatch {

// Differs from the plain deathmatch in its traits and in freezing everybody at the end of a round.
class TeamDeathMatchController final : public CeasefireModeController {
public:
    TeamDeathMatchController(const GameModes::Configs::TeamDeathMatch::TeamDeathMatchConfig& config,
                             const ModeServices& services, GameContext& gameCtx);

    void FinalizeRound(Engine::Callback<> onComplete) override;
};

}

namespace CapturePoint {

// A round also ends with a capture. The master makes the points from the map's scene objects.
class CapturePointModeController final : public CeasefireModeController {
public:
    CapturePointModeController(const GameModes::Configs::CapturePoint::CapturePointConfig& config,
                               const ModeServices& services, GameContext& gameCtx,
                               GameCore::SceneObjects::ISceneObjectManager& sceneObjectsManager,
                               GameCore::Entities::Network::Factories::IEntityFactory<GameEntity>& entityFactory,
                               GameObjectiveSystem::CapturePointManager& capturePoints,
                               GameCore::SessionModes::Game::Interfaces::IGameManager& gameManager);

    // Ends the sensing before the base class is disposed of.
    void Dispose() override;
    void FinalizeRound(Engine::Callback<> onComplete) override;

private:
    void OnInitialized() override;
    // Called from InitRound each time, because the rule manager is reset for every round.
    void AddRoundRules(IRulesManager& rules, IConditionRule& anyOf) override;
    void OnGameLoaded();
    // Runs on entry to GameInitial and again if the master changes during that state. Only the
    // master gets past its first line.
    void OnGameInitialize();
    void OnMasterPlayerSwitched(GameCore::Network::UserId oldMaster, GameCore::Network::UserId newMaster);

    GameCore::SceneObjects::ISceneObjectManager& _sceneObjectsManager;
    GameCore::Entities::Network::Factories::IEntityFactory<GameEntity>& _entityFactory;
    // Held by value, so its full header is included above. State watches point to this member, so
    // it has to stay at its address as long as they are active.
    GameObjectiveSystem::CapturePointSensing _sensing;
};

}

}
