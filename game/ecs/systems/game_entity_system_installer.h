#pragma once

#include "platform/di/container.h"

// The one place that says which match systems exist and in which order they run. Install it after the system groups
// and the entity contexts.
namespace Entities::EntitySystems {

class GameEntitySystemInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override;

private:
    static void BindInputSystems(Di::Container& container);
    static void BindCreationSystems(Di::Container& container);
    static void BindLogicSystems(Di::Container& container);
    static void BindNetworkSystems(Di::Container& container);
    static void BindRemoveSystems(Di::Container& container);
};

}
