/*
 * Changes scenes one request at a time. LoadScene queues a routine that takes down the current
 * controller, unloads the extra scenes, loads the new ones and runs their contexts. Running a
 * context makes the new controller register itself through SetCurrentSceneController, and the
 * routine waits for that before stepping the controller's Load. The first scene is already open,
 * so its registration alone starts the shorter InitializeFirstScene. Both paths hold _inLoading
 * until they end, which keeps later requests waiting.
 */
#include "game/app/scene_loading/scene_loader.h"

#include "platform/assets/registry.h"
#include "platform/assets/scene_loading.h"
#include "platform/di/scene_context.h"

namespace GameCore::SceneControllers {
namespace {

using Engine::LoadSceneMode;

Engine::Scene LoadedScene(const Engine::Operation<Engine::Scene>& load) {
    if (load.Failed()) throw Engine::InvalidOperationError("The scene load was given up: " + load.FailureText());
    return load.Result();
}

// None when one of them has been disposed.
std::optional<std::vector<Di::Container*>> LivingContainers(
    const std::vector<std::weak_ptr<Di::Container>>& containers) {
    std::vector<Di::Container*> living;
    for (const auto& container : containers) {
        // Both checks are needed: a container can be disposed while something still holds it.
        if (container.expired() || container.lock()->IsDisposed()) return std::nullopt;
        living.push_back(container.lock().get());
    }
    return living;
}

}

void SceneLoader::LoadScene(std::string sceneName, std::vector<std::string> decoratorScenes,
                            std::vector<std::string> additiveScenes, std::vector<Di::Container*> parentContainers) {
    Request request{std::move(sceneName), std::move(decoratorScenes), std::move(additiveScenes)};
    // Parents are kept as weak pointers because a request may wait in the queue for longer than
    // they live.
    for (Di::Container* parent : parentContainers) request.parentContainers.push_back(parent->weak_from_this());
    Engine::Start(this, LoadingSceneProcess(std::move(request)));
}

Engine::Subscription SceneLoader::Report(Engine::Ref<ISceneLoaderListener> listener) {
    if (!listener) throw Engine::ArgumentNullError("", "listener");
    return _listenerList.Add(listener, [listener](const auto& notice) { notice(*listener); });
}

void SceneLoader::SetCurrentSceneController(SceneControllerBase& sceneController) {
    _currentSceneController = sceneController;
    // During a load the waiting routine picks the controller up itself. Only a registration
    // outside any load belongs to the first scene.
    if (!_inLoading) Engine::Start(this, InitializeFirstScene());
}

// A failure anywhere ends the routine, is logged by the runner, and leaves the loader idle.
Engine::Routine SceneLoader::LoadingSceneProcess(Request request) {
    // The turn keeps requests in order. If both counters stand at 3, two requests get turns 3 and
    // 4; the first raises _requestsTaken to 4, and the second then waits only for _inLoading to
    // clear.
    const int turn = _requestsMade++;
    while (_inLoading || turn != _requestsTaken) co_await Engine::NextFrame();
    ++_requestsTaken;
    _inLoading = true;
    const Engine::Finally becomeIdle(this, [this] { _inLoading = false; });
    co_await Engine::NextFrame();

    co_await DisposeCurrentScene();
    co_await UnloadAllSubScene();

    // A scene cannot be built on a session that has ended; whoever ended it has asked for the next scene.
    const auto parents = LivingContainers(request.parentContainers);
    if (!parents) co_return;
    // Must come before the loads, because a scene's context uses these parents when it builds its
    // container.
    Di::SceneContext::SetParentContainers(*parents);

    co_await LoadScenes(request);
    // _inLoading is still true here, so the controller's registration does not start
    // InitializeFirstScene as well.
    RunSceneContexts();
    while (!_currentSceneController) co_await Engine::NextFrame();

    _listenerList([&](ISceneLoaderListener& listener) {
        listener.SceneLoadingProgress(request.sceneName, 1);
        listener.EndSceneLoading(request.sceneName);
    });
    co_await InitializeCurrentScene();
}

Engine::Routine SceneLoader::InitializeFirstScene() {
    _inLoading = true;
    const Engine::Finally becomeIdle(this, [this] { _inLoading = false; });
    _currentScene = Engine::Scene::Active();
    co_await InitializeCurrentScene();
}

Engine::Routine SceneLoader::DisposeCurrentScene() {
    // Both notices go out before the delay, while the old scene is still whole.
    RaiseOnce(SceneUnLoadCallback);
    SceneUnload(*this, _currentScene);
    co_await Engine::Seconds(_config->DelayStartLoading());
    if (!_currentSceneController) co_return;

    for (auto* service : _currentSceneController->SceneContainer().ResolveAll<IScenePreUnloadEvent>())
        service->OnScenePreUnload();
    co_await RunToEnd(_currentSceneController->Unload());
    // Cleared so that the wait in LoadingSceneProcess ends on the new controller and not on this
    // one.
    _currentSceneController = nullptr;
}

Engine::Routine SceneLoader::UnloadAllSubScene() {
    // Emptying _decoratorScenes also makes the next load use Single mode.
    std::vector<Engine::Scene> scenes = std::exchange(_additiveScenes, {});
    for (const Engine::Scene& scene : std::exchange(_decoratorScenes, {})) scenes.push_back(scene);
    for (const Engine::Scene& scene : scenes) {
        const auto unload = Engine::UnloadSceneAsync(scene);
        co_await unload;
    }
}

Engine::Routine SceneLoader::LoadScenes(Request request) {
    // Evaluated anew for each load. With decorators A and B, A loads as Single, then B and the
    // main scene as Additive; without decorators the main scene is Single.
    const auto mode = [this] { return _decoratorScenes.empty() ? LoadSceneMode::Single : LoadSceneMode::Additive; };
    for (const std::string& name : request.decoratorScenes) {
        const auto load = Engine::LoadSceneAsync(name, mode());
        co_await load;
        _decoratorScenes.push_back(LoadedScene(load));
    }

    _listenerList([&](ISceneLoaderListener& listener) {
        listener.StartSceneLoading(request.sceneName);
        listener.SceneLoadingProgress(request.sceneName, 0);
    });
    const auto target = Engine::LoadSceneAsync(request.sceneName, mode());
    while (!target.IsDone()) {
        _listenerList([&](ISceneLoaderListener& listener) {
            listener.SceneLoadingProgress(request.sceneName, target.Progress());
        });
        co_await Engine::NextFrame();
    }
    _currentScene = LoadedScene(target);
    Engine::Scene::SetActive(_currentScene);

    for (const std::string& name : request.additiveScenes) {
        const auto load = Engine::LoadSceneAsync(name, LoadSceneMode::Additive);
        co_await load;
        _additiveScenes.push_back(LoadedScene(load));
    }
}

void SceneLoader::RunSceneContexts() {
    for (const auto& root : _currentScene.RootNodes()) {
        const auto context = root->GetComponentInChildren<Di::SceneContext>();
        // A context that has already run is skipped, so its services are not bound twice.
        if (context && !context->HasRun()) context->Run();
    }
}

Engine::Routine SceneLoader::InitializeCurrentScene() {
    RaiseOnce(ScenePostLoadCallback);
    co_await RunToEnd(_currentSceneController->Load());
    for (auto* service : _currentSceneController->SceneContainer().ResolveAll<IScenePostLoadEvent>())
        service->OnScenePostLoad();
    SceneLoaded(*this, _currentScene);
    // The loader still counts as loading during this delay, so the next request starts only after
    // it.
    co_await Engine::Seconds(_config->DelayEndLoading());
}

Engine::Routine SceneLoader::RunToEnd(TaskRoutine routine) {
    _routineDispatcher.EnqueueRoutine(_currentSceneController, std::move(routine));
    // Steps the routine once a frame until the dispatcher has nothing active.
    while (_routineDispatcher.HaveActiveRoutines()) {
        _routineDispatcher.Do();
        co_await Engine::NextFrame();
    }
}

// The event is emptied before the call, so a handler added while it fires is kept for the next
// time.
void SceneLoader::RaiseOnce(SceneLoaderEvent& event) { std::exchange(event, {}).Invoke(*this, _currentScene); }

void SceneControllersInstaller::InstallBindings(Di::Container& container) {
    container.Bind<SceneLoader>().As<ISceneLoader, ISceneLoaderController>();
}

REGISTER_TYPE(SceneLoaderConfiguration)

}
