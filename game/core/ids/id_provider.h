// Hands out small integer ids from a counter and reuses freed ones at once, oldest first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_set>
#include <vector>

#include "platform/base/errors.h"

namespace Utility::Ids {

template <class TKey>
class IIdProvider {
public:
    virtual ~IIdProvider() = default;

    virtual TKey Allocate() = 0;
    virtual void Free(TKey id) = 0;
    virtual bool InRange(TKey id) const = 0;
    virtual TKey MinValue() const = 0;
    virtual TKey MaxValue() const = 0;
    virtual bool CheckInUse(TKey id) const = 0;
};

// Advances a value in place and returns the new one.
template <class T, class TValue>
concept IIncrement = requires(const T step, TValue& value) {
    value = step.Increment(value);
};

struct UshortIncrement {
    uint16_t Increment(uint16_t& value) const { return ++value; }
};

template <class TKey, IIncrement<TKey> TIncrement>
class IdProvider : public IIdProvider<TKey> {
public:
    IdProvider(TKey min, TKey max, TIncrement increment = {})
        : _allocator(min), _increment(increment), _minValue(min), _maxValue(max) {}

    TKey Allocate() final {
        const TKey id = _recycled.empty() ? _allocator : _recycled.front();
        // Only a counter that has wrapped round can meet an id that is still out.
        if (!_releasedId.insert(id).second) throw Engine::InvalidOperationError("All ids is already allocated");
        if (_recycled.empty()) {
            _increment.Increment(_allocator);
        } else {
            _recycled.pop_front();
        }
        return id;
    }

    void Free(TKey id) final {
        if (_releasedId.erase(id) == 0) throw Engine::InvalidOperationError("Return unknown id");
        _recycled.push_back(id);
    }

    bool InRange(TKey) const final { return true; }
    TKey MinValue() const final { return _minValue; }
    TKey MaxValue() const final { return _maxValue; }
    bool CheckInUse(TKey id) const final { return _releasedId.contains(id); }

    // Marks ids that are known to be in use, and queues the gaps between them for reuse.
    void RecalculateIds(std::vector<TKey> keys) {
        std::sort(keys.begin(), keys.end());
        for (const TKey key : keys) {
            for (; _allocator < key; _increment.Increment(_allocator)) _recycled.push_back(_allocator);
            if (_allocator == key) {
                _increment.Increment(_allocator);
            } else {
                std::erase(_recycled, key);
            }
            _releasedId.insert(key);
        }
        _increment.Increment(_allocator);
    }

private:
    TKey _allocator;
    TIncrement _increment;
    std::deque<TKey> _recycled;
    std::unordered_set<TKey> _releasedId;
    TKey _minValue;
    TKey _maxValue;
};

class IdProviderUshort final : public IdProvider<uint16_t, UshortIncrement> {
public:
    explicit IdProviderUshort(uint16_t startValue) : IdProvider(startValue, UINT16_MAX) {}
};

}
