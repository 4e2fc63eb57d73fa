// The base of every keyed table of design data. One asset of each concrete type lies in content/tables, holds its
// entries under `data`, and is never written at run time. The resources data context hands them out by type.
#pragma once

#include <vector>

#include "platform/assets/asset.h"
#include "platform/base/ordered_map.h"

namespace GameCore::ResourcesSystem {

class IResourceData {
public:
    virtual ~IResourceData() = default;
    virtual int Count() const = 0;
};

// Walks in the order of the file: `for (const auto& [key, value] : table)`.
template <class TKey, class TValue>
class ResourcesDataBase : public Engine::Asset, public IResourceData {
public:
    STORED_FIELDS(_data)

    int Count() const final { return static_cast<int>(_data.size()); }
    bool ContainsKey(const TKey& key) const { return _data.Contains(key); }
    // Null when absent; an entry lives as long as the table.
    const TValue* Find(const TKey& key) const { return _data.Find(key); }
    // A missing key is a key-not-found error.
    const TValue& operator[](const TKey& key) const { return _data.At(key); }

    bool TryGetValue(const TKey& key, TValue& value) const {
        const TValue* found = Find(key);
        value = found ? *found : TValue{};
        return found != nullptr;
    }

    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        for (const auto& entry : _data) keys.push_back(entry.first);
        return keys;
    }

    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        for (const auto& entry : _data) values.push_back(entry.second);
        return values;
    }

    auto begin() const { return _data.begin(); }
    auto end() const { return _data.end(); }

protected:
    ResourcesDataBase() = default;

private:
    Engine::OrderedMap<TKey, TValue> _data;
};

}
