// A double-ended queue in a growable ring buffer: constant time at both ends, indexed from the front.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "game/collections/comparers.h"
#include "game/collections/index_iterator.h"

namespace Utility::Collections {

// The peeks give the element's own slot, good until the deque next changes. Writing through one disturbs no walk.
template <class T>
class Deque {
public:
    using Enumerator = IndexEnumerator<Deque, T>;

    static constexpr int DefaultCapacity = 4;
    static constexpr int MaximumCapacity = 0x7FEFFFFF;

    Deque() : Deque(DefaultCapacity) {}
    explicit Deque(int capacity) {
        if (capacity < 0) Failures::OutOfRange("capacity", "Capacity may not be negative.");
        _buffer.resize(capacity);
    }
    explicit Deque(std::span<const T> list) : Deque(list.empty() ? DefaultCapacity : static_cast<int>(list.size())) {
        InsertRange(0, list);
    }

    Deque(const Deque&) = default;
    Deque& operator=(const Deque&) = default;
    Deque(Deque&& other) noexcept { *this = std::move(other); }
    Deque& operator=(Deque&& other) noexcept {
        _buffer = std::exchange(other._buffer, {});
        _offset = std::exchange(other._offset, 0);
        _count = std::exchange(other._count, 0);
        ++_version;
        return *this;
    }

    int Count() const { return _count; }
    int Capacity() const { return static_cast<int>(_buffer.size()); }
    uint32_t Version() const { return _version; }

    void SetCapacity(int value) {
        if (value < _count) Failures::OutOfRange("value", "Capacity cannot be set to a value less than Count");
        if (value == Capacity()) return;
        std::vector<T> buffer(value);
        for (int i = 0; i < _count; ++i) buffer[i] = std::move(Slot(i));
        _buffer = std::move(buffer);
        _offset = 0;
    }

    void AddToRight(T value) { Insert(_count, std::move(value)); }
    void AddBegin(T value) { Insert(0, std::move(value)); }
    void Add(T value) { AddToRight(std::move(value)); }

    T PopEnd() {
        T value = std::move(PeekEnd());
        DoRemoveRange(_count - 1, 1);
        return value;
    }
    T PopBegin() {
        T value = std::move(PeekBegin());
        DoRemoveRange(0, 1);
        return value;
    }

    // `rightIndex` counts from the back.
    const T& PeekEnd(int rightIndex = 0) const {
        ThrowDequeIfEmpty();
        CheckExistingIndexArgument(rightIndex);
        return Slot(_count - 1 - rightIndex);
    }
    const T& PeekBegin() const {
        ThrowDequeIfEmpty();
        return Slot(0);
    }
    const T& PeekBegin(int index) const { return PeekItem(index); }
    const T& PeekItem(int index) const {
        CheckExistingIndexArgument(index);
        return Slot(index);
    }
    T& PeekEnd(int rightIndex = 0) { return const_cast<T&>(std::as_const(*this).PeekEnd(rightIndex)); }
    T& PeekBegin() { return const_cast<T&>(std::as_const(*this).PeekBegin()); }
    T& PeekBegin(int index) { return PeekItem(index); }
    T& PeekItem(int index) { return const_cast<T&>(std::as_const(*this).PeekItem(index)); }

    bool TryPeekEnd(T& value) const {
        value = _count > 0 ? Slot(_count - 1) : T{};
        return _count > 0;
    }
    bool TryPeekBegin(T& value) const {
        value = _count > 0 ? Slot(0) : T{};
        return _count > 0;
    }

    void RemoveEnd(int count) {
        CheckRemovedCount(count);
        DoRemoveRange(_count - count, count);
    }
    void RemoveBegin(int count) {
        CheckRemovedCount(count);
        DoRemoveRange(0, count);
    }

    const T& operator[](int index) const { return PeekItem(index); }
    void Set(int index, T value) {
        PeekItem(index) = std::move(value);
        ++_version;
    }

    void Insert(int index, T item) {
        CheckNewIndexArgument(index);
        EnsureCapacity(_count + 1);
        DoExpandSpaceIn(index, 1);
        Slot(index) = std::move(item);
    }

    void InsertRange(int index, std::span<const T> list) {
        CheckNewIndexArgument(index);
        if (list.empty()) return;
        const int count = static_cast<int>(list.size());
        EnsureCapacity(_count + count);
        DoExpandSpaceIn(index, count);
        for (const T& item : list) Slot(index++) = item;
    }

    void RemoveAt(int index) {
        CheckExistingIndexArgument(index);
        DoRemoveRange(index, 1);
    }

    void RemoveRange(int offset, int count) {
        Failures::CheckRangeArguments(_count, offset, count);
        if (count > 0) DoRemoveRange(offset, count);
    }

    // Removes the first equal element.
    bool Remove(const T& item) {
        const int index = IndexOf(item);
        if (index >= 0) DoRemoveRange(index, 1);
        return index >= 0;
    }

    // A walk in progress simply ends.
    void Clear() {
        Release(0, _count);
        _offset = 0;
        _count = 0;
    }

    int IndexOf(const T& item) const {
        for (int i = 0; i < _count; ++i) {
            if (DefaultEqualityComparer<T>{}.Equals(item, Slot(i))) return i;
        }
        return -1;
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    // In a sorted range: the first or last element equal to the target, else the complement of where it would go.
    int BinarySearchFirst(int index, int length, const T& target, const ComparerOf<T> auto& comparer) const {
        return BinarySearch(index, length, target, comparer, false);
    }
    int BinarySearchLast(int index, int length, const T& target, const ComparerOf<T> auto& comparer) const {
        return BinarySearch(index, length, target, comparer, true);
    }
    int BinarySearchFirst(const T& target, const ComparerOf<T> auto& comparer) const {
        return BinarySearchFirst(0, _count, target, comparer);
    }
    int BinarySearchLast(const T& target, const ComparerOf<T> auto& comparer) const {
        return BinarySearchLast(0, _count, target, comparer);
    }

    void CopyTo(std::span<T> array, int arrayIndex) const {
        Failures::CheckRangeArguments(static_cast<int>(array.size()), arrayIndex, _count);
        std::copy(begin(), end(), array.begin() + arrayIndex);
    }
    std::vector<T> ToArray() const { return std::vector<T>(begin(), end()); }

    Enumerator GetEnumerator() const { return Enumerator(*this); }
    auto begin() const { return IndexIterator<Deque, T>(*this); }
    auto end() const { return IndexIterator<Deque, T>(); }
    size_t size() const { return static_cast<size_t>(_count); }

private:
    // Takes indexes up to one lap before the front or after it.
    int DequeIndexToBufferIndex(int index) const {
        const int64_t position = int64_t{_offset} + index;
        if (position < 0) return static_cast<int>(position + Capacity());
        return static_cast<int>(position >= Capacity() ? position - Capacity() : position);
    }
    T& Slot(int index) { return _buffer[DequeIndexToBufferIndex(index)]; }
    const T& Slot(int index) const { return _buffer[DequeIndexToBufferIndex(index)]; }

    void ThrowDequeIfEmpty() const {
        if (_count == 0) Failures::EmptyDeque();
    }
    void CheckExistingIndexArgument(int index) const {
        if (index < 0 || index >= _count) Failures::InvalidIndex("Invalid existing index ", _count, index);
    }
    void CheckNewIndexArgument(int index) const {
        if (index < 0 || index > _count) Failures::InvalidIndex("Invalid new index ", _count, index);
    }
    void CheckRemovedCount(int count) const {
        if (count >= 0 && count <= _count) return;
        ThrowDequeIfEmpty();
        Failures::OutOfRange("count", "Argument must be less than deque count.");
    }

    void EnsureCapacity(int min) {
        if (min <= Capacity()) return;
        const int doubled = static_cast<int>(std::min<int64_t>(int64_t{Capacity()} * 2, MaximumCapacity));
        SetCapacity(std::max(doubled, min));
    }

    // Opens `count` positions at `index` by moving the nearer end outwards.
    void DoExpandSpaceIn(int index, int count) {
        if (index == 0 || index < _count / 2) {
            for (int i = 0; i < index; ++i) Slot(i - count) = std::move(Slot(i));
            _offset = DequeIndexToBufferIndex(-count);
        } else {
            for (int i = _count - 1; i >= index; --i) Slot(i + count) = std::move(Slot(i));
        }
        _count += count;
        ++_version;
    }

    void DoRemoveRange(int index, int count) {
        if (index == 0 || index + count / 2 < _count / 2) {
            for (int i = index - 1; i >= 0; --i) Slot(i + count) = std::move(Slot(i));
            Release(0, count);
            _offset = DequeIndexToBufferIndex(count);
        } else {
            for (int i = index; i < _count - count; ++i) Slot(i) = std::move(Slot(i + count));
            Release(_count - count, count);
        }
        _count -= count;
        ++_version;
    }

    // Plain records are left in vacated slots; anything that holds on to something lets go of it.
    void Release(int index, int count) {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (int i = index; i < index + count; ++i) Slot(i) = T{};
        }
    }

    int BinarySearch(int index, int length, const T& target, const auto& comparer, bool last) const {
        int found = -1;
        int low = index;
        int high = index + length - 1;
        while (low <= high) {
            const int middle = low + ((high - low) >> 1);
            const int order = comparer.Compare(PeekItem(middle), target);
            if (order == 0) found = middle;
            if (order < 0 || (order == 0 && last)) {
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        return found >= 0 ? found : ~low;
    }

    std::vector<T> _buffer;
    int _offset = 0;  // the front element's slot
    uint32_t _version = 0;
    int _count = 0;
};

}
