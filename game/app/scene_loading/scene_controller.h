// Every scene of the flow has one controller, whose routines bring the scene up and take it down.
#pragma once

#include <climits>

#include "game/app/scene_loading/i_scene_loader.h"
#include "game/core/flow/task_status.h"
#include "platform/base/random.h"
#include "platform/di/container.h"

namespace GameCore::SceneControllers {

using Utility::Flow::Routines::TaskRoutine;
using Utility::Flow::Routines::TaskStatus;

class SceneControllerBase;

class ISceneLoaderController {
public:
    virtual ~ISceneLoaderController() = default;
    virtual void SetCurrentSceneController(SceneControllerBase& sceneController) = 0;
};

class ISceneControllerLoader {
public:
    virtual ~ISceneControllerLoader() = default;
    virtual TaskRoutine Load() = 0;
    virtual TaskRoutine Unload() = 0;
};

class SceneControllerBase : public Engine::Tracked,
                            public Di::IInjectable,
                            public Di::IInitializable,
                            public ISceneControllerLoader,
                            public ISceneController {
public:
    void Inject(Di::Container& container) override;
    void Initialize() override;

    TaskRoutine Load() final;
    TaskRoutine Unload() final;

    bool IsLoaded() const override { return _isLoaded; }
    Di::Container& SceneContainer() const override { return *_sceneContainer; }
    UserInterfaceFramework::Managers::IUiManager& UiManager() const override;

protected:
    ISceneLoaderController& SceneManager() const { return *_sceneManager; }
    ISceneLoader& SceneLoader() const { return *_sceneLoader; }

    virtual void OnLoaded() {}
    virtual void OnUnload() {}
    // Yielding TaskFailed gives up: the controller then never counts as loaded.
    virtual TaskRoutine OnLoading() { co_return; }
    // Runs whether or not the controller was loaded.
    virtual TaskRoutine OnUnloading() { co_return; }

private:
    ISceneLoaderController* _sceneManager = nullptr;
    ISceneLoader* _sceneLoader = nullptr;
    Di::Container* _sceneContainer = nullptr;
    bool _isLoaded = false;
};

struct SceneControllerExtensions {
    // The controller is the first service of its scene to be initialised. Returns the binding's identifier.
    template <class T, class... Contracts>
    static std::string BindController(Di::Container& container) {
        const std::string id = Engine::NewGuid();
        container.Bind<T>().WithId(id).template As<ISceneController, Di::IInitializable, Contracts...>().ExecutionOrder(
            INT_MIN);
        return id;
    }

    template <class T, class... Contracts>
    static void BindSceneController(Di::Container& container) {
        BindController<T, Contracts...>(container);
    }
};

}
