// The player's money. A store may lower it at once; the next answer of the backend replaces that.
#pragma once

#include "game/backend/store_providers.h"
#include "game/data/data_context.h"

namespace GameCore::DataContexts {

class IUserDataContext;

namespace Store {

class IInventoryMoneyDataContext : public virtual IDataContext {
public:
    // The balance holds a change that the backend has not confirmed.
    virtual bool IsDirty() const = 0;
    virtual int Money() const = 0;
    virtual Backend::BackendData::Items::CurrencyInfo GetCurrency(
        Backend::BackendData::Types::BackendCurrencyType type) const = 0;
    // Gives no result of its own; MoneyUpdated tells when the new balance is in.
    virtual void BackendRefresh() = 0;
    // Takes the new balance, not a difference.
    virtual void UpdateLocal(int amount) = 0;

    // Raised for local changes as well as backend answers, even when the amount is the same. The
    // dirty mark is brought up to date before each, so a listener can ask IsDirty which of the two
    // it hears.
    Engine::Event<int> MoneyUpdated;
};

}
}

namespace GameLayer::DataContexts {

// Keeps the balance as a single number and leaves the details of currencies to the catalog
// provider.
class InventoryMoneyDataContext final : public GameCore::DataContexts::DataContextBase,
                                        public GameCore::DataContexts::Store::IInventoryMoneyDataContext {
public:
    InventoryMoneyDataContext(GameCore::DataContexts::IUserDataContext& user,
                              GameCore::Backend::Inventory::IBackendInventoryProvider& inventory,
                              GameCore::Backend::Catalog::IBackendCurrencyCatalogProvider& currencies)
        : _user(user), _inventory(inventory), _currencies(currencies) {}

    bool IsLoaded() const override { return _isLoaded; }
    bool IsDirty() const override { return _isDirty; }
    int Money() const override { return _money; }
    GameCore::Backend::BackendData::Items::CurrencyInfo GetCurrency(
        GameCore::Backend::BackendData::Types::BackendCurrencyType type) const override {
        return _currencies.GetCurrencyByType(type);
    }
    // The callbacks are empty because callers follow the result through the event.
    void BackendRefresh() override { UpdateBackend({}, {}); }
    void UpdateLocal(int amount) override;

private:
    std::string ContextNamePath() const override { return "DATA_CONTEXT/INVENTORY_MONEY_NAME"; }
    void OnReset() override;
    Engine::Routine OnInitializeProcess() override;
    // onComplete runs after the balance is stored and before MoneyUpdated. onFailed covers both a
    // failed request and an answer without balances.
    void UpdateBackend(Engine::Callback<> onComplete, GameCore::Backend::BackendApiResponseFailed onFailed);

    GameCore::DataContexts::IUserDataContext& _user;
    GameCore::Backend::Inventory::IBackendInventoryProvider& _inventory;
    GameCore::Backend::Catalog::IBackendCurrencyCatalogProvider& _currencies;
    int _money = 0;
    // Set by UpdateLocal, cleared by a backend answer or a reset; a failed refresh leaves it as it
    // was.
    bool _isDirty = false;
    // Tells that the request made at initialization was answered, not that it succeeded.
    bool _isLoaded = false;
};

}
