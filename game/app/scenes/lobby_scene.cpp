// The scene "Lobby" shows the backdrop and the mode's lobby screen while a room's players gather.
#include "game/app/scene_loading/scene_controller.h"
#include "game/data/root_data_context.h"
#include "game/gameplay/modes/controllers/i_lobby_controller.h"
#include "game/gameplay/modes/sessions/i_lobby_manager.h"
#include "game/network/room/net_manager.h"
#include "game/network/session/session_controller.h"
#include "game/network/session/session_data_context.h"
#include "game/presentation/audio/audio_listener_controller.h"
#include "game/presentation/audio/background_audion_manager.h"
#include "game/presentation/camera/game_camera.h"
#include "game/ui/menu/backdrop/composition_controller.h"
#include "game/ui/screen.h"
#include "platform/assets/registry.h"

namespace GameLayer::Scenes::Lobby {

using namespace UserInterface;
using namespace Framework::SceneComposition::Interfaces;
using GameCore::SceneControllers::TaskRoutine;
using GameCore::SceneControllers::TaskStatus;

// Loading checks its preconditions, starts the music, loads the backdrop and only then builds the
// screen; unloading takes these down again. _compositionController and _uiScene are set partway
// through OnLoading, so nothing may use them before that.
class LobbySceneController final : public GameCore::SceneControllers::SceneControllerBase {
public:
    LobbySceneController(DataContexts::DataContext& dataContext, GameCore::Network::Interfaces::INetManager& netManager,
                         GameCore::AudioSystem::IAudioListenerProvider& audioListenerProvider,
                         AudioSystem::BackgroundAudionManager& backgroundAudionManager,
                         ICompositionManager& compositionManager,
                         GameCore::Network::Sessions::Interfaces::ISessionDataContext& sessionDataContext,
                         IUiManager& uiManager)
        : _dataContext(dataContext),
          _netManager(netManager),
          _audioListenerProvider(audioListenerProvider),
          _backgroundAudionManager(backgroundAudionManager),
          _compositionManager(compositionManager),
          _sessionDataContext(sessionDataContext),
          _uiManager(uiManager) {}

private:
    static constexpr const char* SceneKey = "LobbyScene";
    // The preloader scene plays this same sound type.
    static constexpr auto Music = AudioSystem::BackgroundAudionManager::SoundType::Preloader;

    TaskRoutine OnLoading() override {
        // The new scene has to be asked for before the failure is yielded. The lines after a
        // TaskFailed count on the routine not being resumed; if it were, loading would simply go
        // on.
        if (!_dataContext.IsInitialized() || !_netManager.IsConnected()) {
            SceneLoader().LoadScene("Preloader");
            co_yield TaskStatus::TaskFailed;
        }
        // Fails without asking for another scene, unlike the check above.
        if (!_sessionDataContext.HasActiveSession()) co_yield TaskStatus::TaskFailed;

        _audioListenerProvider.Return(true);
        while (!_backgroundAudionManager.Initialized()) co_yield TaskStatus::Continue;
        _backgroundAudionManager.Play(Music);

        // The order matters: Load is called only on an initialized controller, and the screen is
        // created only when the backdrop has finished loading, so the player never sees the lobby
        // over a half-built one.
        _compositionController = _compositionManager.Current();
        while (!_compositionController->Initialized()) co_yield TaskStatus::Continue;
        _compositionController->Load();
        while (!_compositionController->LoadingEnded()) co_yield TaskStatus::Continue;

        // The room may have been lost in the meantime; the scene that follows is already asked for then.
        _uiScene = _uiManager.CreateUiScene(SceneKey);
        // The session is fetched again because the waits above may have taken many frames since
        // the first check. Without one, the UI scene stays without a route, which OnUnloading
        // allows for.
        if (const auto session = _sessionDataContext.SessionController())
            session->LobbyManager().Controller().AddLobbyRoute(*_uiScene, "Lobby");
    }

    TaskRoutine OnUnloading() override {
        // A load that failed or was cut short may have left the composition controller and the UI
        // scene unset, and the lines below use both unchecked.
        if (!IsLoaded()) co_return;
        _compositionController->Unload();
        // Stop may leave the track sounding for a while, so the loop waits it out. The UI is taken
        // down only afterwards and stays up in the meantime.
        _backgroundAudionManager.Stop(Music);
        while (_backgroundAudionManager.PlayerIsPlaying(Music)) co_yield TaskStatus::Continue;

        // The top route is hidden before the whole UI scene is ended. There is none to hide if the
        // session was lost during loading.
        if (RoutePtr top; _uiScene->TryPeekRoute(top)) top->RouteHide();
        _uiScene->ForceEnd();
    }

    DataContexts::DataContext& _dataContext;
    GameCore::Network::Interfaces::INetManager& _netManager;
    GameCore::AudioSystem::IAudioListenerProvider& _audioListenerProvider;
    AudioSystem::BackgroundAudionManager& _backgroundAudionManager;
    ICompositionManager& _compositionManager;
    GameCore::Network::Sessions::Interfaces::ISessionDataContext& _sessionDataContext;
    IUiManager& _uiManager;
    Engine::Ref<ICompositionController> _compositionController;
    UiScenePtr _uiScene;
};

// Supplies the scene's camera, backdrop and controller. The controller does not take the
// CompositionController from the container: it asks ICompositionManager for the current one.
class LobbySceneInstaller final : public Engine::Component, public Di::Installer {
    void InstallBindings(Di::Container& container) override {
        container.Bind<GameCore::Cameras::GameCamera>()
            .As<GameCore::Cameras::Interfaces::IGameCamera, Di::IInitializable>();
        container.Bind<UserInterface::SceneComposition::CompositionController>()
            .As<ICompositionController, Di::IDisposable, Di::IInitializable>();
        GameCore::SceneControllers::SceneControllerExtensions::BindSceneController<LobbySceneController>(container);
    }
};
REGISTER_TYPE(LobbySceneInstaller)

}
