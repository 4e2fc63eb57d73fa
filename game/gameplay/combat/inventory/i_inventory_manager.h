// The item bags of a match, kept the same on every client. A bag's id is the network id of the entity that it belongs
// to.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/settings/data/item_id.h"

namespace GameCore::InventorySystem {

class ItemBag;

template <class TEntity>
class IInventoryManager {
public:
    using ItemId = DatabaseSystem::PlayerConfiguration::ItemId;

    virtual ~IInventoryManager() = default;

    virtual bool HasBag(uint16_t bagId) const = 0;

    // One slot for each constraint, which is usually the wildcard of a category.
    virtual void AddBag(uint16_t bagId, const std::vector<ItemId>& slotsConstraints) = 0;
    virtual void RemoveBag(uint16_t bagId) = 0;
    virtual bool TryGetBag(uint16_t bagId, std::shared_ptr<ItemBag>& bag) const = 0;

    // Give the entity its bag as a component, and take it away.
    virtual bool TryLinkBag(TEntity& entity) = 0;
    virtual bool TryUnlinkBag(TEntity& entity) = 0;

    // These answer false, and send nothing, when the slots do not allow the change.
    virtual bool RequestItem(TEntity& entity, uint8_t slotKey, ItemId itemId, uint16_t count) = 0;
    virtual bool RemoveItem(TEntity& entity, uint8_t slotKey, uint16_t count) = 0;
    virtual bool MoveItem(TEntity& entityWithBagSource, uint8_t sourceSlotKey, uint8_t targetSlotKey,
                          uint16_t count) = 0;
    virtual bool MoveItem(TEntity& entityWithBagSource, uint8_t sourceSlotKey, TEntity& entityWithBagTarget,
                          uint8_t targetSlotKey, uint16_t count) = 0;
};

}
