#pragma once

#include "game/ecs/systems/system_bases.h"

// A character holds its trigger while it has the Shooting flag. The flag is never sent: on the client that manages the
// character, these systems turn its changes into timed start and stop edges, which every client replays.
namespace Entities::EntitySystems {

class ShootingEdgeSystem : public GameReactiveSystem {
protected:
    ShootingEdgeSystem(GameContext& context, Trigger trigger, Matcher filter, IShootingManager& shootingManager,
                       INetworkTimeManager& timeManager)
        : GameReactiveSystem(context, trigger, filter), _shootingManager(shootingManager), _timeManager(timeManager) {}

    // At the current game time. A character without a network id has no queue to record it in.
    void RecordEdge(const GameEntity& character, bool isShooting) const;

private:
    IShootingManager& _shootingManager;
    INetworkTimeManager& _timeManager;
};

namespace Aiming {

class ShootingBeginSystem final : public ShootingEdgeSystem {
public:
    ShootingBeginSystem(GameContext& context, INetworkTimeManager& timeManager, IShootingManager& shootingManager);

private:
    void Process(GameEntity& character) override { RecordEdge(character, true); }
};

class ShootingEndSystem final : public ShootingEdgeSystem {
public:
    ShootingEndSystem(GameContext& context, INetworkTimeManager& networkTimeManager, IShootingManager& shootingManager);

private:
    void Process(GameEntity& character) override;
};

// A change of weapon ends the burst, and leaves the trigger as it is.
class WeaponReplacedSystem final : public ShootingEdgeSystem {
public:
    WeaponReplacedSystem(GameContext& context, IShootingManager& shootingManager, INetworkTimeManager& timeManager);

private:
    void Process(GameEntity& character) override { RecordEdge(character, false); }
};

// With the Auto input type, the player's avatar fires exactly while it has a target.
class AutoShootingSystem final : public GameHandleSystem {
public:
    AutoShootingSystem(GameContext& context, IGameSettingsManager& gameSettingsManager);

private:
    void Process(GameEntity& avatar) override;

    IGameSettingsManager& _gameSettingsManager;
};

}

namespace Characters {

// The dead and the frozen let go of the trigger.
class DiedAvatarRemoveShootingSystem final : public ShootingEdgeSystem {
public:
    DiedAvatarRemoveShootingSystem(GameContext& context, IShootingManager& shootingManager,
                                   INetworkTimeManager& timeManager);

private:
    void Process(GameEntity& character) override;
};

}

}
