#pragma once

#include <array>
#include <string>

#include "game/ecs/entities/replication/entity_state_groups_manager.h"
#include "game/ecs/entities/replication/snapshot_manager.h"
#include "game/ecs/model/game/bare_components.h"
#include "game/ecs/systems/system_bases.h"
#include "game/network/core/entity_channel.h"

// Turns the changes of the replicated components of what this client manages into delta snapshots.
namespace Entities::EntitySystems::Network {

using GameCore::Entities::Network::EntityStateGroupsManager;
using GameCore::Entities::Network::Snapshots::SnapshotDeltaState;
using GameCore::Entities::Network::Snapshots::SnapshotManager;

// Sends, for each changed entity, one message for every state group that has changes.
template <class TEntity>
class EntitySnapshotSystemBase : public Ecs::ReactiveSystem<TEntity> {
public:
    EntitySnapshotSystemBase(Ecs::Context<TEntity>& context, SnapshotManager<TEntity>& snapshotManager,
                             EntityStateGroupsManager<TEntity>& stateGroupsManager, int netChannelComponentId,
                             int snapshotDataComponentId)
        : Ecs::ReactiveSystem<TEntity>(context),
          _snapshotManager(snapshotManager),
          _deltas(snapshotManager.StateCount()),
          _groups{{stateGroupsManager.GetReliableGroup(), ""}, {stateGroupsManager.GetUnreliableGroup(), ""}},
          _netChannelComponentId(netChannelComponentId),
          _snapshotDataComponentId(snapshotDataComponentId) {
        for (const auto& group : stateGroupsManager.GetGroupWithTags())
            _groups.push_back({group, Engine::Format(group.IsReliable ? "{0:X}" : "U{0:X}", group.HashTag)});
        _groupOfState.assign(snapshotManager.StateCount(), 0);
        for (size_t group = 0; group < _groups.size(); ++group) {
            for (int idx : _groups[group].States.Indexes) _groupOfState[idx] = static_cast<uint16_t>(group);
        }
    }

protected:
    virtual bool IsControlled(TEntity& entity) const = 0;

private:
    struct StateGroup {
        const GameCore::Entities::Network::SyncStatesGroup& States;
        std::string CacheTag;  // Empty when the room is not to keep the message.
    };

    // Passes the deltas of one group and skips the rest. The groups divide the table by tag and reliability, so the
    // kept group of each state answers without asking the state.
    struct GameComponentSelectorStrategy {
        std::span<const SnapshotDeltaState> Deltas;
        std::span<const uint16_t> GroupOfState;
        uint16_t Group;

        SnapshotDeltaState GetDelta(int stateIdx, TEntity&,
                                    const GameCore::Entities::Network::IStateSync<TEntity>&) const {
            return GroupOfState[stateIdx] == Group ? Deltas[stateIdx] : SnapshotDeltaState::Skipped;
        }
    };

    Ecs::CollectorPtr<TEntity> GetCollector(Ecs::Context<TEntity>& context) final {
        auto collector = context.CreateCollector();
        for (int idx = 0; idx < _snapshotManager.StateCount(); ++idx) {
            const auto holders = Ecs::Matcher<TEntity>().AllOf(_snapshotManager.MapIdxToComponentId(idx));
            collector->Watch(context.GetGroup(holders), Ecs::GroupEvent::AddedOrRemoved);
        }
        return collector;
    }

    bool Filter(TEntity& entity) final {
        return IsControlled(entity) && entity.HasComponent(_netChannelComponentId) &&
               entity.HasComponent(_snapshotDataComponentId);
    }

    void Execute(const Ecs::EntityList<TEntity>& entities) final {
        using Components::Common::Network::SnapshotDataComponent;
        for (TEntity* entity : entities) {
            auto& sent = entity->template GetComponent<SnapshotDataComponent>(_snapshotDataComponentId);
            if (!_snapshotManager.MakeDeltaSnapshot(*entity, sent.States, sent.DirtyStates, _deltas)) continue;
            for (size_t group = 0; group < _groups.size(); ++group) {
                if (_groups[group].States.HasChanges(_deltas)) Send(*entity, group);
            }
        }
    }

    void Send(TEntity& entity, size_t groupIdx) {
        using Components::Common::Network::NetChannelComponent;
        const StateGroup& group = _groups[groupIdx];
        auto& channel = *entity.template GetComponent<NetChannelComponent>(_netChannelComponentId).Channel;
        const bool reliable = group.States.IsReliable;
        const GameComponentSelectorStrategy selector{_deltas, _groupOfState, static_cast<uint16_t>(groupIdx)};
        MessagePack::Writer writer = channel.GetWriter();
        if (!_snapshotManager.PackSnapshot(entity, selector, writer)) return;

        if (group.CacheTag.empty()) return reliable ? channel.SendBufferReliable() : channel.SendBufferUnreliable();
        reliable ? channel.SendBufferReliable(group.CacheTag) : channel.SendBufferUnreliable(group.CacheTag);
    }

    SnapshotManager<TEntity>& _snapshotManager;
    std::vector<SnapshotDeltaState> _deltas;
    std::vector<StateGroup> _groups;
    std::vector<uint16_t> _groupOfState;  // By state index: its place in _groups.
    int _netChannelComponentId;
    int _snapshotDataComponentId;
};

class GameEntitySnapshotSystem final : public EntitySnapshotSystemBase<GameEntity> {
public:
    GameEntitySnapshotSystem(GameContext& context, SnapshotManager<GameEntity>& snapshotManager,
                             EntityStateGroupsManager<GameEntity>& stateGroupsManager)
        : EntitySnapshotSystemBase(context, snapshotManager, stateGroupsManager, Kind::NetChannel, Kind::SnapshotData) {
    }

private:
    bool IsControlled(GameEntity& entity) const override { return entity.isLocallyManaged(); }
};

// Marks a state dirty whenever its component is replaced, in the entity's snapshot record, for as long as this client
// manages the entity. Additions and removals need no mark: the delta finds them. A replacement marks by the table
// itself, without a handler, since one is made for nearly every component that a managed character replaces.
class GameNetStateSubscribeSystem final : public GameReactiveSystem {
public:
    GameNetStateSubscribeSystem(GameContext& context, SnapshotManager<GameEntity>& snapshotManager);

private:
    void Process(GameEntity& entity) override;
    void AddBaseline(GameEntity& entity) const;

    SnapshotManager<GameEntity>& _snapshotManager;
    Ecs::ReplacementMarks _marks;  // From kind to state index, or -1, into the snapshot record's dirty states.
};

}
