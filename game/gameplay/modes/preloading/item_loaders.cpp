/*
 * Turns equipment items into view and sound requests and keeps account of each key until it is
 * released. The Request methods read an item's info and hand its keys to PreloadRequests, which
 * passes on those that are neither empty, loaded nor pending. An answer takes the key off its
 * requested list and then raises Answered, on which the owning loader tests whether it is done.
 */
#include "game/gameplay/modes/preloading/item_loaders.h"

#include "game/core/logging/debug_log.h"
#include "game/core/text/hash_utility.h"
#include "game/ecs/entities/views/factory/i_entity_view_factory.h"
#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/gameplay/combat/items/records/i_items.h"
#include "game/presentation/audio/audio_providers.h"

namespace GameLayer::GameModes::Utils {

using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;

void PreloadRequests::RequestView(const std::string& key) {
    if (key.empty() || _viewFactory.ViewIsLoaded(key) || std::ranges::count(_requestedViews, key) > 0) return;
    // Listed before the call, because the answer may come inside it, and an answer for a key that
    // is not listed is logged as unknown and dropped.
    _requestedViews.push_back(key);
    _viewFactory.LoadViewAsync(key, {this, &PreloadRequests::OnViewLoaded}, {this, &PreloadRequests::OnViewFailed});
}

void PreloadRequests::RequestSound(const std::string& key) {
    // Clips are requested by key but answered, looked up and unloaded by hash, so the lists hold
    // hashes.
    const uint32_t hash = Utility::Cryptography::HashUtility::GetHashKeyCached(key);
    if (key.empty() || _audioClipsProvider.AudioClipIsLoaded(hash) || std::ranges::count(_requestedSounds, hash) > 0)
        return;
    _requestedSounds.push_back(hash);
    _audioClipsProvider.PreloadClip(key, {this, &PreloadRequests::OnSoundLoaded},
                                    {this, &PreloadRequests::OnSoundFailed});
}

void PreloadRequests::Unload() {
    // Releases only what this object loaded itself: a key skipped because it was loaded already is
    // in no list here. The exchange empties the list first, so a second call releases nothing.
    for (const std::string& key : std::exchange(_loadedViews, {})) _viewFactory.Clear(key);
    for (const uint32_t hash : std::exchange(_loadedSounds, {})) _audioClipsProvider.UnloadClip(hash);
}

void PreloadRequests::OnViewLoaded(const std::string& key) {
    if (std::erase(_requestedViews, key) == 0)
        return DebugLog::WarningFormat(LogCtg::Content, "{0}: loaded unknown item {1}", _loaderName, key);
    _loadedViews.push_back(key);
    Answered();
}

void PreloadRequests::OnViewFailed(const std::string& key, GameCore::Entities::Views::FailedReason reason) {
    DebugLog::WarningFormat(LogCtg::Content, "{0}: item {1} loading failed with reason {2}", _loaderName, key, reason);
    std::erase(_requestedViews, key);
    // Raised after the erase, since the handler reads HasPending. A failure thus counts towards
    // completion instead of holding the loader up.
    Answered();
}

void PreloadRequests::OnSoundLoaded(uint32_t hash) {
    if (std::erase(_requestedSounds, hash) == 0)
        return DebugLog::WarningFormat(LogCtg::Content, "{0}: loaded unknown item {1}", _loaderName, hash);
    _loadedSounds.push_back(hash);
    Answered();
}

void PreloadRequests::OnSoundFailed(uint32_t hash) {
    DebugLog::WarningFormat(LogCtg::Content, "{0}: item {1} loading failed.", _loaderName, hash);
    std::erase(_requestedSounds, hash);
    Answered();
}

void AvatarItemLoader::Request(const std::shared_ptr<::Common::Items::IAvatarItem>& avatar) {
    _requests.RequestView(avatar->Info()->ViewKey());
    for (const auto& footstep : avatar->Info()->Footsteps()) _requests.RequestSound(footstep.FootstepKey);
}

void WeaponItemLoader::Request(const std::shared_ptr<::Common::Items::IWeaponItem>& weapon) {
    // Weapons may share a projectile; its repeated keys are dropped by the checks in RequestView
    // and RequestSound.
    const auto& projectile = _projectileCatalog.GetItem(weapon->Info()->ProjectileId());
    _requests.RequestView(weapon->Info()->ViewKey());
    _requests.RequestView(projectile.BulletViewKey());
    _requests.RequestView(projectile.MuzzleViewKey());
    for (const std::string& key : projectile.ShotSoundKeys()) _requests.RequestSound(key);
    for (const std::string& key : projectile.RechargeSoundKeys()) _requests.RequestSound(key);
}

}
