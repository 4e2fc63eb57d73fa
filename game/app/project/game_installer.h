// Binds everything that lives for the whole run. The container must already have the two clients and the phone's
// services; see Application.
#pragma once

#include "platform/assets/asset.h"
#include "platform/base/stored.h"
#include "platform/di/container.h"

namespace GameCore::InventorySystem {
class ItemCatalogs;
}

namespace GameLayer {

class GameInstaller final : public Engine::Asset, public Di::Installer {
public:
    STORED_FIELDS(_itemCatalogs)

    void InstallBindings(Di::Container& container) override;

private:
    Engine::Ref<GameCore::InventorySystem::ItemCatalogs> _itemCatalogs;
};

}
