/*
 * Keeps one balance in step with the backend. A local change shows at once and marks the balance
 * dirty; a backend answer overwrites it and clears the mark. Initialization sends the same request
 * as a refresh, but counts as loaded after a failure too.
 */
#include "game/data/store/inventory_money_data_context.h"

#include "game/data/account/user_data_context.h"
#include "game/data/backend_documents.h"

namespace GameLayer::DataContexts {

using namespace GameCore::Backend;
using namespace GameCore::DataContexts;

void InventoryMoneyDataContext::OnReset() {
    _money = 0;
    _isDirty = false;
}

Engine::Routine InventoryMoneyDataContext::OnInitializeProcess() {
    co_await WaitFor(_user);
    _isLoaded = false;
    const Engine::Callback<> answered(UntilReset(), [this] { _isLoaded = true; });
    UpdateBackend(answered, OnAnyFailure(answered));
}

void InventoryMoneyDataContext::UpdateLocal(int amount) {
    _isDirty = true;
    _money = amount;
    MoneyUpdated(amount);
}

void InventoryMoneyDataContext::UpdateBackend(Engine::Callback<> onComplete, BackendApiResponseFailed onFailed) {
    const auto received = [this, onComplete, onFailed](const std::optional<Online::AmountTable>& balances) {
        // An answer without a table counts as a failure and leaves both balance and mark
        // untouched.
        if (!balances) return onFailed(BackendResponseType::Money, BackendError::UnknownError);
        for (const auto& [key, amount] : *balances) {
            // Real-money entries are skipped; if the table holds no other, the last balance stays.
            if (_currencies.GetCurrencyByKey(key).Type != BackendData::Types::BackendCurrencyType::RealMoney)
                _money = amount;
        }
        // Cleared before the callbacks, so listeners of MoneyUpdated already see a confirmed
        // balance.
        _isDirty = false;
        onComplete();
        MoneyUpdated(_money);
    };
    _inventory.LoadUserCurrencyContent({UntilReset(), received}, onFailed);
}

}
