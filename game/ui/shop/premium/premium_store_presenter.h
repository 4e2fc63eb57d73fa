// Sells bundles of the game's currency for real money. The payment starts only once the reward screen is up, so that
// there is somebody to hear how it ends.
#pragma once

#include "game/ui/routes/composition/composition_controller.h"
#include "game/ui/shop/premium/product_data_context.h"

namespace GameCore::Backend::Analytics::EventsInterfaces {
class IUiAnalytics;
}
namespace GameCore::DataContexts::Store {
class IInAppDataContext;
class IPremiumProductCatalogContext;
}

namespace GameLayer::UserInterface::Panels::Store {

// The tiles, the subscriptions and the reward route live from OnShow to Clear, while the money
// route stays for later shows. The services are held by reference and must outlive the presenter.
class PremiumStorePresenter final : public PresenterBase {
public:
    using ICompositionManager = Framework::SceneComposition::Interfaces::ICompositionManager;
    using IUiAnalytics = GameCore::Backend::Analytics::EventsInterfaces::IUiAnalytics;

    PremiumStorePresenter(AudioSystem::UiAudioManager& audio, ILanguageManager& language,
                          GameCore::DataContexts::Store::IPremiumProductCatalogContext& catalog,
                          GameCore::DataContexts::Store::IInAppDataContext& inApp,
                          ICompositionManager& compositionManager, IUiDoorManager& door, IUiLoaderManager& loader,
                          IUiAnalytics& analytics)
        : _audio(audio),
          _language(language),
          _catalog(catalog),
          _inApp(inApp),
          _compositionManager(compositionManager),
          _door(door),
          _loader(loader),
          _analytics(analytics) {}

    std::string ViewKey() const override { return PremiumStoreKey; }

private:
    // A key for the language manager, not the text itself. It is looked up on each show, so the
    // header follows the language set by then.
    static constexpr const char* HeaderNamePath = "MENU/PREMIUM_CURRENCY_CATEGORY_TITLE";

    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    // A close may come without a hide or after one. Clear copes with both, as a second run finds
    // nothing left to undo.
    void OnClose() override { Clear(); }

    // Opens the door once the common composition is there, whether it already is or has to be
    // requested first.
    void MoveBackdrop();
    void FillTiles();
    // Handed to the tiles as their buy action. It ignores the click when there is no reward route
    // or that route is still visible.
    void OnPremiumPurchase(const std::string& itemKey);
    void OnCloseClick();
    void Clear();

    AudioSystem::UiAudioManager& _audio;
    ILanguageManager& _language;
    GameCore::DataContexts::Store::IPremiumProductCatalogContext& _catalog;
    GameCore::DataContexts::Store::IInAppDataContext& _inApp;
    ICompositionManager& _compositionManager;
    IUiDoorManager& _door;
    IUiLoaderManager& _loader;
    IUiAnalytics& _analytics;

    // Taken from the manager once, in OnInit, and used on each show by MoveBackdrop.
    Engine::Ref<Framework::SceneComposition::Interfaces::ICompositionController> _compositionController;
    Rx::ReactiveProperty<std::string> _headerNameProperty;
    // The tiles hold a callback to this presenter, which is one more reason to empty the
    // collection when the screen goes.
    Rx::ReactiveCollection<std::shared_ptr<IProductDataContext>> _itemCollection;
    // The reward route doubles as a guard: while it is empty no purchase can begin.
    RoutePtr _moneyRoute, _premiumKitRoute;
    // Holds the subscriptions to the composition, to both payment outcomes and to the reward
    // route's shown state. They are made anew on each show, so leaving old ones in place would run
    // the handlers twice.
    Rx::CompositeDisposable _disposable;
};

}
