// A list that reports its changes. Each event follows its change; Clear reports even when the list was empty, and a
// replacement even when the value is equal.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/base/errors.h"
#include "platform/rx/subject.h"

namespace Rx {

// Keeps an ordered list and publishes a typed event for each kind of change. A mutator that takes
// an index checks it first, then changes the vector, then publishes through the subject for that
// change, so subscribers run inside the call and already see the new list. Events carry their own
// copies of the values and stay valid if a subscriber changes the list again. Reading gives const
// access only, which leaves the mutators as the one way to change the list.
template <class T>
struct CollectionAddEvent {
    int Index;
    T Value;
    bool operator==(const CollectionAddEvent&) const = default;
};

template <class T>
struct CollectionRemoveEvent {
    int Index;
    T Value;
    bool operator==(const CollectionRemoveEvent&) const = default;
};

template <class T>
struct CollectionReplaceEvent {
    int Index;
    T OldValue;
    T NewValue;
    bool operator==(const CollectionReplaceEvent&) const = default;
};

// NewIndex counts in the list after the item has been taken out, which is also where the item ends
// up.
template <class T>
struct CollectionMoveEvent {
    int OldIndex;
    int NewIndex;
    T Value;
    bool operator==(const CollectionMoveEvent&) const = default;
};

template <class T>
class ReactiveCollection : public Engine::Tracked {
public:
    ReactiveCollection() = default;
    explicit ReactiveCollection(std::vector<T> items) : _items(std::move(items)) {}

    int Count() const { return static_cast<int>(_items.size()); }
    const T& operator[](int index) const { return _items[Checked(index, Count())]; }
    const std::vector<T>& Items() const { return _items; }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

    // -1 when absent.
    int IndexOf(const T& value) const {
        const auto found = std::find(begin(), end(), value);
        return found == end() ? -1 : static_cast<int>(found - begin());
    }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }

    void Add(T value) { Insert(Count(), std::move(value)); }

    void Insert(int index, T value) {
        // An index equal to Count() is allowed and appends, hence the limit of Count() + 1.
        _items.insert(begin() + Checked(index, Count() + 1), value);
        _added.OnNext({index, std::move(value)});
    }

    void Set(int index, T value) {
        T old = std::exchange(_items[Checked(index, Count())], value);
        _replaced.OnNext({index, std::move(old), std::move(value)});
    }

    void Move(int oldIndex, int newIndex) {
        // Checked before Take, so that a bad newIndex throws with the list still whole. The limit
        // is the count before removal: in [a, b, c], Move(0, 2) first leaves [b, c], where index 2
        // is the end, and then gives [b, c, a].
        Checked(newIndex, Count());
        T value = Take(oldIndex);
        _items.insert(begin() + newIndex, value);
        _moved.OnNext({oldIndex, newIndex, std::move(value)});
    }

    // Take runs while the event is being built, so the item has left the list before anyone hears
    // of it.
    void RemoveAt(int index) { _removed.OnNext({index, Take(index)}); }

    // Removes the first equal item only; when there is none, nothing is published.
    bool Remove(const T& value) {
        const int index = IndexOf(value);
        if (index >= 0) RemoveAt(index);
        return index >= 0;
    }

    // The items live until the subscribers have run.
    void Clear() {
        const std::vector<T> cleared = std::exchange(_items, {});
        _reset.OnNext();
    }

    Observable<CollectionAddEvent<T>> ObserveAdd() const { return _added; }
    Observable<CollectionRemoveEvent<T>> ObserveRemove() const { return _removed; }
    Observable<CollectionReplaceEvent<T>> ObserveReplace() const { return _replaced; }
    Observable<CollectionMoveEvent<T>> ObserveMove() const { return _moved; }
    Observable<Unit> ObserveReset() const { return _reset; }

    // Completes the subscribers and keeps the items.
    void Dispose() {
        // The list can still be changed after this, but nobody hears of it, since the streams have
        // ended.
        _reset.Dispose();
        _added.Dispose();
        _moved.Dispose();
        _removed.Dispose();
        _replaced.Dispose();
    }

private:
    // The vector's own indexing does not check, so indices from callers pass through here.
    // Returning the index lets the check sit inside an expression.
    static int Checked(int index, int limit) {
        if (index < 0 || index >= limit) throw Engine::ArgumentOutOfRangeError("Index was out of range", "index");
        return index;
    }

    T Take(int index) {
        T value = std::move(_items[Checked(index, Count())]);
        _items.erase(begin() + index);
        return value;
    }

    std::vector<T> _items;
    Subject<CollectionAddEvent<T>> _added;
    Subject<CollectionRemoveEvent<T>> _removed;
    Subject<CollectionReplaceEvent<T>> _replaced;
    Subject<CollectionMoveEvent<T>> _moved;
    Subject<> _reset;
};

}  // namespace Rx
