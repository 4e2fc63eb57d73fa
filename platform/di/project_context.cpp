/*
 * Keeps one shared container that is made on first use and dropped after its disposal, so a `Root`
 * call after `Shutdown` yields a fresh, empty one.
 */
#include "platform/di/project_context.h"

#include "platform/base/loop.h"

namespace Di::ProjectContext {
namespace {

std::shared_ptr<Container> projectContainer;
const Engine::ResetHook projectReset(&Shutdown, Engine::ResetHook::Services);

}

Container& Root() {
    if (!projectContainer) projectContainer = std::make_shared<Container>();
    return *projectContainer;
}

void Start(Installer& installer) {
    installer.InstallBindings(Root());
    Root().Start();
}

void Shutdown() {
    if (!projectContainer) return;
    projectContainer->DisposeWithDescendants();
    projectContainer.reset();
}

}
