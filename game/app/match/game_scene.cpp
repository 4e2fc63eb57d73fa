/*
 * Starts and ends a match scene in coroutines that can pause between frames. Loading goes back to
 * the preloader when the data or the connection is missing; otherwise it starts the music, sets up
 * the screens and reports to the game manager, in that order. The installer binds this controller
 * with the match's services and the optional pieces that the scene supplies, among them the data
 * that the navigation loader hands to RecastManager.
 */
#include "game/app/match/game_scene.h"

#include "game/app/match/game_play_installer.h"
#include "game/core/logging/debug_log.h"
#include "game/data/root_data_context.h"
#include "game/gameplay/bots/navigation/recast_manager.h"
#include "game/gameplay/modes/sessions/i_game_manager.h"
#include "game/network/room/net_manager.h"
#include "game/presentation/audio/background_audion_manager.h"
#include "game/presentation/camera/game_camera.h"
#include "platform/assets/registry.h"

namespace GameLayer::Scenes::Game {

using namespace GameCore::SceneControllers;
using Plugins::RecastNavigation::Recast::Vessin::RecastManager;

constexpr auto MatchMusic = AudioSystem::BackgroundAudionManager::SoundType::Game;

TaskRoutine GameSceneController::OnLoading() {
    // Checked before anything starts, so a refused load leaves no music or screens behind.
    if (!_dataContext.IsInitialized() || !_netManager.IsConnected()) {
        SceneLoader().LoadScene("Preloader");
        co_yield TaskStatus::TaskFailed;
        co_return;
    }
    _backgroundAudionManager.Play(MatchMusic);
    // The screens come before GameSceneIsLoaded(), so that the manager's answer to that call finds
    // them set up.
    _gameManager.Controller().InitUi(_uiManager);
    _gameManager.GameSceneIsLoaded();
}

TaskRoutine GameSceneController::OnUnloading() {
    if (!IsLoaded()) co_return;
    _backgroundAudionManager.Stop(MatchMusic);
    while (_backgroundAudionManager.PlayerIsPlaying(MatchMusic)) co_yield TaskStatus::Continue;
    // Reached only when the music has stopped playing, so the screens stay until then.
    _gameManager.Controller().DisposeUi();
}

void NavigationMeshLoader::OnScenePostLoad() {
    using namespace GameCore::Logging;
    // Leaves _isLoaded false, so that OnScenePreUnload() has nothing to clear.
    if (!_navMeshData) return DebugLog::Warning(LogCtg::SceneManagement, "Could not found navigation mesh data");
    RecastManager::LoadNavigation(_navMeshData->RawData());
    _isLoaded = true;
}

void NavigationMeshLoader::OnScenePreUnload() {
    if (_isLoaded) RecastManager::ClearNavMesh();
}

namespace Additives {

void GameSceneInstaller::InstallBindings(Di::Container& container) {
    using namespace GameCore::GameSettings;
    using namespace GameCore::SpawnManagement;
    SceneControllerExtensions::BindSceneController<GameSceneController>(container);
    container.Install<GamePlayInstaller>();
    container.Bind<SpawnManager>().As<ISpawnManager, Di::IInitializable>();
    // WhenInjectedInto keeps this camera to GameCamera; other services that ask for a Camera are
    // not given it by this binding.
    if (_interactionCamera)
        container.BindInstance(*_interactionCamera).WhenInjectedInto<GameCore::Cameras::GameCamera>();
    container.Bind<GameQuality::MapRenderQualityManager>().As<Di::IInitializable, Di::IDisposable>();
    container.BindInstance(*_spawnPreset).As<ISpawnPointsPreset>();
    container.Bind<NavigationMeshLoader>().As<IScenePostLoadEvent>();
    if (_navMeshData) container.BindInstance(*_navMeshData);
    if (_renderQualityPreset) container.BindInstance(*_renderQualityPreset).As<IMapRenderQualityPreset>();
}

REGISTER_TYPE(GameSceneInstaller);

}

}
