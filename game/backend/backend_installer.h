// The bindings of the backend's contracts, the catalog, purchases and analytics. The container must also hold an
// Online::BackendClient, the phone's services, the configuration and the project's version.
#pragma once

#include "platform/di/installer.h"

namespace GameCore::Backend {

class BackendInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override;
};

}
