// The readers that turn the backend's item records into catalog items and owned items, one of each for a category.
#pragma once

#include "game/data/items/model/item_collector.h"
#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/gameplay/combat/items/records/user_items.h"

namespace Common::Items::Common {

// Declares two collectors for each kind of item. The first reads catalog records and joins them
// with the authored infos and the category's balance record. The second reads what a player owns
// and is built over a catalog collector of the same kind, so the catalog side has to be made
// first. The bases drive the reading and call the private overrides for single items. The bodies
// are compiled once, in the source file, for the three kinds named by the aliases.
template <class TItem>
class KindCommonItemCollector final : public GameCore::DataContexts::Items::ItemCollectorBase<TItem> {
public:
    using InfoCatalog = GameCore::InventorySystem::ItemCatalogBase<typename TItem::InfoType>;
    using BalancePtr = std::shared_ptr<const typename TItem::BalanceType>;
    using Palettes = GameCore::DataContexts::Items::ColorPalettes;

    // Every stat key of a record ends with this.
    static constexpr std::string_view MtpKey = "Mtp";

    // Fails when two infos share a product key. The palettes are shared, and have to outlive the collector.
    KindCommonItemCollector(const InfoCatalog& infoCatalog, BalancePtr balanceValue,
                            const Palettes& commonColorPalettes);

    // Returns shared ownership, which the owned items' collector asks for when it takes this one
    // as its source of catalog items.
    static auto CreateNew(const InfoCatalog& infoCatalog, BalancePtr balanceValue,
                          const Palettes& commonColorPalettes) {
        return std::make_shared<KindCommonItemCollector>(infoCatalog, std::move(balanceValue), commonColorPalettes);
    }

private:
    std::shared_ptr<TItem> DeserializeItem(const std::string& itemKey, Json::Reader& reader) override;

    // Held by reference, and the items made here keep plain pointers to its infos, so the catalog
    // has to outlive both the collector and those items.
    const InfoCatalog& _infoCatalog;
    // Copied into each item, so the record lives on with the items even after the collector is
    // gone.
    BalancePtr _balanceValue;
    // Product key to catalog number. It is filled once, in the constructor, so infos added to the
    // catalog later are not found.
    Engine::OrderedMap<std::string, uint8_t> _keyMap;
};

using AvatarCommonItemCollector = KindCommonItemCollector<AvatarCommonItem>;
using WeaponCommonItemCollector = KindCommonItemCollector<WeaponCommonItem>;
using ShipCommonItemCollector = KindCommonItemCollector<ShipCommonItem>;

// Tells including files not to instantiate the collector themselves, since the member bodies are
// not visible to them.
extern template class KindCommonItemCollector<AvatarCommonItem>;
extern template class KindCommonItemCollector<WeaponCommonItem>;
extern template class KindCommonItemCollector<ShipCommonItem>;

}

namespace Common::Items::User {

template <class TItem>
class KindUserItemCollector final
    : public GameCore::DataContexts::Items::UserItems::UserItemCollectorBase<TItem, typename TItem::CommonItemType> {
public:
    using CommonItem = typename TItem::CommonItemType;
    using Base = GameCore::DataContexts::Items::UserItems::UserItemCollectorBase<TItem, CommonItem>;
    using Base::Base;

    // The catalog collector is taken by its base type, and its item type must be the one that
    // TItem names as CommonItemType.
    static auto CreateNew(
        std::shared_ptr<GameCore::DataContexts::Items::ItemCollectorBase<CommonItem>> commonItems,
        std::shared_ptr<GameCore::DataContexts::Items::UserItems::IUserEquipmentController> userEquipmentController,
        const GameCore::DataContexts::Items::ColorPalettes& commonColorPalettes) {
        return std::make_shared<KindUserItemCollector>(std::move(commonItems), std::move(userEquipmentController),
                                                       commonColorPalettes);
    }

private:
    // The catalog item is handed in ready, so the item key is not needed for the reading.
    std::shared_ptr<TItem> DeserializeItem(const std::string& itemKey, Json::Reader& reader,
                                           std::shared_ptr<CommonItem> commonItem) override;
    // The way to an owned item that has no backend record: the caller gives what a record would
    // have held.
    std::shared_ptr<TItem> CreateItem(GameCore::DataContexts::Items::ItemSlotType slotType, uint16_t level,
                                      const GameCore::DataContexts::Items::ColorMap& colors,
                                      std::shared_ptr<CommonItem> commonItem) override;
};

using AvatarUserItemCollector = KindUserItemCollector<AvatarUserItem>;
using WeaponUserItemCollector = KindUserItemCollector<WeaponUserItem>;
using ShipUserItemCollector = KindUserItemCollector<ShipUserItem>;

extern template class KindUserItemCollector<AvatarUserItem>;
extern template class KindUserItemCollector<WeaponUserItem>;
extern template class KindUserItemCollector<ShipUserItem>;

}
