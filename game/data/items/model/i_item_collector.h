// A collector holds the items of one category by key and fills itself from the backend's JSON; a container holds one
// collector for each category. Items are added or updated, never replaced or removed.
#pragma once

#include <typeinfo>

#include "game/data/items/model/user_equipment.h"
#include "platform/base/event.h"

namespace Json {
class Reader;
}

namespace GameCore::DataContexts::Items {

// (item key, item)
template <class T>
using ItemCollectorAction = Engine::Event<const std::string&, const std::shared_ptr<T>&>;

namespace Interfaces {

class IItemCollectorSerializer {
public:
    virtual ~IItemCollectorSerializer() = default;
    // The reader stands on the value's first token.
    virtual void Deserialize(Json::Reader& reader) = 0;
};

// IItemCollector<> is a collector of any kind; `dynamic_cast` it to IItemCollector<AvatarUserItem> and the like.
template <class TItem = void>
class IItemCollector;

template <>
class IItemCollector<void> : public IItemCollectorSerializer {
public:
    virtual const std::string& CategoryKey() const = 0;
    virtual uint8_t CategoryId() const = 0;
    virtual int Count() const = 0;
    virtual bool TryGetItem(const std::string& itemId, std::shared_ptr<IItemBase>& item) const = 0;
    // Whether its items are of that class or interface.
    virtual bool MayContainsType(const std::type_info& type) const = 0;
    // Gives the owner an item without a record. Only a user collector can.
    virtual bool TryToWriteItem(ItemSlotType slotType, const std::string& itemKey, uint16_t level,
                                const ColorMap& colors) = 0;

    // In the order in which they were first read.
    virtual std::vector<std::shared_ptr<IItemBase>> BaseItems() const = 0;

    // Those that are a T, which may be an interface.
    template <class T>
    std::vector<std::shared_ptr<T>> ItemsAs() const {
        std::vector<std::shared_ptr<T>> items;
        for (const auto& item : BaseItems()) {
            if (auto match = std::dynamic_pointer_cast<T>(item)) items.push_back(std::move(match));
        }
        return items;
    }
};

template <class TItem>
class IItemCollector : public IItemCollector<> {
public:
    using ItemMap = Engine::OrderedMap<std::string, std::shared_ptr<TItem>>;

    ItemCollectorAction<TItem> ItemLoaded;
    ItemCollectorAction<TItem> ItemUpdated;

    virtual const ItemMap& Items() const = 0;
};

template <class TUserItem>
using IUserItemCollector = IItemCollector<TUserItem>;

class IItemsContainer {
public:
    using CategoryMap = Engine::OrderedMap<std::string, std::shared_ptr<IItemCollector<>>>;

    virtual ~IItemsContainer() = default;
    virtual const CategoryMap& Categories() const = 0;
    virtual void RegisterCategory(const std::string& categoryKey,
                                  std::shared_ptr<IItemCollector<>> categoryInstance) = 0;
    virtual void Deserialize(Json::Reader& jsonReader) = 0;
};

class IUserWriteItemsContainer {
public:
    virtual ~IUserWriteItemsContainer() = default;
    virtual bool TryToWriteItem(ItemCategoryType category, ItemSlotType slotType, const std::string& itemKey,
                                uint16_t level, const ColorMap& colors) = 0;
};

class IUserItemsContainer : public virtual IItemsContainer, public IUserWriteItemsContainer {
public:
    virtual const UserItems::IUserEquipment& UserEquipment() const = 0;
};

}

struct ItemCollectorBaseExtensions {
    template <class T>
    static bool MayContainsType(const Interfaces::IItemCollector<>& itemCollector) {
        return itemCollector.MayContainsType(typeid(T));
    }
};

}
