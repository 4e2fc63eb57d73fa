// The colour palettes: their colours, which of them the player owns, and buying more. Both documents arrive after the
// load routine: wait for IsLoaded.
#pragma once

#include "game/backend/account_providers.h"
#include "game/backend/store_providers.h"
#include "game/data/data_context.h"
#include "game/data/items/model/i_item.h"
#include "platform/rx/property.h"

namespace GameCore::DataContexts {

class IAuthorizationDataContext;

namespace Store {

struct PalettesSerializeObj {
    void JsonFields(auto& field) { field("Palettes", Palettes); }

    std::vector<std::string> Palettes;
};

}

namespace Items {

class IColorPaletteDataContext : public virtual IDataContext {
public:
    using Transactions = std::vector<Backend::Catalog::TransactionData>;

    // The last batch that the backend answered, whatever it said.
    virtual const Rx::ReadOnlyReactiveProperty<Transactions>& ReceivedPaletteTransition() const = 0;
    // The confirmed ones, then those bought here and not yet confirmed. One list, refilled by every call.
    virtual const std::vector<std::string>& UserColorPalettes() const = 0;
    // The same object for the whole run.
    virtual const ColorPalettes& CommonColorPalettes() const = 0;
    // Always asks the backend, whatever `useCache` says.
    virtual void LoadUserPaletteCatalog(Engine::Callback<> complete, Engine::Callback<> failed, bool useCache) = 0;
    // The palette counts as owned at once. The caller has checked and lowered the money.
    virtual void SchedulePurchasePalette(const std::string& paletteKey, const std::string& currencyKey, int price) = 0;
    virtual void PurchasePaletteRequest() = 0;
    virtual bool UserHas(const std::string& paletteKey) const = 0;

    Engine::Event<> UserColorPalettesUpdateComplete;
    Engine::Event<> UserColorPalettesUpdateFailed;
    Engine::Event<> CommonColorPalettesUpdateComplete;
    Engine::Event<> CommonColorPalettesUpdateFailed;
    Engine::Event<Backend::ResultCode, const std::vector<std::string>&> PurchasePaletteComplete;
    // Refused or not delivered; the batch's palettes no longer count as owned.
    Engine::Event<> PurchasePaletteFailed;
};

}
}

namespace GameLayer::DataContexts {

class ColorPaletteDataContext final : public GameCore::DataContexts::DataContextBase,
                                      public GameCore::DataContexts::Items::IColorPaletteDataContext {
public:
    static constexpr const char* PalettesKey = "Palettes";

    ColorPaletteDataContext(GameCore::DataContexts::IAuthorizationDataContext& authorization,
                            GameCore::Backend::Account::IBackendDataLoadProvider& dataLoader,
                            GameCore::Backend::Catalog::IBackendColorProvider& colorProvider)
        : _authorization(authorization), _dataLoader(dataLoader), _colorProvider(colorProvider) {}

    bool IsLoaded() const override { return _commonIsLoaded && _userIsLoaded; }
    const Rx::ReadOnlyReactiveProperty<Transactions>& ReceivedPaletteTransition() const override {
        return _receivedTransition;
    }
    const std::vector<std::string>& UserColorPalettes() const override;
    const GameCore::DataContexts::Items::ColorPalettes& CommonColorPalettes() const override {
        return _commonColorPalettes;
    }
    void LoadUserPaletteCatalog(Engine::Callback<> complete, Engine::Callback<> failed, bool useCache) override;
    void SchedulePurchasePalette(const std::string& paletteKey, const std::string& currencyKey, int price) override;
    void PurchasePaletteRequest() override;
    bool UserHas(const std::string& paletteKey) const override;

private:
    std::string ContextNamePath() const override { return "DATA_CONTEXT/COMMON_DATA_BASE"; }
    void OnReset() override;
    Engine::Routine OnInitializeProcess() override;

    void LoadCommonPaletteCatalog(Engine::Callback<> answered);
    void ReadCatalog(const std::string& text);
    bool TryReadOwned(const std::string& text);
    void FailPurchase(const Transactions& batch);

    GameCore::DataContexts::IAuthorizationDataContext& _authorization;
    GameCore::Backend::Account::IBackendDataLoadProvider& _dataLoader;
    GameCore::Backend::Catalog::IBackendColorProvider& _colorProvider;

    GameCore::DataContexts::Items::ColorPalettes _commonColorPalettes;
    std::vector<std::string> _userColorPalettes;
    std::vector<std::string> _userCachePalettes;  // Bought on this device since the backend's last report.
    mutable std::vector<std::string> _multipleUserPalettes;
    Transactions _transitions;
    Rx::ReactiveProperty<Transactions> _receivedTransition{Rx::NoValue};
    bool _commonIsLoaded = false;
    bool _userIsLoaded = false;
};

}
