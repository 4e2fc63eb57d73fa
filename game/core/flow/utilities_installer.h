// Binds the shared routine dispatchers and the schedulers of the three frame phases.
#pragma once

#include "platform/di/installer.h"

namespace GameCore::Utilities {

class UtilitiesInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override;
};

}
