// The scene "Menu", where the player lands after the start and after every match.
#pragma once

#include "game/app/scene_loading/scene_controller.h"
#include "game/data/account/authorization_data_context.h"
#include "game/data/items/i_items_data_context.h"
#include "game/data/root_data_context.h"
#include "game/network/room/net_manager.h"
#include "game/presentation/audio/audio_listener_controller.h"
#include "game/presentation/audio/background_audion_manager.h"
#include "game/ui/menu/backdrop/composition_controller.h"
#include "game/ui/screen.h"
#include "platform/di/installer.h"
#include "platform/scene/node.h"

namespace GameLayer::Scenes::Menu {

// Chooses the first-enter screen or the main menu at loading and, while the menu is open, renews
// the account session every LimitRefreshTime seconds. OnLoading() fills the UI scene and the
// composition that OnUpdate() and OnUnloading() run alongside or take down.
class MenuSceneController final : public GameCore::SceneControllers::SceneControllerBase {
public:
    // Seconds between two renewals of this device's hold on the account.
    static constexpr float LimitRefreshTime = 180;

    // The authorization context is taken from dataContext once, so it must stay the same object
    // for as long as the controller lives.
    MenuSceneController(UserInterface::IUiManager& uiManager, DataContexts::DataContext& dataContext,
                        GameCore::Network::Interfaces::INetManager& netManager,
                        AudioSystem::BackgroundAudionManager& backgroundAudionManager,
                        GameCore::AudioSystem::IAudioListenerProvider& audioListenerProvider,
                        UserInterface::SceneComposition::ICompositionManager& compositionManager,
                        GameCore::DataContexts::Items::IFirstEnterItemsContext& firstEnterItemsCtx)
        : _uiManager(uiManager),
          _dataContext(dataContext),
          _netManager(netManager),
          _backgroundAudionManager(backgroundAudionManager),
          _audioListenerProvider(audioListenerProvider),
          _compositionManager(compositionManager),
          _firstEnterItemsCtx(firstEnterItemsCtx),
          _authorizationCtx(dataContext.AuthorizationDataContext()) {}

private:
    // Fails, after asking for the preloader, when the data or the connection is missing.
    GameCore::SceneControllers::TaskRoutine OnLoading() override;
    GameCore::SceneControllers::TaskRoutine OnUnloading() override;

    // Creates the UI scene and adds its routes; OnLoading() must call it before RouteTo().
    void InitializeUiBind();
    void OnUpdate();

    // Seconds left until the next renewal. Zero or less means that it is due, so the first update
    // with an available account renews at once.
    float _timerTime = 0;
    UserInterface::IUiManager& _uiManager;
    // Not set until InitializeUiBind() has run.
    UserInterface::UiScenePtr _mainMenuScene;
    DataContexts::DataContext& _dataContext;
    GameCore::Network::Interfaces::INetManager& _netManager;
    AudioSystem::BackgroundAudionManager& _backgroundAudionManager;
    GameCore::AudioSystem::IAudioListenerProvider& _audioListenerProvider;
    UserInterface::SceneComposition::ICompositionManager& _compositionManager;
    GameCore::DataContexts::Items::IFirstEnterItemsContext& _firstEnterItemsCtx;
    // Holds the per-frame subscription; disposing of it stops OnUpdate().
    Rx::CompositeDisposable _disposable;
    GameCore::DataContexts::IAuthorizationDataContext& _authorizationCtx;
    // Taken from the manager during loading. It is still null when loading gave up early, so
    // OnUnloading() checks it.
    Engine::Ref<UserInterface::SceneComposition::ICompositionController> _compositionController;
};

// A component of the menu scene that fills the scene's container with the controller, the camera
// and the backdrop's controller.
class MenuSceneInstaller final : public Engine::Component, public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override;

private:
    static void BindMenuCamera(Di::Container& container);
    static void BindSpaceController(Di::Container& container);
};

}
