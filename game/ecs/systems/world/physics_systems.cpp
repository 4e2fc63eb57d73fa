#include "game/ecs/systems/world/physics_systems.h"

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

void FreezeVelocitySystem::Process(GameEntity& entity) { entity.ReplaceVelocity({}); }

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
