// Ids whose top bits carry a fixed tag, so that providers with different tags never collide. The rest is handed out
// round-robin in chunks: a freed id comes back only after a pass over the whole range, by when no late message
// can still be naming its former holder.
#pragma once

#include <algorithm>
#include <concepts>
#include <vector>

#include "game/core/ids/id_provider.h"
#include "game/core/maths/bit_math.h"
#include "platform/base/errors.h"
#include "platform/base/format.h"

namespace Utility::Ids {

template <std::unsigned_integral TKey>
class TaggedIdProvider final : public IIdProvider<TKey> {
    static_assert(sizeof(TKey) < sizeof(int), "ids are worked on as non-negative ints");

public:
    static constexpr int LongtimeReservedLen = 4;

    // chunkSizePct picks the chunk size among the divisors of the value range: 0 the smallest, near 1 the largest.
    TaggedIdProvider(int tag, int tagBitLength, float chunkSizePct)
        : _valueBits(static_cast<int>(sizeof(TKey)) * 8 - tagBitLength),
          _chunkSize(Maths::BitMath::DivisorsUtility::GetDivisorsOfPowTwoMinusOne(_valueBits, chunkSizePct)),
          _tagValue(tag << _valueBits),
          _reservedChunk(static_cast<size_t>(_chunkSize)) {
        _longtimeRentedIds.reserve(LongtimeReservedLen);
        ChunkLocalRange(0, _currentChunkBeginId, _currentChunkEndId);
    }

    int MaxTaggedId() const { return (1 << _valueBits) - 1; }
    int ValueMask() const { return MaxTaggedId(); }
    int PossibleTagVariance() const { return 1 << (static_cast<int>(sizeof(TKey)) * 8 - _valueBits); }
    int MaxTagKey() const { return PossibleTagVariance() - 1; }
    int TagMask() const { return MaxTagKey() << _valueBits; }
    int ChunkSize() const { return _chunkSize; }
    int ChunkCount() const { return MaxTaggedId() / _chunkSize; }
    int Length() const { return MaxValue() - MinValue(); }

    TKey MinValue() const override { return static_cast<TKey>(_tagValue | 1); }
    TKey MaxValue() const override { return static_cast<TKey>(_tagValue | MaxTaggedId()); }
    bool InRange(TKey id) const override { return id >= MinValue() && id <= MaxValue(); }
    bool TagCompare(TKey idA, TKey idB) const { return (idA & TagMask()) == (idB & TagMask()); }

    void ChunkLocalRange(int chunkId, int& beginId, int& endId) const {
        beginId = chunkId * _chunkSize + 1;
        endId = beginId + _chunkSize - 1;
    }

    TKey Allocate() override {
        SeekFreeSlot();
        const int value = _currentChunkBeginId + _chunkOffset;
        Slot(value) = value;
        if (++_chunkOffset == _chunkSize) ChangeChunk();
        return static_cast<TKey>(_tagValue | value);
    }

    void Free(TKey id) override {
        const int whole = id;
        const int tag = whole & TagMask();
        if (tag != _tagValue) {
            throw Engine::InvalidOperationError(
                Engine::Format("Invalid id {0} HEX[{1:x8}] have tag {2} HEX[{3:x8}] but must have tag {4} HEX[{5:x8}]",
                               whole, whole, tag, tag, _tagValue, _tagValue));
        }
        if (!CheckInUse(id)) {
            throw Engine::InvalidOperationError(Engine::Format("Return unknown id {0} HEX[{1:x8}]", whole, whole));
        }
        const int value = whole & ValueMask();
        if (InCurrentChunk(value)) {
            Slot(value) = 0;
        } else {
            _longtimeRentedIds.erase(FirstLongtimeFrom(value));
        }
    }

    bool CheckInUse(TKey id) const override {
        const int value = id & ValueMask();
        if (InCurrentChunk(value)) return _reservedChunk[static_cast<size_t>(value - _currentChunkBeginId)] != 0;
        return std::binary_search(_longtimeRentedIds.begin(), _longtimeRentedIds.end(), value);
    }

private:
    bool InCurrentChunk(int value) const { return value >= _currentChunkBeginId && value <= _currentChunkEndId; }
    int& Slot(int value) { return _reservedChunk[static_cast<size_t>(value - _currentChunkBeginId)]; }

    auto FirstLongtimeFrom(int value) {
        return std::lower_bound(_longtimeRentedIds.begin(), _longtimeRentedIds.end(), value);
    }

    // An exhausted search leaves the offset past the chunk's end, so the next one starts by changing chunk.
    void SeekFreeSlot() {
        for (int changesLeft = ChunkCount();; --changesLeft) {
            while (_chunkOffset < _chunkSize && Slot(_currentChunkBeginId + _chunkOffset) != 0) ++_chunkOffset;
            if (_chunkOffset < _chunkSize) return;
            if (changesLeft == 0) throw Engine::InvalidOperationError("All ids is already allocated");
            ChangeChunk();
        }
    }

    void ChangeChunk() {
        const auto takenEnd = std::remove(_reservedChunk.begin(), _reservedChunk.end(), 0);
        _longtimeRentedIds.insert(FirstLongtimeFrom(_currentChunkBeginId), _reservedChunk.begin(), takenEnd);
        std::fill(_reservedChunk.begin(), _reservedChunk.end(), 0);

        _chunkOffset = 0;
        _allocatorChunk = (_allocatorChunk + 1) % ChunkCount();
        ChunkLocalRange(_allocatorChunk, _currentChunkBeginId, _currentChunkEndId);

        const auto first = FirstLongtimeFrom(_currentChunkBeginId);
        const auto last = FirstLongtimeFrom(_currentChunkEndId + 1);
        for (auto value = first; value != last; ++value) Slot(*value) = *value;
        _longtimeRentedIds.erase(first, last);
    }

    int _valueBits;
    int _chunkSize;
    int _tagValue;
    // The current chunk: a slot holds the value part of the id in use there, or 0.
    std::vector<int> _reservedChunk;
    // Value parts still in use from the chunks left behind, ascending.
    std::vector<int> _longtimeRentedIds;
    int _allocatorChunk = 0;
    int _chunkOffset = 0;
    int _currentChunkBeginId = 0;
    int _currentChunkEndId = 0;
};

}
