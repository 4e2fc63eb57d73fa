/*
 * Declares what a map scene adds to the game: a controller for the start and end of the match, a
 * loader for the navigation mesh, and an installer that binds both. The installer is a component
 * of the scene, with its fields filled from the scene's data. It passes them to the container,
 * which supplies the constructor arguments of the other two.
 */
#pragma once

#include "game/app/scene_loading/scene_controller.h"
#include "game/gameplay/bots/navigation/nav_mesh_data.h"
#include "game/gameplay/modes/spawning/spawn_manager.h"
#include "game/settings/local/quality/map_render_quality_manager.h"
#include "platform/di/installer.h"

// What makes a scene a map. Its root says:
//
//     SceneContext: {}
//     MapSpawnPointsPreset: {spawnPoints: [...]}
//     GameSceneInstaller: {spawnPreset: ., navMeshData: {scene: Foundry}}
namespace Engine {
class Camera;
}
namespace GameCore::Network::Interfaces {
class INetManager;
}
namespace GameCore::SessionModes::Game::Interfaces {
class IGameManager;
}
namespace GameLayer::AudioSystem {
class BackgroundAudionManager;
}
namespace GameLayer::DataContexts {
class DataContext;
}

namespace GameLayer::Scenes::Game {

using Plugins::RecastNavigation::Recast::Vessin::NavMeshData;

// Starts the match's music and screens, and then tells the game manager that the map has loaded.
class GameSceneController final : public GameCore::SceneControllers::SceneControllerBase {
public:
    // Only references are kept, so all five services must outlive the controller.
    GameSceneController(GameCore::SessionModes::Game::Interfaces::IGameManager& gameManager,
                        DataContexts::DataContext& dataContext, GameCore::Network::Interfaces::INetManager& netManager,
                        GameCore::UserInterfaceFramework::Managers::IUiManager& uiManager,
                        AudioSystem::BackgroundAudionManager& backgroundAudionManager)
        : _gameManager(gameManager),
          _dataContext(dataContext),
          _netManager(netManager),
          _uiManager(uiManager),
          _backgroundAudionManager(backgroundAudionManager) {}

private:
    GameCore::SceneControllers::TaskRoutine OnLoading() override;
    // A coroutine because it waits, frame by frame, for the music to stop.
    GameCore::SceneControllers::TaskRoutine OnUnloading() override;

    GameCore::SessionModes::Game::Interfaces::IGameManager& _gameManager;
    DataContexts::DataContext& _dataContext;
    GameCore::Network::Interfaces::INetManager& _netManager;
    GameCore::UserInterfaceFramework::Managers::IUiManager& _uiManager;
    AudioSystem::BackgroundAudionManager& _backgroundAudionManager;
};

// Nobody can walk on a map without a navigation mesh.
class NavigationMeshLoader final : public GameCore::SceneControllers::IScenePostLoadEvent,
                                   public GameCore::SceneControllers::IScenePreUnloadEvent {
public:
    // Null is allowed and means a map without a mesh; OnScenePostLoad() then logs a warning and
    // loads nothing.
    explicit NavigationMeshLoader(NavMeshData* navMeshData) : _navMeshData(navMeshData) {}

    void OnScenePostLoad() override;
    void OnScenePreUnload() override;

private:
    Engine::Ref<NavMeshData> _navMeshData;
    // Set once the mesh has gone to RecastManager, so that a loader which loaded nothing does not
    // clear the manager's mesh.
    bool _isLoaded = false;
};

namespace Additives {

class GameSceneInstaller final : public Engine::Component, public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override;

    // The scene's data names these without the underscore: spawnPreset fills _spawnPreset.
    STORED_FIELDS(_interactionCamera, _renderQualityPreset, _spawnPreset, _navMeshData)

private:
    // All but the spawn points may be left out.
    Engine::Ref<Engine::Camera> _interactionCamera;
    // When unset, no IMapRenderQualityPreset is bound here, though MapRenderQualityManager still
    // is.
    Engine::Ref<GameCore::GameSettings::GameQuality::MapRenderQualityPreset> _renderQualityPreset;
    // The installer dereferences it without a null check, so every map has to set it.
    Engine::Ref<GameCore::SpawnManagement::MapSpawnPointsPreset> _spawnPreset;
    // Bound only when set; NavigationMeshLoader takes it as a pointer for that reason.
    Engine::Ref<NavMeshData> _navMeshData;
};

}

}
