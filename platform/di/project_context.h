// The root container, which lives for the whole run. Every scene's and every session's container is below it.
#pragma once

#include "platform/di/container.h"

namespace Di::ProjectContext {

// Empty until something is installed in it.
Container& Root();

// Installs the bindings and starts the container. Call it once, before the first scene is loaded.
void Start(Installer& installer);

// Disposes every container, the newest first. `Engine::ResetAll` does this too.
void Shutdown();

}
