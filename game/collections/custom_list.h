// A growable list whose elements can be changed in place, and whose handles and walks know when it has changed.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <span>
#include <vector>

#include "game/collections/comparers.h"
#include "game/collections/index_iterator.h"

namespace Utility::Collections {

// A handle on one element of a collection.
template <class T>
class IRef {
public:
    virtual ~IRef() = default;
    virtual T Value() const = 0;
    virtual void SetValue(T value) = 0;
    virtual bool IsValid() const = 0;
};

// Elements sit in a vector, and a version number counts the changes made through the list's own
// methods. Insertions pass through MakeRoom, which checks the index, grows the storage and raises
// the version before the vector is touched. The searches take a predicate and end in FindIndex or
// FindLastIndex, and the range methods share CheckRange, where an index equal to Count is allowed
// with a count of zero.
template <class T>
class CustomList {
public:
    using Enumerator = IndexEnumerator<CustomList, T>;

    static constexpr int DefaultCapacity = 4;
    static constexpr int MaxArrayLength = 0x7FEFFFFF;

    // Valid until the list next changes; writing through it is such a change.
    class Ref final : public IRef<T> {
    public:
        // Keeps a plain pointer, so the list must outlive the handle.
        Ref(CustomList& list, int idx) : _list(&list), _idx(idx), _version(list._version) { list.ThrowIfUnbound(idx); }

        T Value() const override {
            CheckVersionAndThrow();
            return (*_list)[_idx];
        }
        void SetValue(T value) override {
            CheckVersionAndThrow();
            // Set raises the list's version, so one handle serves for one write: taken at version
            // 5, it writes, the list goes to 6, and its next read or write fails.
            _list->Set(_idx, std::move(value));
        }
        bool IsValid() const override { return _version == _list->_version; }

    private:
        void CheckVersionAndThrow() const {
            if (!IsValid()) Failures::ChangedVersion();
        }

        CustomList* _list;
        int _idx;
        uint32_t _version;
    };

    CustomList() = default;
    explicit CustomList(int capacity) { _items.reserve(std::max(capacity, 0)); }
    explicit CustomList(std::span<const T> collection) : _items(collection.begin(), collection.end()) {}
    CustomList(std::initializer_list<T> items) : _items(items) {}

    int Count() const { return static_cast<int>(_items.size()); }
    int Capacity() const { return static_cast<int>(_items.capacity()); }
    uint32_t Version() const { return _version; }

    void SetCapacity(int value) {
        // A negative request counts as zero, which a list with elements then refuses as too small.
        value = std::max(value, 0);
        if (value < Count()) Failures::OutOfRange("value");
        if (value == Capacity()) return;
        // Moves the elements into a new vector because `reserve` on the old one never shrinks it.
        // Indexes and values stay the same, so the version does too, but references from GetByRef
        // are lost.
        std::vector<T> items;
        items.reserve(value);
        std::move(_items.begin(), _items.end(), std::back_inserter(items));
        _items = std::move(items);
    }

    void TrimExcess() {
        // Trims only when at least about a tenth is unused: with a capacity of 16 the limit is 14,
        // so 13 elements are trimmed and 14 are not.
        if (Count() < static_cast<int>(Capacity() * 0.9)) SetCapacity(Count());
    }

    void ThrowIfUnbound(int index) const {
        if (index < 0 || index >= Count()) Failures::IndexOutOfRange();
    }

    const T& operator[](int index) const {
        ThrowIfUnbound(index);
        return _items[index];
    }
    void Set(int index, T value) {
        GetByRef(index) = std::move(value);
        ++_version;
    }
    // The element's own slot, to be used at once. Writing through it disturbs no walk and no handle.
    T& GetByRef(int idx) {
        ThrowIfUnbound(idx);
        return _items[idx];
    }
    Ref GetRef(int idx) { return Ref(*this, idx); }

    // The item is taken by value, so an element of this same list can be passed even if adding it
    // reallocates the storage.
    void Add(T item) { Insert(Count(), std::move(item)); }

    void Insert(int index, T item) {
        MakeRoom(index, 1);
        _items.insert(_items.begin() + index, std::move(item));
    }

    void AddRange(const auto& collection) { InsertRange(Count(), collection); }

    void InsertRange(int index, const auto& collection) {
        // Copied first, because the collection may be this very list.
        const std::vector<T> items(std::begin(collection), std::end(collection));
        // Runs even for an empty collection, so the index is still checked and the version still
        // goes up.
        MakeRoom(index, static_cast<int>(items.size()));
        _items.insert(_items.begin() + index, items.begin(), items.end());
    }

    void RemoveAt(int index) {
        // Makes a bad index fail as an index; RemoveRange alone would report the count when index
        // equals Count.
        ThrowIfUnbound(index);
        RemoveRange(index, 1);
    }

    bool Remove(const T& item) {
        const int index = IndexOf(item);
        if (index >= 0) RemoveAt(index);
        return index >= 0;
    }

    int RemoveAll(auto match) {
        const int removed = static_cast<int>(std::erase_if(_items, match));
        // A call that matches nothing leaves walks and handles valid.
        if (removed > 0) ++_version;
        return removed;
    }

    void RemoveRange(int index, int count) {
        // Returns before the range check, so with a count below one even a bad index is accepted.
        if (count < 1) return;
        CheckRange(index, count);
        _items.erase(_items.begin() + index, _items.begin() + index + count);
        ++_version;
    }

    void Clear() {
        _items.clear();
        // Goes up even if the list was already empty. The capacity stays.
        ++_version;
    }

    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    int IndexOf(const T& item, int index = 0) const { return FindIndex(index, EqualTo(item)); }
    int IndexOf(const T& item, int index, int count) const { return FindIndex(index, count, EqualTo(item)); }
    int LastIndexOf(const T& item) const { return FindLastIndex(EqualTo(item)); }
    int LastIndexOf(const T& item, int index) const { return FindLastIndex(index, EqualTo(item)); }
    int LastIndexOf(const T& item, int index, int count) const { return FindLastIndex(index, count, EqualTo(item)); }

    int FindIndex(auto match) const { return FindIndex(0, match); }
    // With `startIndex` equal to Count the range is empty and the result is -1; beyond that the
    // index check fails before the negative count matters.
    int FindIndex(int startIndex, auto match) const { return FindIndex(startIndex, Count() - startIndex, match); }
    int FindIndex(int startIndex, int count, auto match) const {
        CheckRange(startIndex, count);
        for (int i = startIndex; i < startIndex + count; ++i) {
            // The checked accessor is used because `match` is outside code: if it shrinks the
            // list, the next access fails instead of reading past the end.
            if (match((*this)[i])) return i;
        }
        return -1;
    }

    // These scan backwards from `startIndex`.
    int FindLastIndex(auto match) const { return FindLastIndex(Count() - 1, match); }
    int FindLastIndex(int startIndex, auto match) const { return FindLastIndex(startIndex, startIndex + 1, match); }
    int FindLastIndex(int startIndex, int count, auto match) const {
        // An empty list gives -1 whatever the other arguments are, before any range check.
        if (_items.empty()) return -1;
        // Turns the backward range into a forward one for the check: start 4 and count 3 cover
        // indexes 2 to 4, visited as 4, 3, 2.
        CheckRange(startIndex - count + 1, count);
        for (int i = startIndex; i > startIndex - count; --i) {
            if (match((*this)[i])) return i;
        }
        return -1;
    }

    // Without a match this returns a default value, which looks the same as a stored default;
    // Exists or FindIndex tells them apart.
    T Find(auto match) const { return ItemOrDefault(FindIndex(match)); }
    T FindLast(auto match) const { return ItemOrDefault(FindLastIndex(match)); }
    bool Exists(auto match) const { return FindIndex(match) >= 0; }
    bool TrueForAll(auto match) const { return std::all_of(begin(), end(), match); }

    CustomList FindAll(auto match) const {
        CustomList found;
        for (const T& item : *this) {
            if (match(item)) found.Add(item);
        }
        return found;
    }

    // In a sorted range: an element equal to the item, else the complement of where it would go.
    template <ComparerOf<T> TComparer = ComparerDefault<T>>
    int BinarySearch(int index, int count, const T& item, const TComparer& comparer = {}) const {
        CheckRange(index, count);
        const auto last = _items.begin() + index + count;
        // The range must already be sorted by this same comparer. Among equal elements this finds
        // the first.
        const auto place = std::lower_bound(_items.begin() + index, last, item, Before(comparer));
        const int position = static_cast<int>(place - _items.begin());
        // Positions count from the start of the list, not of the range. In 10, 20, 30 a search for
        // 25 stops at 2 and returns -3, and ~-3 gives 2 back. The complement is negative even for
        // position 0, so a miss cannot pass for a hit.
        return place != last && comparer.Compare(*place, item) == 0 ? position : ~position;
    }
    template <ComparerOf<T> TComparer = ComparerDefault<T>>
    int BinarySearch(const T& item, const TComparer& comparer = {}) const {
        return BinarySearch(0, Count(), item, comparer);
    }

    // Stops quietly once the action has changed the list.
    void ForEach(auto action) const {
        const uint32_t version = _version;
        // The action gets a copy, because changing the list may move or destroy the element it was
        // called with.
        for (int i = 0; i < Count() && version == _version; ++i) action(T(_items[i]));
    }

    template <class TOutput>
    CustomList<TOutput> ConvertAll(auto converter) const {
        CustomList<TOutput> converted(Count());
        for (const T& item : *this) converted.Add(converter(item));
        return converted;
    }

    CustomList GetRange(int index, int count) const { return CustomList(Range(index, count)); }
    std::vector<T> ToArray() const { return _items; }
    // The list itself, not a copy: later changes show through it.
    const CustomList& AsReadOnly() const { return *this; }

    void CopyTo(std::span<T> array, int arrayIndex) const { CopyTo(0, array, arrayIndex, Count()); }
    void CopyTo(int index, std::span<T> array, int arrayIndex, int count) const {
        // The source range is checked first and then the destination, so nothing is copied if
        // either is bad.
        const std::span<const T> range = Range(index, count);
        Failures::CheckRangeArguments(static_cast<int>(array.size()), arrayIndex, count);
        std::copy(range.begin(), range.end(), array.begin() + arrayIndex);
    }

    void Reverse() { Reverse(0, Count()); }
    void Reverse(int index, int count) {
        CheckRange(index, count);
        std::reverse(_items.begin() + index, _items.begin() + index + count);
        ++_version;
    }

    template <ComparerOf<T> TComparer = ComparerDefault<T>>
    void Sort(int index, int count, const TComparer& comparer = {}) {
        CheckRange(index, count);
        // Stable: elements that compare equal keep their order.
        std::stable_sort(_items.begin() + index, _items.begin() + index + count, Before(comparer));
        ++_version;
    }
    // The ComparerOf constraint keeps a plain callback, which has no Compare, out of this overload
    // and sends it to the form below.
    template <ComparerOf<T> TComparer = ComparerDefault<T>>
    void Sort(const TComparer& comparer = {}) {
        Sort(0, Count(), comparer);
    }
    // By a callback that gives a negative number, zero or a positive one. This form disturbs no walk.
    template <std::invocable<const T&, const T&> TComparison>
    void Sort(TComparison comparison) {
        // A Ref taken earlier stays valid and afterwards reads whichever element was sorted into
        // its index.
        std::stable_sort(_items.begin(), _items.end(), [&](const T& x, const T& y) { return comparison(x, y) < 0; });
    }

    Enumerator GetEnumerator() const { return Enumerator(*this); }
    auto begin() const { return IndexIterator<CustomList, T>(*this); }
    auto end() const { return IndexIterator<CustomList, T>(); }
    size_t size() const { return _items.size(); }

private:
    static auto EqualTo(const T& item) {
        // Holds the item by reference, so the predicate must not outlive the call it was made for.
        return [&item](const T& element) { return DefaultEqualityComparer<T>{}.Equals(element, item); };
    }
    static auto Before(const auto& comparer) {
        return [&comparer](const T& x, const T& y) { return comparer.Compare(x, y) < 0; };
    }

    T ItemOrDefault(int index) const { return index < 0 ? T{} : _items[index]; }

    void CheckRange(int index, int count) const {
        if (index < 0 || index > Count()) Failures::OutOfRange("index");
        // Subtracting avoids overflow: with index 2 and count 2147483647 the sum would not fit in
        // an int. The index is already known to be in range here.
        if (count < 0 || count > Count() - index) Failures::OutOfRange("count");
    }
    std::span<const T> Range(int index, int count) const {
        CheckRange(index, count);
        return std::span(_items).subspan(index, count);
    }

    void MakeRoom(int index, int count) {
        // Count itself is a valid place, meaning the end.
        if (index < 0 || index > Count()) Failures::IndexOutOfRange();
        EnsureCapacity(Count() + count);
        ++_version;
    }

    void EnsureCapacity(int min) {
        if (min <= Capacity()) return;
        // Doubled in 64 bits so that a large capacity cannot overflow before it is capped.
        // Capacities go 0, 4, 8, 16, unless more is needed: adding 20 items to a full list of 8
        // asks for 28, not 16.
        const int64_t doubled = Capacity() == 0 ? DefaultCapacity : int64_t{Capacity()} * 2;
        SetCapacity(std::max(static_cast<int>(std::min<int64_t>(doubled, MaxArrayLength)), min));
    }

    std::vector<T> _items;
    // Raised by additions, removals, Set, Clear, Reverse and sorting with a comparer, but not by
    // capacity changes or writes through GetByRef.
    uint32_t _version = 0;
};

}
