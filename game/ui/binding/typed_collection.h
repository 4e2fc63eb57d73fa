// Values filed under a type and a key. The type is the one the caller names, so one key can carry a value of each.
#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/base/errors.h"

namespace GameCore::UserInterfaceFramework {

template <class TBaseImpl>
class TypedCollection {
public:
    template <class TValue>
    void Add(std::uint32_t key, std::shared_ptr<TValue> value) {
        if (Find<TValue>(key)) throw Engine::ArgumentError("An item with the same key has already been added.", "key");
        ShelfOf(typeid(TValue)).push_back({key, std::move(value)});
    }

    template <class TValue>
    void Replace(std::uint32_t key, std::shared_ptr<TValue> value) {
        if (Entry* entry = Find<TValue>(key))
            entry->Value = std::move(value);
        else
            Add(key, std::move(value));
    }

    template <class TValue>
    bool Remove(std::uint32_t key) {
        return std::erase_if(ShelfOf(typeid(TValue)), [key](const Entry& entry) { return entry.Key == key; }) > 0;
    }

    template <class TValue>
    bool TryGetValue(std::uint32_t key, std::shared_ptr<TValue>& result) {
        const Entry* entry = Find<TValue>(key);
        result = entry ? std::dynamic_pointer_cast<TValue>(entry->Value) : nullptr;
        return entry != nullptr;
    }

    // The shelves keep their room for the next use.
    void Clear() {
        for (auto& [type, shelf] : _dataBindByType) shelf.clear();
    }

    // Type by type in the order first named, each in the order added.
    std::vector<std::shared_ptr<TBaseImpl>> Values() const {
        std::vector<std::shared_ptr<TBaseImpl>> values;
        for (const auto& [type, shelf] : _dataBindByType) {
            for (const Entry& entry : shelf) values.push_back(entry.Value);
        }
        return values;
    }

private:
    struct Entry {
        std::uint32_t Key;
        std::shared_ptr<TBaseImpl> Value;
    };
    using Shelf = std::vector<Entry>;

    Shelf& ShelfOf(std::type_index type) {
        for (auto& [filed, shelf] : _dataBindByType) {
            if (filed == type) return shelf;
        }
        return _dataBindByType.emplace_back(type, Shelf()).second;
    }

    template <class TValue>
    Entry* Find(std::uint32_t key) {
        for (Entry& entry : ShelfOf(typeid(TValue))) {
            if (entry.Key == key) return &entry;
        }
        return nullptr;
    }

    std::vector<std::pair<std::type_index, Shelf>> _dataBindByType;
};

}  // namespace GameCore::UserInterfaceFramework
