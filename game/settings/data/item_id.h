// Names an item: the category key selects a catalog and the item key an entry of it. An identifier with a zero
// part is a wildcard, standing for a whole category or for every item.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace GameCore::DatabaseSystem::PlayerConfiguration {

class ItemId {
public:
    static const ItemId Wildcard;

    constexpr ItemId() = default;
    constexpr explicit ItemId(uint16_t raw) : _raw(raw) {}
    constexpr ItemId(uint8_t categoryKey, uint8_t itemKey) : _raw(static_cast<uint16_t>(categoryKey | itemKey << 8)) {}

    // The form that travels in room events.
    constexpr uint16_t Raw() const { return _raw; }
    constexpr uint8_t CategoryKey() const { return static_cast<uint8_t>(_raw); }
    constexpr uint8_t Key() const { return static_cast<uint8_t>(_raw >> 8); }
    constexpr bool IsWildcard() const { return Key() == 0 || CategoryKey() == 0; }

    constexpr bool IsIncluded(ItemId wildcard) const {
        if (wildcard.CategoryKey() == 0) return true;
        return CategoryKey() == wildcard.CategoryKey() && (wildcard.Key() == 0 || Key() == wildcard.Key());
    }

    constexpr bool operator==(const ItemId&) const = default;
    constexpr bool Equals(ItemId other) const { return *this == other; }
    constexpr int32_t GetHashCode() const { return _raw; }

    std::string ToString() const {
        return std::to_string(CategoryKey()) + ":" + std::to_string(Key()) + "(" + std::to_string(_raw) + ")";
    }

private:
    uint16_t _raw = 0;
};

inline constexpr ItemId ItemId::Wildcard{};

}

template <>
struct std::hash<GameCore::DatabaseSystem::PlayerConfiguration::ItemId> {
    size_t operator()(GameCore::DatabaseSystem::PlayerConfiguration::ItemId id) const { return id.Raw(); }
};
