#include "game/ecs/systems/world/snapshot_systems.h"

namespace Entities::EntitySystems::Network {

using Components::Common::Network::SnapshotDataComponent;

GameNetStateSubscribeSystem::GameNetStateSubscribeSystem(GameContext& context,
                                                         SnapshotManager<GameEntity>& snapshotManager)
    : GameReactiveSystem(
          context,
          AllOf(Kind::LocallyManaged, Kind::SnapshotData, Kind::UniqueNetworkId).NoneOf(Kind::Destroy).AddedOrRemoved(),
          AllOf(Kind::LocallyManaged, Kind::NetChannel, Kind::UniqueNetworkId).NoneOf(Kind::SnapshotData),
          AllOf(Kind::UniqueNetworkId)),
      _snapshotManager(snapshotManager) {
    if (snapshotManager.StateCount() > GameCore::Entities::Network::Snapshots::MostFlaggedStates)
        throw Engine::InvalidOperationError("Too many replicated states for a snapshot's flags");
    for (int kind = 0; kind < Kind::TotalComponents; ++kind)
        _indexMap[kind] = static_cast<int8_t>(snapshotManager.MapComponentIdToIdx(kind));
}

void GameNetStateSubscribeSystem::Process(GameEntity& entity) {
    entity.OnComponentReplaced.Remove(this, &GameNetStateSubscribeSystem::OnComponentReplaced);
    if (!entity.isLocallyManaged() || entity.isDestroy()) return;

    if (!entity.HasComponent(Kind::SnapshotData)) AddBaseline(entity);
    entity.OnComponentReplaced.Add(this, &GameNetStateSubscribeSystem::OnComponentReplaced);
}

// For an entity taken over from another client: the others were told what this one was.
void GameNetStateSubscribeSystem::AddBaseline(GameEntity& entity) const {
    using GameCore::Entities::Network::Snapshots::SnapshotState;
    auto& sent = entity.CreateComponent<SnapshotDataComponent>(Kind::SnapshotData);
    sent.DirtyStates = 0;
    sent.States.fill(SnapshotState::Removed);
    for (int idx = 0; idx < _snapshotManager.StateCount(); ++idx) {
        const bool present = entity.HasComponent(_snapshotManager.MapIdxToComponentId(idx));
        sent.States[idx] = present ? SnapshotState::Added : SnapshotState::Removed;
    }
    entity.AddComponent(Kind::SnapshotData, sent);
}

void GameNetStateSubscribeSystem::OnComponentReplaced(Ecs::Entity& entity, int index, Ecs::IComponent&,
                                                      Ecs::IComponent&) {
    const int state = _indexMap[index];
    if (state >= 0) entity.GetComponent<SnapshotDataComponent>(Kind::SnapshotData).DirtyStates |= uint64_t{1} << state;
}

}
