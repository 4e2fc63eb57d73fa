// The collectors of the catalog, or of one player, by category name.
#pragma once

#include "game/data/items/model/i_item_collector.h"

namespace GameCore::DataContexts::Items {

// Keeps the collectors by category name and passes the backend's JSON on to them. Collectors are
// registered first, then Deserialize can be called again and again, as the collectors merge what
// they receive. The player's container adds the equipment and the writing of single items on top
// of the same map.
class ItemsContainer : public virtual Interfaces::IItemsContainer {
public:
    static auto CreateNew() { return std::make_shared<ItemsContainer>(); }

    const CategoryMap& Categories() const final { return _categories; }
    void RegisterCategory(const std::string& categoryKey,
                          std::shared_ptr<Interfaces::IItemCollector<>> categoryInstance) final {
        _categories.Add(categoryKey, std::move(categoryInstance));
    }
    void Deserialize(Json::Reader& jsonReader) final;

private:
    CategoryMap _categories;
};

// Both bases lead to one virtual IItemsContainer, so the map and methods of ItemsContainer also
// serve callers that hold an IUserItemsContainer.
class UserItemsContainer final : public ItemsContainer, public Interfaces::IUserItemsContainer {
public:
    // userEquipment must not be null, as UserEquipment dereferences it without a check.
    explicit UserItemsContainer(std::shared_ptr<UserItems::IUserEquipment> userEquipment)
        : _userEquipment(std::move(userEquipment)) {}
    static auto CreateNew(std::shared_ptr<UserItems::IUserEquipment> userEquipment) {
        return std::make_shared<UserItemsContainer>(std::move(userEquipment));
    }

    const UserItems::IUserEquipment& UserEquipment() const override { return *_userEquipment; }
    // False if the category is not registered or its collector cannot make the item.
    bool TryToWriteItem(ItemCategoryType category, ItemSlotType slotType, const std::string& itemKey, uint16_t level,
                        const ColorMap& colors) override;

private:
    std::shared_ptr<UserItems::IUserEquipment> _userEquipment;
};

// Which properties of an item record are written as JSON: none whose name starts with a capital.
struct ShouldSerializeContractResolver {
    static bool ShouldSerialize(std::string_view propertyName);
};

}
