// The bookkeeping records of an entity registry.
#pragma once

#include <string>

#include "game/ecs/entities/registry/i_entity_registry.h"
#include "platform/base/format.h"

namespace GameCore::Entities::Network::Factories::Registry {

// Values are bits, so the two marks can be combined in either order: 1 | 2 = 3, which is Both.
enum class RemoveFlags : int32_t { None = 0, Locally = 1, Remote = 2, Both = 3 };

struct RegistryRecord {
    GameCore::Network::UserId UserId;
    uint16_t ProductId = 0;
    int Index = 0;  // The product's place in its owner's list, so that taking it out needs no search.
    OwnershipType OwnType = OwnershipType::Takeover;

    // Index counts too, so a record whose place in the list has moved no longer equals its earlier
    // copy.
    bool operator==(const RegistryRecord&) const = default;

    // Mixes the same four fields that equality compares, so equal records hash alike. The
    // arithmetic is unsigned because it overflows, which would be undefined for signed numbers.
    int32_t GetHashCode() const {
        auto hash = static_cast<uint32_t>(UserId.GetHashCode());
        hash = (hash * 397) ^ ProductId;
        hash = (hash * 397) ^ static_cast<uint32_t>(Index);
        return static_cast<int32_t>((hash * 397) ^ static_cast<uint32_t>(OwnType));
    }

    std::string ToString() const {
        return Engine::Format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}", "UserId", UserId, "ProductId", ProductId,
                              "Index", Index, "OwnType", OwnType);
    }
};

template <class TProduct>
struct ProductWithId {
    uint16_t ProductId = 0;
    TProduct* Product = nullptr;

    // Compares the product's address, not its contents.
    bool operator==(const ProductWithId&) const = default;
};

}
