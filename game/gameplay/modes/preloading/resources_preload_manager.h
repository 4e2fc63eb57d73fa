// Preloads the views and sounds of every participant's avatar and weapons, so that entities can show without waiting.
#pragma once

#include "game/core/config/config.h"
#include "game/gameplay/modes/preloading/item_loaders.h"

namespace GameCore::DataContexts::ResourceManagement {
class IResourcesDataContext;
}
namespace GameCore::DataContexts::SessionEquipment {
class ISessionEquipmentProvider;
}
namespace GameCore::UserInterfaceFramework::UserControls::UiSign::Configs {
class UiSignConfiguration;
}

namespace GameLayer::GameModes::Utils {

// Owns the three loaders and joins their completion into one event. The services passed in as
// references are shared by the loaders and must outlive the manager.
class ResourcesPreloadManager final
    : public Engine::Tracked,
      public GameCore::SessionModes::Implementation::ItemLoader::IResourcesPreloadManager,
      public Di::IDisposable {
public:
    using SignConfig = GameCore::Configuration::Config<
        GameCore::UserInterfaceFramework::UserControls::UiSign::Configs::UiSignConfiguration>;

    ResourcesPreloadManager(GameCore::Entities::Views::IEntityViewFactory& viewFactory,
                            GameCore::DataContexts::SessionEquipment::ISessionEquipmentProvider& equipmentProvider,
                            GameCore::AudioSystem::IAudioClipsProvider& audioClipsProvider,
                            const SignConfig& signConfigs,
                            GameCore::DataContexts::ResourceManagement::IResourcesDataContext& resourceCtx);

    // Needs the players' equipment to be known already: it is read during the call, and an item
    // that is missing then is not asked for later.
    void LoadPlayerItems(const std::vector<GameCore::Network::UserId>& playerIds) override;
    void LoadConfigResources() override;
    // Releases what the loaders have loaded; a new load may follow.
    void Unload() override;
    // Detaches the handlers without unloading, so call Unload as well when the resources are to
    // go.
    void Dispose() override;

private:
    void OnLoaderFinished();

    GameCore::DataContexts::SessionEquipment::ISessionEquipmentProvider& _equipmentProvider;
    SignConfig _signConfigs;
    // Each loader keeps its own lists, so unloading one releases only the keys that it loaded
    // itself.
    AvatarItemLoader _avatarItemLoader;
    WeaponItemLoader _weaponItemLoader;
    SoundsLoader _soundsLoader;
};

}
