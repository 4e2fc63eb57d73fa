// Binds the console's services, and starts collecting the log for it.
#pragma once

#include "platform/di/installer.h"

namespace GameCore::GameConsole {

class DeveloperConsoleInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override;
};

}
