// The scene "Preloader" brings the game up, and is where it returns to after a fatal failure. Its own loading ends as
// soon as its screen shows; signing in and connecting go on behind that screen and end by loading "Menu".
#include "game/app/scene_loading/scene_controller.h"
#include "game/app/scenes/app_update_check.h"
#include "game/backend/account_providers.h"
#include "game/data/account/authorization_data_context.h"
#include "game/data/account/relay_network_data_context.h"
#include "game/data/root_data_context.h"
#include "game/network/room/net_manager.h"
#include "game/presentation/audio/audio_listener_controller.h"
#include "game/presentation/audio/background_audion_manager.h"
#include "game/settings/local/game_settings.h"
#include "game/settings/local/language_manager.h"
#include "game/ui/menu/preloader/preloader_presenter.h"
#include "game/ui/menu/preloader/region_connection_presenter.h"
#include "platform/assets/content.h"
#include "platform/assets/registry.h"
#include "platform/base/text.h"
#include "platform/online/backend/backend_client.h"

namespace GameLayer::Scenes::Preloader {

using namespace UserInterface;
using GameCore::DataContexts::StatusStep;
using GameCore::SceneControllers::TaskRoutine;
using GameCore::SceneControllers::TaskStatus;
using Panels::Preloader::PreloaderStatusInfoProvider;

// Two routines share this object. OnLoading is stepped as part of the scene's load;
// InitializeProject is started from it and runs on by itself, owned by _untilUnload. Both use
// _uiScene, so BindUiScene has to come before InitializeProject starts.
class PreLoaderSceneController final : public GameCore::SceneControllers::SceneControllerBase {
public:
    PreLoaderSceneController(DataContexts::DataContext& dataContext, IUiManager& uiManager,
                             GameCore::AudioSystem::IAudioListenerProvider& audioListenerProvider,
                             GameCore::Backend::Account::IBackendResponseProvider& responseProvider,
                             AudioSystem::BackgroundAudionManager& backgroundAudionManager,
                             GameCore::GameSettings::IGameSettingsManager& gameSettings,
                             GameCore::Network::Interfaces::INetManager& networkManager,
                             PreloaderStatusInfoProvider& preloaderStatusInfoProvider, IPopupManager& popupManager,
                             GameCore::LanguageSystem::ILanguageManager& langManager, IMsgBoxManager& msgBoxManager,
                             Online::BackendClient& backend, Online::AppUpdates& appUpdates)
        : _dataContext(dataContext),
          _uiManager(uiManager),
          _audioListenerProvider(audioListenerProvider),
          _responseProvider(responseProvider),
          _backgroundAudionManager(backgroundAudionManager),
          _gameSettings(gameSettings),
          _networkManager(networkManager),
          _preloaderStatusInfoProvider(preloaderStatusInfoProvider),
          _popupManager(popupManager),
          _langManager(langManager),
          _msgBoxManager(msgBoxManager),
          _backend(backend),
          _appUpdates(appUpdates) {}

private:
    // The controller pushes this status itself, in InitializeProject; those of the data contexts
    // arrive through ContextStatusChanged.
    static constexpr const char* NetworkKey = "DATA_CONTEXT/NETWORK_NAME";
    static constexpr auto Music = AudioSystem::BackgroundAudionManager::SoundType::Preloader;

    TaskRoutine OnLoading() override {
        // Steps the inner routine by hand: MoveNext runs it to its next yield and returns false at
        // its end. Nothing below starts until the backend has answered once, so a failure popup
        // appears before this scene has any UI of its own.
        for (TaskRoutine probe = ReachBackend(); probe.MoveNext();) co_yield TaskStatus::Continue;

        BindUiScene();
        // The presenter gets its model here, before the first status is pushed into it.
        BindModelExtensions::UseModel(_uiScene->RouteTo("preloader_view", true)->Presenter(),
                                      &_preloaderStatusInfoProvider);
        // An immediate update holds the loading here until the store's request is over; a flexible
        // one lets it go on at once.
        for (TaskRoutine check = CheckAppUpdate(_appUpdates, _msgBoxManager); check.MoveNext();)
            co_yield TaskStatus::Continue;

        // Subscribed before Load, so that a status raised during that call is not missed.
        _dataContext.ContextStatusChanged.Add(&_untilUnload, [this](const std::string& key, StatusStep step) {
            _preloaderStatusInfoProvider.PushStatus(key, step);
        });
        // On a return to this scene the data may still be there; Load is then skipped, and the
        // wait for the whole context in InitializeProject passes straight away.
        if (!_dataContext.IsInitialized()) _dataContext.Load();
        // Started, not waited for: it ends by asking for the next scene, and waiting here would
        // keep this scene's own load open until then.
        Engine::Start(&_untilUnload, InitializeProject());

        _audioListenerProvider.Return(true);
        while (!_backgroundAudionManager.Initialized()) co_yield TaskStatus::Continue;
        _backgroundAudionManager.Play(Music);
    }

    TaskRoutine OnUnloading() override {
        // Comes before the IsLoaded check because the bring-up starts partway through OnLoading
        // and may be running even if loading never finished. It also has to precede RouteHide
        // below: hiding an open "servers_list" would otherwise count as the player leaving it, and
        // would connect.
        _untilUnload.RenewLife();
        // _uiScene is set only after the backend was reached, so an unfinished load may have none.
        if (!IsLoaded()) co_return;

        if (RoutePtr top; _uiScene->TryPeekRoute(top)) top->RouteHide();
        _uiScene->ForceEnd();
        _backgroundAudionManager.Stop(Music);
        while (_backgroundAudionManager.PlayerIsPlaying(Music)) co_yield TaskStatus::Continue;
    }

    // Asks again each time that the player says so, for as long as it takes.
    TaskRoutine ReachBackend() {
        // Each turn is one request. An answer sets both flags and ends the loop. An error sets
        // neither: the turn goes on waiting until the player presses retry, which sets isOver
        // alone and so begins another turn.
        for (bool isReached = false; !isReached;) {
            // Owns this turn's callbacks, which write to the local flags by reference. When the
            // turn ends, or the routine is destroyed in the middle of it, attempt goes too, and a
            // late answer or button press no longer reaches flags that are gone.
            Engine::Tracked attempt;
            bool isOver = false;
            const Engine::Callback<> retry(&attempt, [&] { isOver = true; });
            // The time itself is dropped; any successful answer shows that the backend can be
            // reached.
            _backend.GetTime({&attempt, [&](const std::int64_t&) { isOver = isReached = true; }},
                             {&attempt, [&](Online::BackendError error) { ShowConnectionFailed(error, retry); }});
            while (!isOver) co_yield TaskStatus::Continue;
        }
    }

    // The body names the address that the player gave, and what stands in the way there.
    void ShowConnectionFailed(Online::BackendError error, const Engine::Callback<>& retry) {
        const auto localize = [this](const char* key) {
            std::string text;
            _langManager.TryLocalize(key, text);
            return text;
        };
        const std::string reason = localize(ConnectionFailureReasonKey(error));
        // The reason goes in first and the address last, so a "{0}" within the reason is filled as
        // well. With the message "{0}: {1}" and the reason "{0} is silent", the address a.b gives
        // "a.b: a.b is silent".
        const std::string message =
            Engine::ReplaceAll(Engine::ReplaceAll(localize("MENU/FAILED_NETWORK_CONNECTION_MESSAGE"), "{1}", reason),
                               "{0}", _backend.Address());
        // The only button runs retry, which ends the turn waiting in ReachBackend.
        _popupManager.ShowPopup(localize("MENU/MESSAGE_ERROR"), message, false, {},
                                {{localize("MENU/MESSAGE_RETRY"), retry}});
    }

    // Errors without a case of their own share the ANSWER text, so a new value of BackendError
    // still gets a message.
    static const char* ConnectionFailureReasonKey(Online::BackendError error) {
        switch (error) {
            case Online::BackendError::Unreachable: return "MENU/FAILED_NETWORK_REASONS/NO_SERVER";
            case Online::BackendError::UntrustedCertificate: return "MENU/FAILED_NETWORK_REASONS/UNTRUSTED";
            case Online::BackendError::CertificateForAnotherHost: return "MENU/FAILED_NETWORK_REASONS/OTHER_HOST";
            case Online::BackendError::ServerSpeaksHttps: return "MENU/FAILED_NETWORK_REASONS/SPEAKS_HTTPS";
            case Online::BackendError::ServerSpeaksHttp: return "MENU/FAILED_NETWORK_REASONS/SPEAKS_HTTP";
            default: return "MENU/FAILED_NETWORK_REASONS/ANSWER";
        }
    }

    // Both routes have to be added before RouteTo names them: "preloader_view" in OnLoading,
    // "servers_list" in Connect.
    void BindUiScene() {
        _uiScene = _uiManager.CreateUiScene("PreloaderUiScene");
        _uiScene->AddRoute<Panels::Preloader::PreloaderPresenter>("preloader_view")
            .AddRoute<Panels::RegionSelection::RegionConnectionPresenter>("servers_list");
    }

    // Goes through the bring-up in order, each step waiting for what the next one needs. The waits
    // have no time limit; what ends a stuck one is the scene's unloading. The lambdas may capture
    // locals by reference because the coroutine's frame lives on during the wait.
    Engine::Routine InitializeProject() {
        using Engine::Until;
        co_await Engine::Content::LoadLabelAsync("preload");

        auto& authorization = _dataContext.AuthorizationDataContext();
        co_await Until([&] { return authorization.IsInitialized(); });
        // Sign-in can finish without an account. The failure is reported as a login error and the
        // bring-up stops here; nothing in this routine tries again, so what follows is up to the
        // listeners of ApiResultFailed.
        if (!authorization.AccountIsAvailable()) {
            _responseProvider.InvokeBackEndError(GameCore::Backend::BackendResponseType::Login,
                                                 Online::BackendError::UserNotValid);
            co_return;
        }

        co_await Until([this] { return _dataContext.NetworkDataContext().IsInitialized(); });
        _preloaderStatusInfoProvider.PushStatus(NetworkKey, StatusStep::Connecting);
        _networkManager.Init();
        // A connection left from before the return to this scene is dropped, and its end awaited.
        // Otherwise the wait for IsConnected below could be met by the old connection.
        if (_networkManager.IsConnected()) {
            _networkManager.Disconnect();
            co_await Until([this] { return _networkManager.IsDisconnected(); });
        }

        // The waits above were for single parts of the data; this one is for the whole, so that
        // connecting starts with everything loaded.
        co_await Until([this] { return _dataContext.IsInitialized(); });
        // Only sets the connecting in motion. If the player has to pick a region, the wait after
        // it lasts for as long as the list stays open.
        Connect();
        co_await Until([this] { return _networkManager.IsConnected(); });
        _preloaderStatusInfoProvider.PushStatus(NetworkKey, StatusStep::Connected);
        // Has to stay the last step: the load it asks for unloads this scene, which cancels this
        // routine.
        SceneLoader().LoadScene("Menu");
    }

    // A player who picks the region is connected on leaving that screen.
    void Connect() {
        // First lets the subscription fire once, so showing and leaving the list again does not
        // connect twice. In the automatic case a connection that already stands is left alone.
        if (!_gameSettings.AutoSelectRegion()) {
            _uiScene->RouteTo("servers_list", true)
                ->WhenStateExited(RouteState::Visible)
                .First()
                .Subscribe(&_untilUnload, [this] { _networkManager.Connect(); });
        } else if (!_networkManager.IsConnected()) {
            _networkManager.Connect();
        }
    }

    DataContexts::DataContext& _dataContext;
    IUiManager& _uiManager;
    GameCore::AudioSystem::IAudioListenerProvider& _audioListenerProvider;
    GameCore::Backend::Account::IBackendResponseProvider& _responseProvider;
    AudioSystem::BackgroundAudionManager& _backgroundAudionManager;
    GameCore::GameSettings::IGameSettingsManager& _gameSettings;
    GameCore::Network::Interfaces::INetManager& _networkManager;
    PreloaderStatusInfoProvider& _preloaderStatusInfoProvider;
    IPopupManager& _popupManager;
    GameCore::LanguageSystem::ILanguageManager& _langManager;
    IMsgBoxManager& _msgBoxManager;
    Online::BackendClient& _backend;
    Online::AppUpdates& _appUpdates;
    // Empty until BindUiScene has run.
    UiScenePtr _uiScene;
    // Owns the bring-up, so that unloading the scene cancels it in whichever wait it is.
    Engine::Tracked _untilUnload;
};

// Binds the status provider next to the controller, which takes it by reference and passes it to
// the preloader's view as its model.
class PreLoaderSceneInstaller final : public Engine::Component, public Di::Installer {
    void InstallBindings(Di::Container& container) override {
        container.Bind<PreloaderStatusInfoProvider>();
        GameCore::SceneControllers::SceneControllerExtensions::BindSceneController<PreLoaderSceneController>(container);
    }
};
REGISTER_TYPE(PreLoaderSceneInstaller)

}
