// A dictionary in insertion order that reports its changes, by the rules of ReactiveCollection. Keys are searched one
// by one: it is meant for what a screen shows.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/base/errors.h"
#include "platform/rx/subject.h"

namespace Rx {

// Keeps key and value pairs in a vector and publishes additions, replacements, removals and
// clearing through separate subjects. Add appends and Set overwrites in place, so replacing a
// value does not move its entry. Lookups compare keys with ==, so K needs neither a hash nor an
// order, and the check in Add keeps keys unique. Events are published after the change and hold
// their own values, so a subscriber may change the dictionary in turn.
template <class K, class V>
struct DictionaryAddEvent {
    K Key;
    V Value;
    bool operator==(const DictionaryAddEvent&) const = default;
};

template <class K, class V>
struct DictionaryRemoveEvent {
    K Key;
    V Value;
    bool operator==(const DictionaryRemoveEvent&) const = default;
};

template <class K, class V>
struct DictionaryReplaceEvent {
    K Key;
    V OldValue;
    V NewValue;
    bool operator==(const DictionaryReplaceEvent&) const = default;
};

template <class K, class V>
class ReactiveDictionary : public Engine::Tracked {
public:
    using Entry = std::pair<K, V>;

    int Count() const { return static_cast<int>(_entries.size()); }
    const std::vector<Entry>& Entries() const { return _entries; }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }

    // Null when absent; valid until the next change.
    const V* Find(const K& key) const {
        const auto found = std::ranges::find(_entries, key, &Entry::first);
        // When V is itself a pointer, a stored null still gives a non-null result: null here means
        // only that the key is absent.
        return found == end() ? nullptr : &found->second;
    }

    // Unlike std::map, a missing key throws and adds nothing.
    const V& operator[](const K& key) const {
        if (const V* value = Find(key)) return *value;
        throw Engine::KeyNotFoundError("The given key was not present in the dictionary.");
    }

    void Add(K key, V value) {
        // A duplicate throws before anything is stored or published.
        if (ContainsKey(key)) throw Engine::ArgumentError("An item with the same key has already been added.", "key");
        _entries.emplace_back(key, value);
        _added.OnNext({std::move(key), std::move(value)});
    }

    // Replaces, or adds when the key is new.
    void Set(K key, V value) {
        const auto found = std::ranges::find(_entries, key, &Entry::first);
        // A new key goes through Add, so subscribers hear of an addition and not of a replacement.
        if (found == end()) return Add(std::move(key), std::move(value));
        // With (a, 1), (b, 2) stored, Set(a, 5) leaves (a, 5), (b, 2) and reports 1 as the old
        // value and 5 as the new.
        V old = std::exchange(found->second, value);
        _replaced.OnNext({std::move(key), std::move(old), std::move(value)});
    }

    bool Remove(const K& key) {
        const auto found = std::ranges::find(_entries, key, &Entry::first);
        if (found == end()) return false;
        // The pair is moved out first, because erase invalidates `found`. `key` may refer to the
        // key inside this very entry, so it must not be read from here on.
        const DictionaryRemoveEvent<K, V> removed{std::move(found->first), std::move(found->second)};
        _entries.erase(found);
        _removed.OnNext(removed);
        return true;
    }

    // The values live until the subscribers have run.
    void Clear() {
        const std::vector<Entry> cleared = std::exchange(_entries, {});
        _reset.OnNext();
    }

    Observable<DictionaryAddEvent<K, V>> ObserveAdd() const { return _added; }
    Observable<DictionaryRemoveEvent<K, V>> ObserveRemove() const { return _removed; }
    Observable<DictionaryReplaceEvent<K, V>> ObserveReplace() const { return _replaced; }
    Observable<Unit> ObserveReset() const { return _reset; }

    // Completes the subscribers and keeps the entries.
    void Dispose() {
        // Entries can still be added, set and removed afterwards, but without any notice.
        _reset.Dispose();
        _added.Dispose();
        _removed.Dispose();
        _replaced.Dispose();
    }

private:
    std::vector<Entry> _entries;
    Subject<DictionaryAddEvent<K, V>> _added;
    Subject<DictionaryRemoveEvent<K, V>> _removed;
    Subject<DictionaryReplaceEvent<K, V>> _replaced;
    Subject<> _reset;
};

}  // namespace Rx
