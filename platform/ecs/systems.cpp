#include "platform/ecs/systems.h"

namespace Ecs {

std::string ISystem::ClassName() const { return Engine::TypeName(typeid(*this)); }

Systems& Systems::Add(ISystem& system) {
    if (auto* kind = dynamic_cast<IInitializeSystem*>(&system)) _initializeSystems.push_back(kind);
    if (auto* kind = dynamic_cast<IExecuteSystem*>(&system)) _executeSystems.push_back(kind);
    if (auto* kind = dynamic_cast<ICleanupSystem*>(&system)) _cleanupSystems.push_back(kind);
    if (auto* kind = dynamic_cast<ITearDownSystem*>(&system)) _tearDownSystems.push_back(kind);
    return *this;
}

void Systems::Initialize() {
    for (IInitializeSystem* system : _initializeSystems) system->Initialize();
}

void Systems::Execute() {
    for (IExecuteSystem* system : _executeSystems) system->Execute();
}

void Systems::Cleanup() {
    for (ICleanupSystem* system : _cleanupSystems) system->Cleanup();
}

void Systems::TearDown() {
    for (ITearDownSystem* system : _tearDownSystems) system->TearDown();
}

}  // namespace Ecs
