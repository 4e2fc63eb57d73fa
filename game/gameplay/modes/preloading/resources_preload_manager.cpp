/*
 * Gathers the avatar and weapons of the given players from their session equipment and passes them
 * to one loader per kind, with the sign sounds going to a third. Each loader reports its own end
 * to OnLoaderFinished, which raises LoadFinished once all three are loaded. Both LoadPlayerItems
 * and LoadConfigResources must therefore be called before the whole can finish.
 */
#include "game/gameplay/modes/preloading/resources_preload_manager.h"

#include "game/core/logging/debug_log.h"
#include "game/data/session_equipment/i_session_equipment_context.h"
#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/gameplay/combat/items/records/i_items.h"
#include "game/settings/data/resources_data_context.h"
#include "game/ui/routes/controls/ui_sign_configuration.h"

namespace GameLayer::GameModes::Utils {

using GameCore::DataContexts::Items::ItemCategoryType;
using GameCore::DataContexts::SessionEquipment::ISessionEquipmentProvider;
using GameCore::Network::UserId;

namespace {

// Appends the user's first item of the category. A missing item is logged and skipped, so the list
// may be shorter than the number of players, and the rest still load.
template <class TItem>
void Collect(const ISessionEquipmentProvider& equipment, UserId user, ItemCategoryType category,
             std::vector<std::shared_ptr<TItem>>& items) {
    std::shared_ptr<TItem> item;
    if (equipment.TryGetFirstItem(user, static_cast<uint8_t>(category), item)) return items.push_back(std::move(item));
    GameCore::Logging::DebugLog::WarningFormat(GameCore::Logging::LogCtg::GamePlay, "Can`t get player ({0}) item {1}",
                                               user, category);
}

}

ResourcesPreloadManager::ResourcesPreloadManager(
    GameCore::Entities::Views::IEntityViewFactory& viewFactory, ISessionEquipmentProvider& equipmentProvider,
    GameCore::AudioSystem::IAudioClipsProvider& audioClipsProvider, const SignConfig& signConfigs,
    GameCore::DataContexts::ResourceManagement::IResourcesDataContext& resourceCtx)
    : _equipmentProvider(equipmentProvider),
      _signConfigs(signConfigs),
      _avatarItemLoader(viewFactory, audioClipsProvider),
      _weaponItemLoader(viewFactory, audioClipsProvider,
                        resourceCtx.GetData<GameCore::InventorySystem::ProjectileCatalog>()),
      _soundsLoader(viewFactory, audioClipsProvider) {
    // Subscribed before any load can start, because a loader with nothing to wait for reports
    // inside its BeginLoad.
    _avatarItemLoader.LoadingFinished.Add(this, &ResourcesPreloadManager::OnLoaderFinished);
    _weaponItemLoader.LoadingFinished.Add(this, &ResourcesPreloadManager::OnLoaderFinished);
    _soundsLoader.LoadingFinished.Add(this, &ResourcesPreloadManager::OnLoaderFinished);
}

// Only stops listening to the loaders. What they have loaded stays until Unload.
void ResourcesPreloadManager::Dispose() {
    _avatarItemLoader.LoadingFinished.RemoveAll(this);
    _weaponItemLoader.LoadingFinished.RemoveAll(this);
    _soundsLoader.LoadingFinished.RemoveAll(this);
}

void ResourcesPreloadManager::LoadPlayerItems(const std::vector<UserId>& playerIds) {
    std::vector<std::shared_ptr<::Common::Items::IAvatarItem>> avatars;
    std::vector<std::shared_ptr<::Common::Items::IWeaponItem>> weapons;
    for (const UserId user : playerIds) {
        Collect(_equipmentProvider, user, ItemCategoryType::Avatar, avatars);
        Collect(_equipmentProvider, user, ItemCategoryType::PrimaryWeapon, weapons);
        // Both weapon categories go into one list: two fully equipped players give two avatars and
        // four weapons.
        Collect(_equipmentProvider, user, ItemCategoryType::SecondaryWeapon, weapons);
    }
    // Started even with an empty list, since a loader that never began does not count as loaded
    // and would keep LoadFinished from coming.
    _avatarItemLoader.BeginLoad(avatars);
    _weaponItemLoader.BeginLoad(weapons);
}

void ResourcesPreloadManager::LoadConfigResources() {
    // The configuration is read at the time of the call, not when the manager is made.
    const auto& signs = _signConfigs.Value();
    _soundsLoader.BeginLoad(
        {signs.InspectedLockSfxKey(), signs.InspectedLostSfxKey(), signs.TargetLockSfxKey(), signs.TargetLostSfxKey()});
}

// Returns every loader to its unloaded stage, so LoadFinished needs all three to be loaded anew.
void ResourcesPreloadManager::Unload() {
    _weaponItemLoader.Unload();
    _avatarItemLoader.Unload();
    _soundsLoader.Unload();
}

void ResourcesPreloadManager::OnLoaderFinished() {
    // Runs at the end of each loader's batch, in whatever order they finish. If avatars end first,
    // then sounds, the first two calls do nothing and the one for weapons raises the event.
    if (_avatarItemLoader.IsLoaded() && _weaponItemLoader.IsLoaded() && _soundsLoader.IsLoaded()) LoadFinished();
}

}
