// The store's working copy of what the player is doing to one item category. Purchases and upgrades are taken off the
// shown money at once and queued; saving sends them, then the equip, and then reloads the money.
#pragma once

#include <map>

#include "game/backend/store_providers.h"
#include "game/data/data_context.h"

namespace GameCore::DataContexts::Items {
class IItemsDataContext;
}
namespace GameCore::DataContexts::ResourceManagement {
class IResourcesDataContext;
}
namespace GameCore::InventorySystem {
class AvatarCatalog;
class PrimaryWeaponCatalog;
class SecondaryWeaponCatalog;
class ShipCatalog;
}

namespace GameCore::DataContexts::Store {

class IInventoryMoneyDataContext;

class IInventoryOperationDataContext : public virtual IDataContext {
public:
    using BackendCurrencyType = Backend::BackendData::Types::BackendCurrencyType;

    virtual std::uint8_t CategoryIdx() const = 0;
    virtual const std::string& CategoryKey() const = 0;
    // An equip is pending.
    virtual bool EquippedChanged() const = 0;
    // Purchases or upgrades are queued or on their way.
    virtual bool IsDirty() const = 0;
    // Queues a purchase, or with `upState` an upgrade. False when the money is short.
    virtual bool TryPrepareTransition(const std::string& productKey, BackendCurrencyType currencyType, int price,
                                      bool upState) = 0;
    virtual bool NotEnoughMoney(BackendCurrencyType currencyType, int price, int& availableMoney) const = 0;
    virtual void PrepareToEquip(std::uint8_t slot, const std::string& productKey) = 0;
    virtual void SaveRequest() = 0;
    // With `useCache`, a pending purchase counts as owned.
    virtual bool Exist(const std::string& productKey, bool useCache) const = 0;
    virtual void SelectItem(const std::string& key) = 0;
    virtual const std::string& GetSelectedItem() const = 0;
    virtual void ResetSelectedItem() = 0;
    // These two count what is pending. An item that is not owned has level 1.
    virtual bool TryGetItemLevel(const std::string& productKey, std::uint16_t& level) const = 0;
    virtual bool TryGetEquippedItem(std::string& productKey) const = 0;
    // Forgets the pending levels and the pending equip.
    virtual void Clear() = 0;

    // These two follow every answer, whichever category asked.
    Engine::Event<Backend::ResultCode> TransitionComplete;
    Engine::Event<Backend::ResultCode> EquipmentComplete;
    Engine::Event<> MoneyRefreshed;
    Engine::Event<> BackendRequestComplete;
};

class IAvatarInventoryOperationDataContext : public virtual IInventoryOperationDataContext {};
class IPrimaryInventoryOperationDataContext : public virtual IInventoryOperationDataContext {};
class ISecondaryInventoryOperationDataContext : public virtual IInventoryOperationDataContext {};
class IShipInventoryOperationDataContext : public virtual IInventoryOperationDataContext {};

class InventoryOperationsDataContextBase : public DataContextBase, public virtual IInventoryOperationDataContext {
public:
    std::uint8_t CategoryIdx() const override { return _categoryIdx; }
    const std::string& CategoryKey() const override { return _categoryKey; }
    bool EquippedChanged() const override { return _pendingEquip.has_value(); }
    bool IsDirty() const override { return _isDirty; }
    bool TryPrepareTransition(const std::string& productKey, BackendCurrencyType currencyType, int price,
                              bool upState) override;
    bool NotEnoughMoney(BackendCurrencyType currencyType, int price, int& availableMoney) const override;
    void PrepareToEquip(std::uint8_t slot, const std::string& productKey) override {
        _pendingEquip = {slot, productKey};
    }
    void SaveRequest() override;
    bool Exist(const std::string& productKey, bool useCache) const override;
    void SelectItem(const std::string& key) override { _selectedKey = key; }
    const std::string& GetSelectedItem() const override { return _selectedKey; }
    void ResetSelectedItem() override { _selectedKey.clear(); }
    bool TryGetItemLevel(const std::string& productKey, std::uint16_t& level) const override;
    bool TryGetEquippedItem(std::string& productKey) const override;
    void Clear() override;

protected:
    InventoryOperationsDataContextBase(Items::IItemsDataContext& items, IInventoryMoneyDataContext& money)
        : _items(items), _money(money) {}

    std::uint8_t _categoryIdx = 0;
    std::string _categoryKey;

private:
    struct Equip {
        std::uint8_t Slot;
        std::string ProductKey;
    };

    std::string ContextNamePath() const override { return "DATA_CONTEXT/INVENTORY_NAME"; }
    void OnReset() override;
    Engine::Routine OnInitializeProcess() override;

    std::optional<std::uint16_t> OwnedLevel(const std::string& productKey) const;
    void SendEquip();
    void RefreshMoney();
    // Every category hears every answer; these tell whether the answer is to this category's own request.
    bool AnswersOwnTransactions() const;
    bool AnswersOwnEquip() const;
    void OnTransactionResponseComplete(Backend::ResultCode code);
    void OnEquipmentComplete(Backend::ResultCode code);
    void OnMoneyRefreshed();

    Items::IItemsDataContext& _items;
    IInventoryMoneyDataContext& _money;
    std::optional<Equip> _pendingEquip;
    std::string _selectedKey;
    std::map<std::string, std::uint16_t> _levelCache;  // The levels that the queued transactions will reach.
    std::vector<Backend::Catalog::TransactionData> _pendingTransactions;
    bool _isDirty = false;
    bool _moneyRefreshed = true;  // False while this context waits for the balance that it asked for.
};

// The operations on the category that one of the game's item tables describes.
template <class TContract, class TTable>
class TableInventoryOperationDataContext final : public InventoryOperationsDataContextBase, public TContract {
public:
    TableInventoryOperationDataContext(Items::IItemsDataContext& items,
                                       ResourceManagement::IResourcesDataContext& resources,
                                       IInventoryMoneyDataContext& money)
        : InventoryOperationsDataContextBase(items, money), _resources(resources) {}

    // Missing until the context has begun to load.
    Engine::Ref<TTable> ResourceCatalog() const { return _resourceCatalog; }

private:
    void OnBeforeInitializeProcess() override;

    ResourceManagement::IResourcesDataContext& _resources;
    Engine::Ref<TTable> _resourceCatalog;
};

extern template class TableInventoryOperationDataContext<IAvatarInventoryOperationDataContext,
                                                         InventorySystem::AvatarCatalog>;
extern template class TableInventoryOperationDataContext<IPrimaryInventoryOperationDataContext,
                                                         InventorySystem::PrimaryWeaponCatalog>;
extern template class TableInventoryOperationDataContext<ISecondaryInventoryOperationDataContext,
                                                         InventorySystem::SecondaryWeaponCatalog>;
extern template class TableInventoryOperationDataContext<IShipInventoryOperationDataContext,
                                                         InventorySystem::ShipCatalog>;

}

namespace GameLayer::DataContexts {

using AvatarInventoryOperationDataContext = GameCore::DataContexts::Store::TableInventoryOperationDataContext<
    GameCore::DataContexts::Store::IAvatarInventoryOperationDataContext, GameCore::InventorySystem::AvatarCatalog>;
using PrimaryInventoryOperationDataContext = GameCore::DataContexts::Store::TableInventoryOperationDataContext<
    GameCore::DataContexts::Store::IPrimaryInventoryOperationDataContext,
    GameCore::InventorySystem::PrimaryWeaponCatalog>;
using SecondaryInventoryOperationDataContext = GameCore::DataContexts::Store::TableInventoryOperationDataContext<
    GameCore::DataContexts::Store::ISecondaryInventoryOperationDataContext,
    GameCore::InventorySystem::SecondaryWeaponCatalog>;
using ShipInventoryOperationDataContext = GameCore::DataContexts::Store::TableInventoryOperationDataContext<
    GameCore::DataContexts::Store::IShipInventoryOperationDataContext, GameCore::InventorySystem::ShipCatalog>;

}
