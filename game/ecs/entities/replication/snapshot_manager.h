// Writes and reads snapshots: some or all of the replicated states of one entity.
//
// States go in blocks of 32 and sub-blocks of 4. A block starts with a raw byte that has one bit for each sub-block
// that is present. A present sub-block is a raw byte of four two-bit codes, and then the payloads of its added and
// replaced states. Nothing marks the end: both sides know the length of the table.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "game/collections/custom_dictionary.h"
#include "game/core/logging/debug_log.h"
#include "game/ecs/entities/replication/snapshot_data.h"
#include "game/ecs/entities/replication/state_sync.h"

namespace GameCore::Entities::Network::Snapshots {

// Chooses the code of each state. It is asked once for every state, in order.
template <class T, class TEntity>
concept IPackStrategy = requires(T strategy, TEntity& entity, const IStateSync<TEntity>& stateSync) {
    { strategy.GetDelta(0, entity, stateSync) } -> std::same_as<SnapshotDeltaState>;
};

template <class TEntity>
class SnapshotManager {
public:
    using OpenGeneric = void;

    explicit SnapshotManager(const IStateCache& stateCache) : _states(stateCache.GetStates<TEntity>()) {
        for (int idx = 0; idx < StateCount(); ++idx) {
            _componentIdToIdx.Add(_states[idx]->ComponentId(), idx);
            _componentIds.push_back(_states[idx]->ComponentId());
        }
    }

    int StateCount() const { return static_cast<int>(_states.size()); }

    // -1 for a kind that is not replicated.
    int MapComponentIdToIdx(int componentId) const {
        const int* idx = _componentIdToIdx.Find(componentId);
        return idx ? *idx : -1;
    }

    int MapIdxToComponentId(int idx) const {
        if (idx >= 0 && idx < StateCount()) return _states[idx]->ComponentId();
        throw Engine::ArgumentOutOfRangeError(
            Engine::Format("idx ({0}) must be in range [0; {1}]", idx, StateCount() - 1), "idx");
    }

    // False when every state was skipped. The block bytes are written even then.
    template <IPackStrategy<TEntity> TPackStrategy>
    bool PackSnapshot(TEntity& entity, TPackStrategy packStrategy, MessagePack::Writer& writer) const {
        bool any = false;
        for (int block = 0; block < StateCount(); block += BlockSize) {
            const size_t blockAt = writer.Reserve(1);
            uint8_t present = 0;
            for (int first = block; first < End(block, BlockSize); first += SubBlockSize) {
                if (PackSubBlock(entity, packStrategy, first, writer)) present |= SubBlockBit(first);
            }
            writer.PatchByte(blockAt, present);
            any |= present != 0;
        }
        return any;
    }

    bool PackDeltaSnapshot(TEntity& entity, std::span<const SnapshotDeltaState> deltas,
                           MessagePack::Writer& writer) const {
        RequireOneForEachState(deltas.size());
        return PackSnapshot(entity, InternalDeltaPackStrategy{deltas}, writer);
    }

    // Finds what changed since the last delta and counts it as sent. False when nothing did.
    bool MakeDeltaSnapshot(TEntity& entity, std::span<SnapshotState> stateCache, uint64_t& dirtyStates,
                           std::span<SnapshotDeltaState> deltaResult) const {
        RequireOneForEachState(std::min(stateCache.size(), deltaResult.size()));
        if (StateCount() > MostFlaggedStates) throw Engine::IndexOutOfRangeError();
        bool any = false;
        for (int idx = 0; idx < StateCount(); ++idx) {
            // A state is held exactly when its component is, so the entity answers without the synchroniser.
            const bool dirty = (dirtyStates >> idx) & 1;
            deltaResult[idx] = MakeDelta(stateCache[idx], entity.HasComponent(_componentIds[idx]), dirty);
            any |= deltaResult[idx] != SnapshotDeltaState::Skipped;
        }
        dirtyStates = 0;
        return any;
    }

    // Each state is applied as it is read, so those before a failure stay.
    void UnpackSnapshot(TEntity& entity, MessagePack::Reader& reader) const {
        for (int block = 0; block < StateCount(); block += BlockSize) {
            const uint8_t present = reader.ReadRawByte();
            for (int first = block; first < End(block, BlockSize); first += SubBlockSize) {
                if (!(present & SubBlockBit(first))) continue;
                const uint8_t codes = reader.ReadRawByte();
                for (int idx = first; idx < End(first, SubBlockSize); ++idx) {
                    Apply(static_cast<SnapshotDeltaState>((codes >> CodeShift(idx)) & 3), *_states[idx], entity,
                          reader);
                }
            }
        }
    }

private:
    static constexpr int BlockSize = 32;
    static constexpr int SubBlockSize = 4;

    struct InternalDeltaPackStrategy {
        std::span<const SnapshotDeltaState> Deltas;

        SnapshotDeltaState GetDelta(int stateIdx, TEntity&, const IStateSync<TEntity>&) const {
            return Deltas[stateIdx];
        }
    };

    int End(int first, int size) const { return std::min(first + size, StateCount()); }
    static uint8_t SubBlockBit(int first) { return static_cast<uint8_t>(1 << (first % BlockSize / SubBlockSize)); }
    static int CodeShift(int idx) { return 2 * (idx % SubBlockSize); }

    void RequireOneForEachState(size_t length) const {
        if (length < _states.size()) throw Engine::IndexOutOfRangeError();
    }

    template <class TPackStrategy>
    bool PackSubBlock(TEntity& entity, TPackStrategy& strategy, int first, MessagePack::Writer& writer) const {
        size_t codesAt = 0;
        uint8_t codes = 0;
        for (int idx = first; idx < End(first, SubBlockSize); ++idx) {
            const SnapshotDeltaState delta = strategy.GetDelta(idx, entity, *_states[idx]);
            if (delta == SnapshotDeltaState::Skipped) continue;
            if (codes == 0) codesAt = writer.Reserve(1);
            codes |= static_cast<uint8_t>(static_cast<int>(delta) << CodeShift(idx));
            if (delta != SnapshotDeltaState::Removed) _states[idx]->SerializeState(entity, writer);
        }
        if (codes != 0) writer.PatchByte(codesAt, codes);
        return codes != 0;
    }

    static SnapshotDeltaState MakeDelta(SnapshotState& status, bool hasState, bool dirty) {
        const bool wasPresent = status != SnapshotState::Removed;
        if (hasState != wasPresent) {
            status = hasState ? SnapshotState::Added : SnapshotState::Removed;
            return hasState ? SnapshotDeltaState::Added : SnapshotDeltaState::Removed;
        }
        if (!hasState || !dirty) return SnapshotDeltaState::Skipped;
        status = SnapshotState::Replaced;
        return SnapshotDeltaState::Replaced;
    }

    static void Apply(SnapshotDeltaState code, const IStateSync<TEntity>& state, TEntity& entity,
                      MessagePack::Reader& reader) {
        using namespace Logging;
        if (code == SnapshotDeltaState::Skipped) return;
        if (code == SnapshotDeltaState::Removed) {
            if (state.HasState(entity))
                state.RemoveState(entity);
            else
                DebugLog::Warning(LogCtg::EntityNetwork, "Already removed state");
            return;
        }
        if (code == SnapshotDeltaState::Added && state.HasState(entity))
            DebugLog::Warning(LogCtg::EntityNetwork, "Already has state");
        state.DeserializeAndReplaceState(entity, reader);
    }

    const StateTable<TEntity>& _states;
    std::vector<uint16_t> _componentIds;  // By state index.
    Utility::Collections::CustomDictionary<int, int> _componentIdToIdx;
};

}
