/*
 * Runs the menu scene from its backdrop to its last screen. Loading waits in turn for the backdrop
 * and for the first screen to show, and only then starts a per-frame update that renews the
 * account session at intervals. Unloading takes all this down again, and the installer binds the
 * controller, the camera and the backdrop's controller.
 */
#include "game/app/menu/menu_scene.h"

#include "game/app/menu/menu_routes.h"
#include "game/presentation/camera/game_camera.h"
#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/rx/sources.h"

namespace GameLayer::Scenes::Menu {

using GameCore::SceneControllers::TaskRoutine;
using GameCore::SceneControllers::TaskStatus;
using SoundType = AudioSystem::BackgroundAudionManager::SoundType;

TaskRoutine MenuSceneController::OnLoading() {
    if (!_dataContext.IsInitialized() || !_netManager.IsConnected()) {
        SceneLoader().LoadScene("Preloader");
        co_yield TaskStatus::TaskFailed;
        co_return;
    }
    _audioListenerProvider.Return(true);

    // Load() may be called only after the composition reports itself initialized, hence two
    // separate waits.
    _compositionController = _compositionManager.Current();
    while (!_compositionController->Initialized()) co_yield TaskStatus::Continue;
    _compositionController->Load();
    while (!_compositionController->LoadingEnded()) co_yield TaskStatus::Continue;

    _backgroundAudionManager.Play(SoundType::Menu);
    InitializeUiBind();
    const auto route =
        _mainMenuScene->RouteTo(_firstEnterItemsCtx.IsFirstEnter() ? FirstEnterRoute : MainMenuRoute, true);
    while (!route->IsShow()) co_yield TaskStatus::Continue;
    // Subscribed last, so that no renewal runs while the menu is still loading.
    _disposable.Add(Rx::EveryUpdate().Subscribe(this, &MenuSceneController::OnUpdate));
}

TaskRoutine MenuSceneController::OnUnloading() {
    if (!IsLoaded()) co_return;
    if (_compositionController) _compositionController->Unload();

    _backgroundAudionManager.Stop(SoundType::Menu);
    while (_backgroundAudionManager.PlayerIsPlaying(SoundType::Menu)) co_yield TaskStatus::Continue;

    _firstEnterItemsCtx.ClearEnter();
    // The route on top is hidden before the whole UI scene is ended.
    if (const auto top = _mainMenuScene->PeekRoute()) top->RouteHide();
    _mainMenuScene->ForceEnd();
    // Zero makes the next load renew at its first chance, without waiting out the old interval.
    _timerTime = 0;
    _disposable.Dispose();
}

void MenuSceneController::InitializeUiBind() {
    _mainMenuScene = _uiManager.CreateUiScene("MainUiScene");
    AddMenuRoutes(*_mainMenuScene);
}

// The countdown stands still while no account is available.
void MenuSceneController::OnUpdate() {
    if (!_authorizationCtx.AccountIsAvailable()) return;
    // The frame that crosses zero only counts: with 0.01 left and a frame of 0.02 it stores -0.01
    // and returns, and the next frame renews.
    if (_timerTime > 0) {
        _timerTime -= Engine::Time::Delta();
        return;
    }
    _timerTime = LimitRefreshTime;
    _authorizationCtx.UpdateServerTime(LimitRefreshTime);
    _authorizationCtx.UpdateUserSession();
}

void MenuSceneInstaller::InstallBindings(Di::Container& container) {
    BindMenuCamera(container);
    BindSpaceController(container);
    GameCore::SceneControllers::SceneControllerExtensions::BindSceneController<MenuSceneController>(container);
}

void MenuSceneInstaller::BindMenuCamera(Di::Container& container) {
    container.Bind<GameCore::Cameras::GameCamera>()
        .As<GameCore::Cameras::Interfaces::IGameCamera, Di::IInitializable>();
}

void MenuSceneInstaller::BindSpaceController(Di::Container& container) {
    using namespace UserInterface::SceneComposition;
    // One CompositionController binding answers for all three interfaces, so the container can
    // also initialize and dispose of it.
    container.Bind<CompositionController>().As<ICompositionController, Di::IDisposable, Di::IInitializable>();
}

REGISTER_TYPE(MenuSceneInstaller)

}
