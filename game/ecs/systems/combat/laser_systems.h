#pragma once

#include "game/ecs/systems/system_bases.h"

// The weapon in the player's own hands carries a laser sight: an entity of its own, whose view hangs at the muzzle.
namespace Entities::EntitySystems::View::Aiming {

class WeaponLaserCreationSystem final : public GameReactiveSystem {
public:
    static constexpr const char* WeaponLaserKey = "weapon_laser";

    explicit WeaponLaserCreationSystem(GameContext& context);

private:
    void Process(GameEntity& weapon) override;

    GameContext& _context;
};

class WeaponLaserPlaceSystem final : public GameReactiveSystem {
public:
    explicit WeaponLaserPlaceSystem(GameContext& context);

private:
    void Process(GameEntity& laser) override;
};

// Draws the beam up to the first thing in its way, found again in each frame. Nothing else reads it, so while nothing
// is drawn the beam is left as it is.
class WeaponLaserUpdateSystem final : public GameHandleSystem {
public:
    static constexpr float VisibilityRange = 30;

    WeaponLaserUpdateSystem(GameContext& context, InteractionManager& interactionManager);

private:
    void Execute(const GameEntities& lasers) override;
    void Process(GameEntity& laser) override;

    InteractionManager& _interactionManager;
};

// Runs just before the view management returns the view of a weapon that is put away or destroyed.
class WeaponLaserDestroySystem final : public GameReactiveSystem {
public:
    explicit WeaponLaserDestroySystem(GameContext& context);

private:
    void Process(GameEntity& weapon) override;
};

}
