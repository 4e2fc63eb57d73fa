/*
 * Gives a scene its container in a fixed order: choose the parents, run the installers, build,
 * then inject the components below the scene's root nodes. `Run` and `OnAwake` share `Build`, but
 * `Run` initialises at once while waking leaves that to `OnStart`. The container pointer itself
 * records that the context has run.
 */
#include "platform/di/scene_context.h"

#include "platform/assets/registry.h"
#include "platform/base/errors.h"
#include "platform/base/loop.h"
#include "platform/di/project_context.h"
#include "platform/scene/scene.h"

namespace Di {
namespace {

struct SceneParents {
    std::vector<Container*> Containers;

    // An empty child of theirs, so that they keep their services even if they are disposed during a load.
    std::unique_ptr<Container> Anchor;
} sceneParents;

const Engine::ResetHook sceneParentsReset([] { sceneParents = {}; });

}

REGISTER_TYPE(SceneContext)

void InjectComponents(Container& container, const Engine::Node& node) {
    for (const auto& component : node.GetComponentsInChildren<IInjectable>(Engine::Search::IncludeInactive)) {
        if (component) component->Inject(container);
    }
}

void SceneContext::SetParentContainers(const std::vector<Container*>& parents) {
    // The new anchor is made before the assignment drops the old one, so a parent named in both
    // keeps a child throughout.
    sceneParents = {parents, parents.empty() ? nullptr : std::make_unique<Container>(parents)};
}

void SceneContext::Run() {
    if (HasRun()) throw Engine::InvalidOperationError("The scene context has run already.");
    Build();
    _container->Initialize();
}

Container& SceneContext::GetContainer() const {
    if (!HasRun()) throw Engine::InvalidOperationError("The scene context has not run yet.");
    return *_container;
}

void SceneContext::Build() {
    _container = sceneParents.Containers.empty() ? ProjectContext::Root().CreateChild()
                                                 : std::make_shared<Container>(sceneParents.Containers);
    for (const auto& installer : GetComponents<Installer>()) installer->InstallBindings(*_container);
    _container->Build();
    for (const auto& root : Engine::Scene::Of(GetNode()).RootNodes()) {
        if (root) InjectComponents(*_container, *root);
    }
}

void SceneContext::OnAwake() {
    if (!_autoRun || HasRun()) return;
    Build();
    _isInitializeDue = true;
}

void SceneContext::OnStart() {
    // Only `OnAwake` sets the flag, so services that `Run` has initialised are not initialised
    // again here.
    if (std::exchange(_isInitializeDue, false)) _container->Initialize();
}

void SceneContext::OnDestroy() {
    if (_container) _container->Dispose();
}

}
