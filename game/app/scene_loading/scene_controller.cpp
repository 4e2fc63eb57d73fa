/*
 * Carries one scene's controller through its life: it registers with the scene loader on
 * initialisation, and the loader then steps its Load and, later, its Unload.
 */
#include "game/app/scene_loading/scene_controller.h"

namespace GameCore::SceneControllers {

void SceneControllerBase::Inject(Di::Container& container) {
    _sceneManager = &container.Resolve<ISceneLoaderController>();
    _sceneLoader = &container.Resolve<ISceneLoader>();
    _sceneContainer = &container;
}

void SceneControllerBase::Initialize() { SceneManager().SetCurrentSceneController(*this); }

UserInterfaceFramework::Managers::IUiManager& SceneControllerBase::UiManager() const {
    return SceneContainer().Resolve<UserInterfaceFramework::Managers::IUiManager>();
}

TaskRoutine SceneControllerBase::Load() {
    for (TaskRoutine loading = OnLoading(); loading.MoveNext();) {
        // Ends before _isLoaded is set, so Unload will skip the unload notices too.
        if (loading.Current() == TaskStatus::TaskFailed) co_return;
        co_yield loading.Current();
    }
    _isLoaded = true;
    for (auto* service : SceneContainer().ResolveAll<ICurrentSceneLoadedEvent>()) service->SceneLoaded();
    OnLoaded();
}

// Not a coroutine itself: the notices go out during the call, and only OnUnloading is left for the
// caller to step.
TaskRoutine SceneControllerBase::Unload() {
    if (_isLoaded) {
        for (auto* service : SceneContainer().ResolveAll<ICurrentSceneUnloadEvent>()) service->SceneUnload();
        OnUnload();
    }
    return OnUnloading();
}

}
