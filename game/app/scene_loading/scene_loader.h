// Changes scenes, one load at a time: takes the current scene down, loads the next, builds its container and runs its
// controller. At start it adopts the scene that is already open.
#pragma once

#include "game/app/scene_loading/scene_controller.h"
#include "game/core/config/config.h"
#include "game/core/flow/routine_dispatcher.h"

namespace GameCore::SceneControllers {

// Both delays start at 0, and the class offers no way to change a value from outside: its readers
// see only the three accessors.
class SceneLoaderConfiguration : public Configuration::GameConfigBase {
public:
    const std::string& ViewLoadingKey() const { return _viewLoadingKey; }
    // Game seconds for the door to close, and to open again.
    float DelayStartLoading() const { return _delayStartLoading; }
    float DelayEndLoading() const { return _delayEndLoading; }

    // Names the same three fields that are declared below; a setting added there belongs in this
    // list too.
    STORED_FIELDS(_viewLoadingKey, _delayStartLoading, _delayEndLoading)

private:
    std::string _viewLoadingKey;
    float _delayStartLoading = 0;
    float _delayEndLoading = 0;
};

// Wears two faces over one state: ISceneLoader for code that asks for scenes,
// ISceneLoaderController for the scene controllers that report themselves.
class SceneLoader final : public Engine::Tracked, public ISceneLoaderController, public ISceneLoader {
public:
    explicit SceneLoader(Configuration::Config<SceneLoaderConfiguration> config) : _config(std::move(config)) {}

    Engine::Ref<ISceneController> SceneController() const override { return _currentSceneController; }
    Engine::Scene CurrentScene() const override { return _currentScene; }
    // Returns a copy, so the caller's string does not depend on how long the configuration lives.
    std::string ViewLoadingKey() const override { return _config->ViewLoadingKey(); }
    bool InLoading() const override { return _inLoading; }

    using ISceneLoader::LoadScene;
    // This override would hide the base's other LoadScene overloads if the using declaration above
    // did not bring them back. The parents arrive as raw pointers but are kept as weak ones, so
    // each container has to be owned by a shared_ptr when the call is made.
    void LoadScene(std::string sceneName, std::vector<std::string> decoratorScenes,
                   std::vector<std::string> additiveScenes, std::vector<Di::Container*> parentContainers) override;
    Engine::Subscription Report(Engine::Ref<ISceneLoaderListener> listener) override;
    void SetCurrentSceneController(SceneControllerBase& sceneController) override;

private:
    struct Request {
        std::string sceneName;
        std::vector<std::string> decoratorScenes;
        std::vector<std::string> additiveScenes;
        // A room session can end while its scene waits its turn.
        std::vector<std::weak_ptr<Di::Container>> parentContainers;
    };

    // Request is taken by value so that it lives in the coroutine's own frame; a reference could
    // dangle after the first wait.
    Engine::Routine LoadingSceneProcess(Request request);
    Engine::Routine InitializeFirstScene();
    Engine::Routine DisposeCurrentScene();
    Engine::Routine UnloadAllSubScene();
    Engine::Routine LoadScenes(Request request);
    Engine::Routine InitializeCurrentScene();
    Engine::Routine RunToEnd(TaskRoutine routine);
    void RunSceneContexts();
    void RaiseOnce(SceneLoaderEvent& event);

    Configuration::Config<SceneLoaderConfiguration> _config;
    Engine::Ref<SceneControllerBase> _currentSceneController;
    Utility::Flow::Routines::ManualRoutineDispatcher _routineDispatcher;
    // The event carries a function to apply to a listener, so this one event can deliver any
    // method of ISceneLoaderListener.
    Engine::Event<const std::function<void(ISceneLoaderListener&)>&> _listenerList;
    Engine::Scene _currentScene;
    std::vector<Engine::Scene> _decoratorScenes;
    std::vector<Engine::Scene> _additiveScenes;
    int _requestsMade = 0;
    int _requestsTaken = 0;
    bool _inLoading = false;
};

class SceneControllersInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override;
};

}
