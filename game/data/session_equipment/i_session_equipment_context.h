// What each participant of a session, player or bot, has equipped.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "game/data/items/model/i_item.h"
#include "game/network/core/user_id.h"
#include "platform/base/event.h"

namespace GameCore::DataContexts::SessionEquipment {

class ISessionEquipmentContext {
public:
    using UserId = Network::UserId;
    using ItemPtr = std::shared_ptr<Items::Interfaces::IItemBase>;
    using ItemFilter = std::function<bool(const Items::Interfaces::IItemBase&)>;

    virtual ~ISessionEquipmentContext() = default;

    // That participant's equipment has arrived or changed.
    Engine::Event<UserId> EquipmentChanged;
    Engine::Event<> EquipmentPlayersFailed;
    Engine::Event<> EquipmentBotsFailed;

    virtual void EquipmentRequest(const std::vector<UserId>& usersIds) = 0;
    virtual bool HasEquipment(UserId userId) const = 0;

    // Appends all the participant's items and returns their number. This form does not apply its filter.
    virtual int GetItems(UserId userId, const ItemFilter& filter, std::vector<ItemPtr>& resultBuffer) const = 0;

    // Appends the items that are a T and pass the filter, and returns their number.
    template <class T, std::predicate<const T&> Filter>
    int GetItems(UserId userId, Filter filter, std::vector<std::shared_ptr<T>>& resultBuffer) const {
        const size_t before = resultBuffer.size();
        for (const ItemPtr& each : ItemsOf(userId)) {
            const auto typed = std::dynamic_pointer_cast<T>(each);
            if (typed && filter(*typed)) resultBuffer.push_back(typed);
        }
        return static_cast<int>(resultBuffer.size() - before);
    }

    template <class T, std::predicate<const T&> Filter>
    bool TryGetFirstItem(UserId userId, Filter filter, std::shared_ptr<T>& item) const {
        std::vector<std::shared_ptr<T>> passed;
        item = GetItems<T>(userId, filter, passed) > 0 ? passed.front() : nullptr;
        return item != nullptr;
    }

    // Finds only an item that sits in an inventory slot.
    template <class T>
    bool TryGetFirstItem(UserId userId, uint8_t category, std::shared_ptr<T>& item) const {
        item = nullptr;
        for (const ItemPtr& each : ItemsOf(userId)) {
            if (each->ItemId().CategoryKey() != category || each->InventorySlot() == 0) continue;
            if ((item = std::dynamic_pointer_cast<T>(each))) return true;
        }
        return false;
    }

private:
    std::vector<ItemPtr> ItemsOf(UserId userId) const {
        std::vector<ItemPtr> items;
        GetItems(userId, ItemFilter(), items);
        return items;
    }
};

}
