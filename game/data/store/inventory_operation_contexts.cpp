/*
 * Lets a store queue purchases, upgrades and an equip, show them as done at once, and then settle
 * them with the backend. TryPrepareTransition lowers the local balance and caches the new level;
 * SaveRequest sends the queue. An accepted batch is followed by the pending equip, if there is
 * one, and then by a money refresh, whose answer drops the cached state and raises
 * BackendRequestComplete. Answers for other categories arrive through the same events, so a
 * context looks for its own category key in the received batch before acting on it.
 */
#include "game/data/store/inventory_operation_contexts.h"

#include <algorithm>

#include "game/data/items/i_items_data_context.h"
#include "game/data/store/inventory_money_data_context.h"
#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/settings/data/resources_data_context.h"
#include "platform/base/text.h"

namespace GameCore::DataContexts::Store {

using Backend::ResultCode;

// What was queued for one account must not be sent for the next.
void InventoryOperationsDataContextBase::OnReset() {
    Clear();
    _pendingTransactions.clear();
    _moneyRefreshed = true;
}

// The handlers rely on items and money, so both must be ready before they are added. UntilReset()
// bounds them to this initialization; otherwise the next one would add a second set.
Engine::Routine InventoryOperationsDataContextBase::OnInitializeProcess() {
    while (!_items.IsInitialized() || !_money.IsLoaded()) co_await Engine::NextFrame();
    _pendingEquip.reset();
    ResetSelectedItem();
    _items.EquipmentComplete.Add(UntilReset(), [this](ResultCode code) { OnEquipmentComplete(code); });
    _items.TransactionResponseComplete.Add(UntilReset(),
                                           [this](ResultCode code) { OnTransactionResponseComplete(code); });
    _money.MoneyUpdated.Add(UntilReset(), [this](int) { OnMoneyRefreshed(); });
}

bool InventoryOperationsDataContextBase::NotEnoughMoney(BackendCurrencyType, int price, int& availableMoney) const {
    availableMoney = _money.Money();
    return availableMoney < price;
}

bool InventoryOperationsDataContextBase::TryPrepareTransition(const std::string& productKey,
                                                              BackendCurrencyType currencyType, int price,
                                                              bool upState) {
    int available = 0;
    if (NotEnoughMoney(currencyType, price, available)) return false;
    // Lowering the balance now makes the next purchase count against what is left: from 500, a
    // price of 200 leaves 300, and a further 400 is refused.
    _money.UpdateLocal(available - price);

    std::uint16_t level = 0;
    // An unknown product comes back as false with level 1 and stays at 1. One known at level 3
    // becomes 4, and a second upgrade before saving finds 4 in the cache and becomes 5.
    if (TryGetItemLevel(productKey, level)) ++level;
    _levelCache[productKey] = level;
    _pendingTransactions.push_back(
        {_categoryKey, productKey, _money.GetCurrency(currencyType).Key, price, level, upState});
    _isDirty = true;
    return true;
}

void InventoryOperationsDataContextBase::SaveRequest() {
    // Purchases go first, because the equip may name a product that is not owned until they are
    // accepted; OnTransactionResponseComplete sends it afterwards.
    if (_isDirty)
        _items.MakeTransactionRequest(std::exchange(_pendingTransactions, {}));
    else if (_pendingEquip)
        SendEquip();
}

void InventoryOperationsDataContextBase::SendEquip() {
    _items.EquipItem(_pendingEquip->Slot, _categoryKey, _pendingEquip->ProductKey, true);
}

void InventoryOperationsDataContextBase::RefreshMoney() {
    // Lowered before the call, so that an answer is recognized even if it comes at once.
    _moneyRefreshed = false;
    _money.BackendRefresh();
}

bool InventoryOperationsDataContextBase::AnswersOwnTransactions() const {
    return std::ranges::count(_items.ReceivedProductTransition().Value(), _categoryKey,
                              &Backend::Catalog::TransactionData::CategoryKey) > 0;
}

bool InventoryOperationsDataContextBase::AnswersOwnEquip() const {
    return std::ranges::count(_items.ReceivedEquipmentResponse().Value(), _categoryKey,
                              &Backend::Catalog::ItemEquipInfo::CategoryKey) > 0;
}

// Purchases of this category that are still unsent wait for their own answer, whatever another category hears.
void InventoryOperationsDataContextBase::OnTransactionResponseComplete(ResultCode code) {
    if (!AnswersOwnTransactions()) return TransitionComplete(code);
    // With an equip pending, the money refresh is left to OnEquipmentComplete; without one it
    // starts here.
    if (code == ResultCode::Success && _isDirty) _pendingEquip ? SendEquip() : RefreshMoney();
    // The store that asked may be closed by now, and what was refused must not stay shown as owned.
    if (code != ResultCode::Success && _isDirty && _pendingTransactions.empty()) {
        Clear();
        RefreshMoney();
    }
    TransitionComplete(code);
}

void InventoryOperationsDataContextBase::OnEquipmentComplete(ResultCode code) {
    if (code == ResultCode::Success && _pendingEquip && AnswersOwnEquip()) {
        if (_isDirty) {
            // The answer to this refresh leads to Clear, which drops the pending equip as well.
            RefreshMoney();
        } else {
            _pendingEquip.reset();
            BackendRequestComplete();
        }
    }
    EquipmentComplete(code);
}

void InventoryOperationsDataContextBase::OnMoneyRefreshed() {
    // UpdateLocal raises the same event, so an update that comes while no refresh is awaited stops
    // here.
    if (std::exchange(_moneyRefreshed, true)) return;
    Clear();
    MoneyRefreshed();
    BackendRequestComplete();
}

void InventoryOperationsDataContextBase::Clear() {
    _levelCache.clear();
    _isDirty = false;
    _pendingEquip.reset();
}

std::optional<std::uint16_t> InventoryOperationsDataContextBase::OwnedLevel(const std::string& productKey) const {
    std::shared_ptr<Items::Interfaces::IUpgradableUserItem> item;
    return _items.TryGetItem(_categoryKey, productKey, item) ? std::optional(item->Level()) : std::nullopt;
}

bool InventoryOperationsDataContextBase::Exist(const std::string& productKey, bool useCache) const {
    // The optional is tested for presence, not for its value, so an owned item at level 0 would
    // count too.
    return OwnedLevel(productKey) || (useCache && _levelCache.contains(productKey));
}

bool InventoryOperationsDataContextBase::TryGetItemLevel(const std::string& productKey, std::uint16_t& level) const {
    const auto cached = _levelCache.find(productKey);
    // The cache wins over the owned item, so an upgrade not yet confirmed already shows its new
    // level.
    const std::optional<std::uint16_t> known = cached != _levelCache.end() ? cached->second : OwnedLevel(productKey);
    level = known.value_or(1);
    return known.has_value();
}

bool InventoryOperationsDataContextBase::TryGetEquippedItem(std::string& productKey) const {
    // A pending equip with a blank key is passed over, and the item that _items holds as equipped
    // is given instead.
    if (_pendingEquip && !Engine::IsBlank(_pendingEquip->ProductKey)) {
        productKey = _pendingEquip->ProductKey;
        return true;
    }
    std::shared_ptr<Items::Interfaces::IItemBase> item;
    productKey = _items.TryGetEquipmentItem(_items.LocalUserId(), _categoryIdx, item) ? item->Key() : "";
    return item != nullptr;
}

// The category key and index come from the table and are set ahead of the base step, since answers
// are matched and items looked up by them.
template <class TContract, class TTable>
void TableInventoryOperationDataContext<TContract, TTable>::OnBeforeInitializeProcess() {
    _resourceCatalog = _resources.GetData<TTable>();
    _categoryKey = _resourceCatalog->CategoryKey();
    _categoryIdx = _resourceCatalog->CategoryIdx();
    DataContextBase::OnBeforeInitializeProcess();
}

// The member function is defined in this source, so each category needs its instantiation here; a
// new one without it would fail to link.
template class TableInventoryOperationDataContext<IAvatarInventoryOperationDataContext, InventorySystem::AvatarCatalog>;
template class TableInventoryOperationDataContext<IPrimaryInventoryOperationDataContext,
                                                  InventorySystem::PrimaryWeaponCatalog>;
template class TableInventoryOperationDataContext<ISecondaryInventoryOperationDataContext,
                                                  InventorySystem::SecondaryWeaponCatalog>;
template class TableInventoryOperationDataContext<IShipInventoryOperationDataContext, InventorySystem::ShipCatalog>;

}
