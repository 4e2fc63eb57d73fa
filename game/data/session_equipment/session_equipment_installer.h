// The three equipment services of a room session.
#pragma once

#include "platform/di/installer.h"

namespace GameCore::DataContexts::SessionEquipment::Impl {

class SessionEquipmentInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override;
};

}
