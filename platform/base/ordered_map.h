/*
 * Keeps pairs in a vector and compares keys from the front, with the const Find behind each lookup
 * but Remove's own search. Pointers, references and iterators into the map hold only until an
 * entry is added or removed, since either may move the others.
 */
#pragma once

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/base/errors.h"

namespace Engine {

// A small map that walks in the order of insertion. Lookups are linear, and a change moves the entries.
template <class Key, class Value>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;

    OrderedMap() = default;
    // The keys must differ: they are not compared here as in Add, and a lookup would reach only
    // the first of two equal ones.
    OrderedMap(std::initializer_list<value_type> entries) : _entries(entries) {}

    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }
    // Order counts: the same entries inserted in another order compare unequal.
    bool operator==(const OrderedMap&) const = default;

    // Null when absent.
    template <class K = Key>
    const Value* Find(const K& key) const {
        for (const value_type& entry : _entries) {
            if (entry.first == key) return &entry.second;
        }
        return nullptr;
    }
    template <class K = Key>
    Value* Find(const K& key) {
        // Casting the const away is allowed because this overload is chosen only for a map that is
        // not const.
        return const_cast<Value*>(std::as_const(*this).Find(key));
    }

    template <class K = Key>
    bool Contains(const K& key) const {
        return Find(key) != nullptr;
    }

    const Value& At(const Key& key) const {
        if (const Value* value = Find(key)) return *value;
        throw KeyNotFoundError();
    }
    Value& At(const Key& key) { return const_cast<Value&>(std::as_const(*this).At(key)); }

    // An absent key is added with an empty value, so a mere look belongs to Find or At.
    Value& operator[](const Key& key) {
        if (Value* value = Find(key)) return *value;
        return _entries.emplace_back(key, Value{}).second;
    }

    Value& Add(Key key, Value value) {
        if (Contains(key)) throw ArgumentError("An item with the same key has already been added.");
        return _entries.emplace_back(std::move(key), std::move(value)).second;
    }

    bool Remove(const Key& key) {
        const auto entry = std::find_if(begin(), end(), [&](const value_type& other) { return other.first == key; });
        if (entry == end()) return false;
        // Later entries move down by one, which keeps the order of insertion.
        _entries.erase(entry);
        return true;
    }

private:
    std::vector<value_type> _entries;
};

}
