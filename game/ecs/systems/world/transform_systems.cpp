/*
 * Carries a character's transform from the client that manages it to the others. On the managing
 * side the systems in Remote copy position, velocity and look rotation into network components,
 * with directions packed into 16 bits, stamp them with the game time and keep samples in the
 * entity's own interpolator. On the other side TransformSnapshotApplySystem turns the received
 * components into samples, and InterpolateSystem reads the interpolator at the shown time and
 * replaces the plain components with the result. LocallyManaged decides which side an entity is
 * on, so the two never write the same entity's components in one state.
 */
#include "game/ecs/systems/world/transform_systems.h"

#include "game/core/networking/compression.h"
#include "game/core/networking/interpolator_base.h"
#include "game/ecs/model/game/transform_snapshot.h"
#include "game/ecs/systems/system_helpers.h"
#include "platform/render/debug_draw.h"

namespace Entities::EntitySystems::Characters {

using Components::Common::WorldTransforms::Remote::TransformSnapshot;
using Utility::Networking::Compression::VectorCompressionUtility;

// A squared speed, or a change of one, that is not worth telling.
constexpr float NegligibleSqrSpeed = 0.0001f;

namespace Remote {

SetPositionToRemoteSystem::SetPositionToRemoteSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::LocallyManaged, Kind::Position).AddedOrRemoved(),
                         AllOf(Kind::LocallyManaged)) {}

void SetPositionToRemoteSystem::Execute(const GameEntities& entities) {
    // Process reads this component entity by entity, so the memory is asked for up front for the
    // whole list.
    PrefetchComponents(entities, Kind::Position);
    GameReactiveSystem::Execute(entities);
}

void SetPositionToRemoteSystem::Process(GameEntity& entity) {
    // The collector also reports removals, so the position may be gone by now. The network copy
    // then goes too, or the others would keep the last one.
    if (entity.hasPosition())
        entity.ReplaceNetworkPosition(entity.position().Value);
    else if (entity.hasNetworkPosition())
        entity.RemoveNetworkPosition();
}

SetLocalVelocityToRemoteSystem::SetLocalVelocityToRemoteSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::LocallyManaged, Kind::Velocity).AddedOrRemoved(),
                         AllOf(Kind::LocallyManaged)) {}

void SetLocalVelocityToRemoteSystem::Execute(const GameEntities& entities) {
    PrefetchComponents(entities, Kind::Velocity);
    // Process compares with the last replicated velocity, so that component is read as well.
    PrefetchComponents(entities, Kind::NetworkVelocity);
    GameReactiveSystem::Execute(entities);
}

void SetLocalVelocityToRemoteSystem::Process(GameEntity& entity) {
    if (!entity.hasVelocity()) {
        if (entity.hasNetworkVelocity()) entity.RemoveNetworkVelocity();
        return;
    }
    const Vector3 velocity = entity.velocity().Value;
    // The square is what is sent: it saves a root here, and the receiver takes it.
    const float sqrSpeed = Engine::SqrLength(velocity);
    // A vector of almost no length has no direction to normalise, so it is packed as 0.
    const uint16_t direction =
        sqrSpeed < Engine::Epsilon ? 0 : VectorCompressionUtility::PackDirectionToUint16(Engine::Normalized(velocity));
    // The comparison is with what was last replicated, not with the last velocity, so a slow drift
    // adds up until it is told. With the direction unchanged, a speed going from 2 to 2.00002
    // changes the square by about 0.00008 and is left alone, while 2.0001 changes it by about
    // 0.0004 and is replicated.
    if (!entity.hasNetworkVelocity() || entity.networkVelocity().ZipDir != direction ||
        std::abs(entity.networkVelocity().SqrMagnitude - sqrSpeed) > NegligibleSqrSpeed)
        entity.ReplaceNetworkVelocity(direction, sqrSpeed);
}

SetLookDirectionToRemoteSystem::SetLookDirectionToRemoteSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::LocallyManaged, Kind::LookRotation).AddedOrRemoved(),
                         AllOf(Kind::LocallyManaged)) {}

void SetLookDirectionToRemoteSystem::Execute(const GameEntities& entities) {
    PrefetchComponents(entities, Kind::LookRotation);
    GameReactiveSystem::Execute(entities);
}

void SetLookDirectionToRemoteSystem::Process(GameEntity& entity) {
    if (entity.hasLookRotation())
        entity.ReplaceNetworkLookDirection(VectorCompressionUtility::PackDirectionToUint16(LookDirection(entity)));
    else if (entity.hasNetworkLookDirection())
        entity.RemoveNetworkLookDirection();
}

SyncTransformTimeSystem::SyncTransformTimeSystem(GameContext& context, INetworkTimeManager& timeManager)
    : GameGroupSystem(
          context,
          AllOf(Kind::LocallyManaged).AnyOf(Kind::NetworkPosition, Kind::NetworkVelocity, Kind::NetworkLookDirection)),
      _timeManager(timeManager) {}

// Goes by group and not by change, so a character that stands still is stamped too. The receiver
// takes this stamp as the time of its sample.
void SyncTransformTimeSystem::Process(GameEntity& entity) {
    entity.ReplaceNetworkTransformTime(GameTime(_timeManager));
}

SaveLocalInterpolatorState::SaveLocalInterpolatorState(GameContext& context, INetworkTimeManager& timeManager)
    : GameGroupSystem(
          context, AllOf(Kind::LocallyManaged, Kind::Interpolator, Kind::Position, Kind::Velocity, Kind::LookRotation)),
      _timeManager(timeManager) {}

void SaveLocalInterpolatorState::Execute(const GameEntities& entities) {
    // The interpolator lies two loads away: its component first, then, once those came, what they point at.
    PrefetchComponents(entities, Kind::Interpolator);
    for (const GameEntity* entity : entities) {
        if (entity->hasInterpolator()) __builtin_prefetch(entity->interpolator().Value.get());
    }
    GameGroupSystem::Execute(entities);
}

void SaveLocalInterpolatorState::Process(GameEntity& entity) {
    const float now = GameTime(_timeManager);
    // Both times are the same, as nothing has travelled; a received sample has the sender's stamp
    // first and the local time second.
    entity.interpolator().Value->AddSample(
        now, now, {entity.position().Value, entity.velocity().Value, entity.lookRotation().Value});
}

}

// A sample needs all four network values and an interpolator to go to, so an entity with only some
// of them is left out until the rest are there.
TransformSnapshotApplySystem::TransformSnapshotApplySystem(GameContext& context, INetworkTimeManager& timeManager)
    : GameReactiveSystem(context, AllOf(Kind::NetworkPosition, Kind::NetworkVelocity, Kind::NetworkLookDirection,
                                        Kind::NetworkTransformTime, Kind::Interpolator)
                                      .NoneOf(Kind::LocallyManaged)),
      _timeManager(timeManager) {}

void TransformSnapshotApplySystem::Process(GameEntity& entity) {
    const float time = entity.networkTransformTime().Time;
    const Vector3 position = entity.networkPosition().Position;
    const float sqrSpeed = entity.networkVelocity().SqrMagnitude;
    // These floats come from another client. One NaN or infinity drops the whole sample, since it
    // would carry over into whatever is interpolated from it.
    if (!std::isfinite(time) || !Engine::IsFinite(position) || !std::isfinite(sqrSpeed)) return;

    const Vector3 heading = VectorCompressionUtility::UnpackDirection(entity.networkVelocity().ZipDir);
    // Normalising again keeps the rounding of the packed direction out of the speed: a square of 9
    // gives a vector of length 3. Below the threshold the heading means nothing and the result is
    // zero, which also keeps a negative square away from the root.
    const Vector3 velocity =
        sqrSpeed < NegligibleSqrSpeed ? Vector3() : Engine::Normalized(heading) * std::sqrt(sqrSpeed);
    const Vector3 look = VectorCompressionUtility::UnpackDirection(entity.networkLookDirection().Compressed);
    entity.interpolator().Value->AddSample(time, GameTime(_timeManager),
                                           {position, velocity, Engine::LookRotation(look)});
}

namespace {

// The time at which a character is shown is read where it is needed, and no group or listener watches it, so a frame
// writes it in place instead of replacing it.
void SetShownTime(GameEntity& entity, float time) {
    if (entity.hasInterpolateTime())
        entity.interpolateTime().Seconds = time;
    else
        entity.AddInterpolateTime(time);
}

}

InterpolateSystem::InterpolateSystem(GameContext& context, INetworkTimeManager& timeManager)
    : GameGroupSystem(context, AllOf(Kind::Interpolator)), _timeManager(timeManager) {}

void InterpolateSystem::Process(GameEntity& entity) {
    float time = GameTime(_timeManager);
    // A managed character is shown at the present time, and its transform is the source of the
    // samples, so it must not be overwritten from them.
    if (entity.isLocallyManaged()) return SetShownTime(entity, time);

    auto& interpolator = *entity.interpolator().Value;
    // Has to come before both uses of the time below, so that the stored time and the interpolated
    // transform belong to the same moment.
    interpolator.ToInterpolationTime(time);
    SetShownTime(entity, time);

    TransformSnapshot shown;
    // Without a result the character keeps the transform it had, though its shown time has already
    // moved on.
    if (!interpolator.Interpolate(time, shown)) return;
    entity.ReplacePosition(shown.Position());
    entity.ReplaceVelocity(shown.Velocity());
    entity.ReplaceLookRotation(shown.LookRotation());
}

TransformDebugSystem::TransformDebugSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::LocomotionDirection, Kind::LookRotation, Kind::Position)) {}

void TransformDebugSystem::Process(GameEntity& entity) {
    constexpr Engine::Color Yellow{1, 1, 0};
    const Vector3 from = entity.position().Value;
    // Both lines start at the character's position, so the angle between walking, in red, and
    // looking, in yellow, can be seen directly.
    Engine::DebugDraw::Line(from, from + entity.locomotionDirection().Value, Engine::Color::Red(), 1);
    Engine::DebugDraw::Line(from, from + LookDirection(entity), Yellow, 1);
}

}
