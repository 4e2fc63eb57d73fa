// The bindings of the player's data: the root, its children by their contracts, and the analytics that watch them.
#pragma once

#include "platform/di/installer.h"

namespace GameLayer::DataContexts {

class DataContextsInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override;
};

}
