// The profile tab: the region, the version with its hidden button, the link to the phone's game services, and the ways
// to the account screens.
#pragma once

#include "game/app/scene_loading/i_scene_loader.h"
#include "game/backend/services/analytics/game_analytics.h"
#include "game/console/i_developer_mode_provider.h"
#include "game/data/account/authorization_data_context.h"
#include "game/network/room/net_manager.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/settings/local/game_settings.h"
#include "game/settings/local/language_manager.h"
#include "game/ui/screen.h"

namespace GameLayer::DataContexts {
// Declared and not included, because the presenter keeps just a reference.
class DataContext;
}

namespace GameLayer::UserInterface::Panels::Options::Account {

// Presenter of the profile tab. Its services are held by reference and have to outlive it. Signals
// and bindings are set up once in OnInit, while the values behind them are refreshed in OnShow.
class OptionsMenuProfilePresenter final : public PresenterBase {
public:
    using IUiAnalytics = GameCore::Backend::Analytics::EventsInterfaces::IUiAnalytics;

    // Stands in the region line in place of a region name. It is shown as written and, unlike the
    // label beside it, is not looked up in the language manager.
    static constexpr const char* AutoRegKey = "Auto";
    // The key of the label that opens the region line.
    static constexpr const char* RegionPath = "SETTINGS/REGION_LABEL";

    OptionsMenuProfilePresenter(GameCore::Network::Interfaces::INetManager& netManager,
                                GameCore::SceneControllers::ISceneLoader& sceneLoader,
                                GameCore::GameSettings::IGameSettingsManager& gameSettingsManager,
                                GameCore::GameConsole::IDeveloperModeProvider& developerModeProvider,
                                AudioSystem::UiAudioManager& uiAudioManager, IUiAnalytics& analytics,
                                GameCore::LanguageSystem::ILanguageManager& languageManager,
                                GameCore::DataContexts::IAuthorizationDataContext& authDataCtx,
                                IPopupManager& popupManager, IUiLoaderManager& loaderManager,
                                DataContexts::DataContext& dataCtx)
        : _gameSettingsManager(gameSettingsManager),
          _netManager(netManager),
          _sceneLoader(sceneLoader),
          _developerModeProvider(developerModeProvider),
          _uiAudioManager(uiAudioManager),
          _analytics(analytics),
          _languageManager(languageManager),
          _authDataCtx(authDataCtx),
          _popupManager(popupManager),
          _loaderManager(loaderManager),
          _dataCtx(dataCtx) {}

    std::string ViewKey() const override { return "options_menu_profile_view"; }

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    // Clears the same subscription as OnHide, so it ends whichever of the two is called.
    void OnClose() override { _whileShown.Clear(); }

    // Joins the label, the chosen region or the automatic mark, and in brackets the region the
    // network manager reports, which can differ from the chosen one.
    std::string RegionLine() const;
    // Gives the text for a key, or what a failed lookup leaves behind, starting from an empty
    // string.
    std::string Localize(std::string_view key) const;
    // Turns automatic selection off and loads the preloader, so the running scene is left at once.
    void SelectServer();
    // Shows the loader and starts a link attempt; the answer comes to OnLinked or OnLinkFailed.
    // With force true the player has already accepted the warning.
    void TryLinkGoogleAccount(bool force);
    void OnLinked();
    // Either opens a popup and leaves the loader up, or hides the loader; a new reason without a
    // branch of its own falls into the second case.
    void OnLinkFailed(GameCore::DataContexts::LinkGoogleAccountFailedReason reason);
    // Hides the loader and resets the guest state before ReLogin, which does neither.
    void SignInToLinkedAccount();
    void ReLogin();

    GameCore::GameSettings::IGameSettingsManager& _gameSettingsManager;
    GameCore::Network::Interfaces::INetManager& _netManager;
    GameCore::SceneControllers::ISceneLoader& _sceneLoader;
    GameCore::GameConsole::IDeveloperModeProvider& _developerModeProvider;
    AudioSystem::UiAudioManager& _uiAudioManager;
    IUiAnalytics& _analytics;
    GameCore::LanguageSystem::ILanguageManager& _languageManager;
    GameCore::DataContexts::IAuthorizationDataContext& _authDataCtx;
    IPopupManager& _popupManager;
    // Up from the start of a link attempt until it ends. Each path out of an attempt has to hide
    // it, the popup buttons included.
    IUiLoaderManager& _loaderManager;
    DataContexts::DataContext& _dataCtx;
    // Both are set from the current state on each show; the second also follows the developer mode
    // while the tab is open.
    Rx::ReactiveProperty<bool> _linkEnabled, _hiddenButtonInteraction;
    Rx::ReactiveProperty<std::string> _appVersion, _regionName;
    // Holds what may last only from OnShow to OnHide or OnClose.
    Rx::CompositeDisposable _whileShown;
};

}
