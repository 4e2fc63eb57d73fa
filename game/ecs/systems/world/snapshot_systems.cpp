/*
 * Keeps a record of dirty states on the entities that this client manages, so that a replaced
 * component is known to the next delta snapshot. The constructor builds one table from component
 * kind to state index, which all these entities share. Process then hangs the table on an entity,
 * or takes it off, as the entity's components change, after making sure that the record which the
 * table writes into exists.
 */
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
    // The flags share one 64-bit word, so a table with too many states is refused here, before an
    // entity is marked.
    if (snapshotManager.StateCount() > GameCore::Entities::Network::Snapshots::MostFlaggedStates)
        throw Engine::InvalidOperationError("Too many replicated states for a snapshot's flags");
    _marks.Holder = Kind::SnapshotData;
    _marks.Word = [](Ecs::IComponent& holder) -> uint64_t& {
        return static_cast<SnapshotDataComponent&>(holder).DirtyStates;
    };
    _marks.Bits.fill(-1);
    for (int kind = 0; kind < Kind::TotalComponents; ++kind)
        _marks.Bits[kind] = static_cast<int8_t>(snapshotManager.MapComponentIdToIdx(kind));
}

void GameNetStateSubscribeSystem::Process(GameEntity& entity) {
    // Taken off first, so that an entity which is no longer managed, or is being destroyed, leaves
    // without it. Marks set by others are not touched.
    if (entity.ReplacementMarksInUse() == &_marks) entity.MarkReplacements(this, nullptr);
    if (!entity.isLocallyManaged() || entity.isDestroy()) return;

    // The marks write into SnapshotData, so it has to be there before they are set.
    if (!entity.HasComponent(Kind::SnapshotData)) AddBaseline(entity);
    entity.MarkReplacements(this, &_marks);
}

// For an entity taken over from another client: the others were told what this one was.
void GameNetStateSubscribeSystem::AddBaseline(GameEntity& entity) const {
    using GameCore::Entities::Network::Snapshots::SnapshotState;
    auto& sent = entity.CreateComponent<SnapshotDataComponent>(Kind::SnapshotData);
    sent.DirtyStates = 0;
    // Covers any places past StateCount too, which the loop below does not reach.
    sent.States.fill(SnapshotState::Removed);
    for (int idx = 0; idx < _snapshotManager.StateCount(); ++idx) {
        const bool present = entity.HasComponent(_snapshotManager.MapIdxToComponentId(idx));
        sent.States[idx] = present ? SnapshotState::Added : SnapshotState::Removed;
    }
    entity.AddComponent(Kind::SnapshotData, sent);
}

}
