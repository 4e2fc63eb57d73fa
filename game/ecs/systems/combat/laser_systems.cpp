/*
 * Gives a locally owned weapon a separate laser entity, attaches that entity's view to the muzzle,
 * draws its beam by ray cast and removes it when the weapon is put away or destroyed. Weapon and
 * laser refer to each other through components: placing goes from laser to weapon, destruction
 * from weapon to laser.
 */
#include "game/ecs/systems/combat/laser_systems.h"

#include "game/ecs/entities/views/view_socket.h"
#include "game/ecs/systems/system_helpers.h"
#include "game/gameplay/combat/interaction/interaction_manager.h"
#include "platform/base/audience.h"

namespace Entities::EntitySystems::View::Aiming {

namespace {

using GameLayer::GameEntities::Views::Sockets::MuzzleSocket;

Engine::Ref<MuzzleSocket> MuzzleSocketOf(const GameEntity& weapon) {
    // Stays empty when the weapon has no view, so callers must test the result.
    Engine::Ref<MuzzleSocket> socket;
    if (weapon.hasEntityView()) weapon.entityView().Value->TryGetSocket(socket);
    return socket;
}

}

WeaponLaserCreationSystem::WeaponLaserCreationSystem(GameContext& context)
    : GameReactiveSystem(
          context, AllOf(Kind::WeaponItemInfo, Kind::LocallyOwned, Kind::EntityView).NoneOf(Kind::WeaponLaserEntity)),
      _context(context) {}

void WeaponLaserCreationSystem::Process(GameEntity& weapon) {
    GameEntity& laser = _context.CreateEntity();
    laser.AddViewKey(WeaponLaserKey);
    laser.AddWeaponEntity(weapon);
    laser.SetIsWeaponLaser(true);
    // Takes the weapon out of the creation matcher, so it gets no second laser, and lets the
    // destroy system find this one.
    weapon.AddWeaponLaserEntity(laser);
}

WeaponLaserPlaceSystem::WeaponLaserPlaceSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::WeaponLaser, Kind::EntityView, Kind::WeaponEntity)) {}

void WeaponLaserPlaceSystem::Process(GameEntity& laser) {
    if (const auto socket = MuzzleSocketOf(*laser.weaponEntity().Value)) socket->Attach(laser.entityView().Value);
}

WeaponLaserUpdateSystem::WeaponLaserUpdateSystem(GameContext& context, InteractionManager& interactionManager)
    : GameHandleSystem(context, AllOf(Kind::WeaponLaser, Kind::EntityView).AddedOrRemoved()),
      _interactionManager(interactionManager) {}

void WeaponLaserUpdateSystem::Execute(const GameEntities& lasers) {
    if (!Engine::Audience::Drawn()) return;
    for (GameEntity* laser : lasers) Process(*laser);
}

void WeaponLaserUpdateSystem::Process(GameEntity& laser) {
    const auto beam = ViewComponent<GameCore::Entities::Views::ILaserComponent>(laser);
    if (!beam) return;
    GameCore::InteractionSystem::InteractionHit<GameEntity> result;
    // A hit at distance 12 draws a beam of 12 with the surface normal; with nothing within 30 the
    // beam is drawn at its full 30, without a hit.
    if (_interactionManager.RayCast(beam->Position(), beam->ForwardDir(), 0, VisibilityRange, result))
        beam->DrawRayLaser(result.Hit.distance, true, result.Hit.normal);
    else
        beam->DrawRayLaser(VisibilityRange, false, {});
}

// The first two matchers are triggers, the last a filter: the weapon's view must still be there,
// since the laser hangs on its socket.
WeaponLaserDestroySystem::WeaponLaserDestroySystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::WeaponItemInfo, Kind::WeaponLaserEntity, Kind::Destroy),
                         AllOf(Kind::WeaponItemInfo, Kind::WeaponLaserEntity).NoneOf(Kind::ViewKey),
                         AllOf(Kind::WeaponItemInfo, Kind::WeaponLaserEntity, Kind::EntityView)) {}

void WeaponLaserDestroySystem::Process(GameEntity& weapon) {
    // The key may be back by the time this runs; the weapon then keeps its laser.
    if (weapon.hasViewKey() && !weapon.isDestroy()) return;
    // Detached first, so that the weapon's view isn't returned with the laser still on it.
    if (const auto socket = MuzzleSocketOf(weapon)) socket->Detach();
    weapon.weaponLaserEntity().Value->SetIsDestroy(true);
    weapon.RemoveWeaponLaserEntity();
}

}
