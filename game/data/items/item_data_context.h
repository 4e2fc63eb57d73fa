// This game's items: primary weapons, secondary weapons, avatars and ships.
#pragma once

#include "game/data/items/items_data_context_base.h"
#include "game/gameplay/combat/items/records/item_collectors.h"
#include "game/settings/data/resources_data_context.h"

namespace GameLayer::DataContexts {

// Fills in what the shared base class leaves open: the categories, their keys and the containers.
// IEquipmentDataProvider adds no methods and extends IEquipmentDataContext virtually, so the
// object has a single equipment part, which the base class implements.
class ItemDataContext final : public GameCore::DataContexts::Items::ItemsDataContextBase,
                              public GameCore::DataContexts::Items::IEquipmentDataProvider,
                              public GameCore::DataContexts::Items::IEquipmentContainerProvider {
public:
    using IUserItemsContainer = GameCore::DataContexts::Items::Interfaces::IUserItemsContainer;

    // The base takes the arguments in a different order from this constructor. The resources
    // context is the only one kept here, by reference, so it must outlive this object.
    ItemDataContext(ColoredConfig coloredConfig, GameCore::DataContexts::IUserDataContext& userCtx,
                    GameCore::Backend::Catalog::IBackendPlayersProvider& backendPlayersProvider,
                    GameCore::Backend::Store::IBackendStoreProvider& storeProvider,
                    GameCore::DataContexts::Items::UserItems::IBalanceValuesDataContext& balanceValuesCtx,
                    GameCore::DataContexts::ResourceManagement::IResourcesDataContext& resourcesCtx,
                    GameCore::Backend::Account::IBackendDataLoadProvider& dataLoader,
                    GameCore::Backend::Catalog::IBackendColorProvider& backendColorProvider,
                    GameCore::DataContexts::Items::IColorPaletteDataContext& paletteCtx)
        : ItemsDataContextBase(coloredConfig, dataLoader, userCtx, backendPlayersProvider, storeProvider,
                               balanceValuesCtx, backendColorProvider, paletteCtx),
          _resourcesCtx(resourcesCtx) {}

    // Opens the private factory to outside callers. Call it only after the common container has
    // been built, since the player's collectors are created from the fields that it sets.
    std::shared_ptr<IUserItemsContainer> CreateContainer() override { return CreatePlayerContainer(); }

private:
    // The catalog is not owned: it points into the data of the resources context.
    struct Category {
        std::string key;
        const GameCore::InventorySystem::IItemCatalog<GameCore::InventorySystem::Data::IItemInfo>* catalog;
    };

    void OnBeforeInitializeProcess() override;
    std::string GetCategoryKey(uint8_t category) const override;
    std::string GetProductKey(uint8_t slotId, uint8_t localIdx) const override;
    std::shared_ptr<GameCore::DataContexts::Items::Interfaces::IItemsContainer> CreateCommonContainer() override;
    std::shared_ptr<IUserItemsContainer> CreatePlayerContainer() override;

    // No parameter mentions these types, so a call must name all three. The definition is in the
    // source file, which is therefore the only place that can use it.
    template <class TCollector, class TCatalog, class TBalance>
    std::shared_ptr<TCollector> CreateCommonCollector() const;

    GameCore::DataContexts::ResourceManagement::IResourcesDataContext& _resourcesCtx;
    // Refilled at the start of each load. Before the first one it is empty, and both key lookups
    // return an empty string.
    Engine::OrderedMap<GameCore::DataContexts::Items::ItemCategoryType, Category> _categories;
    // These four are null until CreateCommonContainer sets them, and are replaced each time it
    // runs. The two weapon fields have the same type, so the compiler will not notice if they are
    // swapped.
    std::shared_ptr<::Common::Items::Common::WeaponCommonItemCollector> _primaryWeapons;
    std::shared_ptr<::Common::Items::Common::WeaponCommonItemCollector> _secondaryWeapons;
    std::shared_ptr<::Common::Items::Common::AvatarCommonItemCollector> _avatars;
    std::shared_ptr<::Common::Items::Common::ShipCommonItemCollector> _ships;
};

}
