// How the game changes scenes, and the notices that a scene's services can ask for.
#pragma once

#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/scene/scene.h"

namespace Di {
class Container;
}

namespace GameCore::UserInterfaceFramework::Managers {
class IUiManager;
}

namespace GameCore::SceneControllers {

class ISceneLoader;

using SceneLoaderEvent = Engine::Event<ISceneLoader&, const Engine::Scene&>;

class ISceneController {
public:
    virtual ~ISceneController() = default;
    virtual bool IsLoaded() const = 0;
    virtual Di::Container& SceneContainer() const = 0;
    virtual UserInterfaceFramework::Managers::IUiManager& UiManager() const = 0;
};

class ISceneLoaderListener {
public:
    virtual ~ISceneLoaderListener() = default;
    virtual void StartSceneLoading(const std::string& loadingSceneName) = 0;
    virtual void EndSceneLoading(const std::string& loadingSceneName) = 0;
    virtual void SceneLoadingProgress(const std::string& loadingSceneName, float progress) = 0;
};

class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;

    SceneLoaderEvent SceneLoaded;
    SceneLoaderEvent SceneUnload;
    // These two forget their handlers once they have fired.
    SceneLoaderEvent ScenePostLoadCallback;
    SceneLoaderEvent SceneUnLoadCallback;

    // Missing between the end of one scene's controller and the registration of the next.
    virtual Engine::Ref<ISceneController> SceneController() const = 0;
    virtual Engine::Scene CurrentScene() const = 0;
    virtual std::string ViewLoadingKey() const = 0;
    virtual bool InLoading() const = 0;

    // Both return at once. Requests are served one at a time, in order. Without parents, the new scene's container is
    // a child of the project's.
    virtual void LoadScene(std::string sceneName, std::vector<std::string> decoratorScenes,
                           std::vector<std::string> additiveScenes, std::vector<Di::Container*> parentContainers) = 0;
    void LoadScene(std::string sceneName, std::vector<Di::Container*> parentContainer = {}) {
        LoadScene(std::move(sceneName), {}, {}, std::move(parentContainer));
    }

    virtual Engine::Subscription Report(Engine::Ref<ISceneLoaderListener> listener) = 0;
};

// Contracts for the services of a scene's container, in the order in which they are called.
class ICurrentSceneLoadedEvent {
public:
    virtual ~ICurrentSceneLoadedEvent() = default;
    virtual void SceneLoaded() = 0;
};

class IScenePostLoadEvent {
public:
    virtual ~IScenePostLoadEvent() = default;
    virtual void OnScenePostLoad() = 0;
};

class IScenePreUnloadEvent {
public:
    virtual ~IScenePreUnloadEvent() = default;
    virtual void OnScenePreUnload() = 0;
};

class ICurrentSceneUnloadEvent {
public:
    virtual ~ICurrentSceneUnloadEvent() = default;
    virtual void SceneUnload() = 0;
};

}
