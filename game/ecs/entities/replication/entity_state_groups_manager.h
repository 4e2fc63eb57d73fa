// Divides the state table into the groups that travel together: one for each tag and reliability, and two of untagged
// states. Every state is in exactly one.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "game/ecs/entities/replication/snapshot_data.h"
#include "game/ecs/entities/replication/state_sync.h"

namespace GameCore::Entities::Network {

struct SyncStatesGroup {
    uint32_t HashTag = 0;
    std::vector<int> Indexes;
    bool IsReliable = false;

    // `states` goes by state index.
    bool HasChanges(std::span<const Snapshots::SnapshotDeltaState> states) const {
        return std::ranges::any_of(Indexes,
                                   [&](int idx) { return states[idx] != Snapshots::SnapshotDeltaState::Skipped; });
    }
};

template <class TEntity>
class EntityStateGroupsManager {
public:
    using OpenGeneric = void;
    using SyncStatesGroup = Network::SyncStatesGroup;

    explicit EntityStateGroupsManager(const IStateCache& stateCache) {
        int idx = 0;
        for (const IStateSync<TEntity>* state : stateCache.GetStates<TEntity>()) {
            GroupFor(state->CacheTagHash(), state->Reliable()).Indexes.push_back(idx++);
        }
    }

    const SyncStatesGroup& GetReliableGroup() const { return _reliableGroup; }
    const SyncStatesGroup& GetUnreliableGroup() const { return _unreliableGroup; }

    // In the order of their first states.
    const std::vector<SyncStatesGroup>& GetGroupWithTags() const { return _groupsWithTags; }

private:
    SyncStatesGroup& GroupFor(uint32_t hashTag, bool reliable) {
        if (hashTag == 0) return reliable ? _reliableGroup : _unreliableGroup;
        for (SyncStatesGroup& group : _groupsWithTags) {
            if (group.HashTag == hashTag && group.IsReliable == reliable) return group;
        }
        return _groupsWithTags.emplace_back(SyncStatesGroup{hashTag, {}, reliable});
    }

    std::vector<SyncStatesGroup> _groupsWithTags;
    SyncStatesGroup _reliableGroup{0, {}, true};
    SyncStatesGroup _unreliableGroup{0, {}, false};
};

}
