#include "game/ecs/systems/world/physics_systems.h"

#include <cmath>

#include "game/ecs/systems/system_helpers.h"
#include "platform/physics/physics.h"

namespace Entities::EntitySystems {

void FixedTimeSaveSystem::Execute() { _gameContext.ReplaceLastFixedTime(GameTime(_timeManager)); }

namespace Physics {

void SimulatePhysicsSystem::Execute() { Engine::Physics::Simulate(); }

IsMovingCheckSystem::IsMovingCheckSystem(GameContext& context) : GameReactiveSystem(context, AllOf(Kind::Velocity)) {}

void IsMovingCheckSystem::Process(GameEntity& entity) {
    constexpr double LeastSqrSpeed = 1e-6;
    entity.SetIsMoving(Engine::SqrLength(entity.velocity().Value) >= LeastSqrSpeed);
}

FreezeVelocitySystem::FreezeVelocitySystem(GameContext& context)
    : GameHandleSystem(context, AllOf(Kind::Velocity, Kind::Frozen).AddedOrRemoved()) {}

// A body that holds the zero velocity already, to the bit, is left alone: its replacement would carry the same value
// to everything that follows the velocity, each of which derived what it holds from that value when it was set.
void FreezeVelocitySystem::Process(GameEntity& entity) {
    const Vector3 held = entity.velocity().Value;
    const auto positiveZero = [](float value) { return value == 0 && !std::signbit(value); };
    if (positiveZero(held.x) && positiveZero(held.y) && positiveZero(held.z)) return;
    entity.ReplaceVelocity({});
}

SyncTransformsSystem::SyncTransformsSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::HitBox, Kind::Position), AnyEntity()) {}

void SyncTransformsSystem::Execute(const GameEntities&) { Engine::Physics::SyncTransforms(); }

}

namespace Common {

DirectionToRotationConversionSystem::DirectionToRotationConversionSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::LookRotation)) {}

void DirectionToRotationConversionSystem::Process(GameEntity& entity) {
    entity.ReplaceRotation(entity.lookRotation().Value);
}

}

}
