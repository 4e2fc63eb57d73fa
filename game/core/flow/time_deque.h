// Payloads in time order, equal times first in, first out. Each gets a key by which it can be cancelled; a cancelled
// key keeps its place, and is counted, until a removal passes it. "Older" and "newer" both include the time itself.
#pragma once

#include <bit>
#include <utility>
#include <vector>

#include "game/collections/custom_dictionary.h"
#include "game/collections/deque.h"
#include "game/core/flow/time_key.h"

namespace Utility::Flow::Schedulers {

class ITimeDeque {
public:
    virtual ~ITimeDeque() = default;

    virtual bool Contains(const TimeKey& key) const = 0;
    // True when the entry was still waiting.
    virtual bool TryRemove(const TimeKey& key) = 0;
    virtual int Count() const = 0;
    virtual void DropAll() = 0;
    virtual void Clear() = 0;
    // Both return the number of keys removed.
    virtual int RemoveOlder(float time) = 0;
    virtual int RemoveNewer(float time) = 0;
};

// Buffers are appended to, never cleared.
template <class T>
class ITimeDequeOf : public virtual ITimeDeque {
public:
    using ITimeDeque::RemoveNewer;
    using ITimeDeque::RemoveOlder;

    virtual void Insert(float time, T data, TimeKey& timeKey) = 0;
    virtual TimeKey Insert(float time, T data) = 0;
    // Oldest first.
    virtual int RemoveOlder(float timeSlice, std::vector<T>& buffer) = 0;
    // Copies, oldest first, and returns the number of keys at or before the time.
    virtual int TakeOlder(float timeSlice, std::vector<T>& buffer) const = 0;
    // Copies, oldest first, and returns Count, whatever it appended.
    virtual int TakeNewer(float time, std::vector<T>& buffer) const = 0;
    // Newest first.
    virtual int RemoveNewer(float time, std::vector<T>& buffer) = 0;
    virtual int CopyTo(std::vector<T>& buffer) const = 0;
    // These two fill the first Count slots of a reused array, growing it if need be, and leave the slots of cancelled
    // keys as they were. The reverse form puts the newest payload in slot 0.
    virtual int CopyToArray(std::vector<T>& array) const = 0;
    virtual int ReverseCopyTo(std::vector<T>& array) const = 0;
};

template <class T>
class TimeDeque : public ITimeDequeOf<T> {
public:
    void Insert(float time, T data, TimeKey& timeKey) override { timeKey = Insert(time, std::move(data)); }

    TimeKey Insert(float time, T data) override {
        const TimeKey key(static_cast<int32_t>(_idAllocator++), time);
        const int last = _timeCircle.BinarySearchLast(key, TimeKeyByTimeComparer::Instance);
        _bindData.Add(key, std::move(data));
        _timeCircle.Insert(last >= 0 ? last + 1 : ~last, key);
        return key;
    }

    bool Contains(const TimeKey& key) const override { return _bindData.ContainsKey(key); }
    bool TryRemove(const TimeKey& key) override { return _bindData.Remove(key); }
    int Count() const override { return _timeCircle.Count(); }
    void DropAll() override { Clear(); }

    void Clear() override {
        _timeCircle.Clear();
        _bindData.Clear();
    }

    int RemoveOlder(float time) override { return RemoveFront(time, nullptr); }
    int RemoveOlder(float timeSlice, std::vector<T>& buffer) override { return RemoveFront(timeSlice, &buffer); }
    int RemoveNewer(float time) override { return RemoveBack(time, nullptr); }
    int RemoveNewer(float time, std::vector<T>& buffer) override { return RemoveBack(time, &buffer); }

    int TakeOlder(float timeSlice, std::vector<T>& buffer) const override {
        int walked = 0;
        while (walked < Count() && IsAtOrBefore(_timeCircle[walked], timeSlice)) Append(_timeCircle[walked++], buffer);
        return walked;
    }

    int TakeNewer(float time, std::vector<T>& buffer) const override {
        for (const TimeKey& key : _timeCircle) {
            if (IsAtOrAfter(key, time)) Append(key, buffer);
        }
        return Count();
    }

    int CopyTo(std::vector<T>& buffer) const override {
        for (const TimeKey& key : _timeCircle) Append(key, buffer);
        return Count();
    }

    int CopyToArray(std::vector<T>& array) const override { return FillArray(array, false); }
    int ReverseCopyTo(std::vector<T>& array) const override { return FillArray(array, true); }

private:
    // Negated, so that a NaN on either side counts as reached.
    static bool IsAtOrBefore(const TimeKey& key, float time) { return !(time < key.Time); }
    static bool IsAtOrAfter(const TimeKey& key, float time) { return !(key.Time < time); }

    int RemoveFront(float time, std::vector<T>* buffer) {
        int removed = 0;
        for (; Count() > 0 && IsAtOrBefore(_timeCircle.PeekBegin(), time); ++removed) {
            Extract(_timeCircle.PopBegin(), buffer);
        }
        return removed;
    }

    int RemoveBack(float time, std::vector<T>* buffer) {
        int removed = 0;
        for (; Count() > 0 && IsAtOrAfter(_timeCircle.PeekEnd(), time); ++removed) {
            Extract(_timeCircle.PopEnd(), buffer);
        }
        return removed;
    }

    void Extract(const TimeKey& key, std::vector<T>* buffer) {
        T payload{};
        if (_bindData.TryGetAndRemove(key, payload) && buffer) buffer->push_back(std::move(payload));
    }

    void Append(const TimeKey& key, std::vector<T>& buffer) const {
        if (const T* payload = _bindData.Find(key)) buffer.push_back(*payload);
    }

    int FillArray(std::vector<T>& array, bool newestFirst) const {
        const size_t count = _timeCircle.size();
        if (array.size() < count) array.assign(std::bit_ceil(count), T{});
        for (size_t i = 0; i < count; ++i) {
            const T* payload = _bindData.Find(_timeCircle[static_cast<int>(i)]);
            if (payload) array[newestFirst ? count - 1 - i : i] = *payload;
        }
        return Count();
    }

    Collections::Deque<TimeKey> _timeCircle;
    Collections::CustomDictionary<TimeKey, T, TimeKeyEqualityComparer> _bindData;
    uint32_t _idAllocator = 0;
};

}
