/*
 * Keeps the views that preview holders show: a holder asks for a view by key, gets it at once when
 * the factory has it loaded, and otherwise waits until the load reports back. Registered holders,
 * rented views and waiting requests are in one static state, used by the static calls as well as
 * by the manager object. A holder must be registered before it can rent, refresh, reset or return.
 * Each path that gives a view up goes through ReleaseView, and each that hands one out goes
 * through Show, which keeps at most one cached view for a holder.
 */
#include "game/presentation/previews/preview_manager.h"

#include <map>

#include "game/core/logging/debug_log.h"
#include "game/ecs/entities/views/i_view.h"
#include "platform/assets/registry.h"
#include "platform/base/loop.h"
#include "platform/base/text.h"

namespace GameCore::PreviewSystem {

REGISTER_TYPE(PreviewHolderConfiguration)

}

namespace GameLayer::PreviewHolder {

using namespace GameCore::PreviewSystem;
using Engine::Ref;
using GameCore::Entities::Views::FailedReason;
using GameCore::Entities::Views::IEntityViewFactory;
using GameCore::Entities::Views::IView;
using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;

namespace {

struct CachedView {
    Ref<IPreviewHolder> Holder;
    Ref<IView> View;
};

struct WaitingHolder {
    Ref<IPreviewHolder> Holder;
    std::string ViewKey;
    bool WithShowed;
};

struct SharedPreviews {
    std::map<PreviewSceneType, std::vector<Ref<IPreviewHolder>>> HolderCollection;
    std::vector<CachedView> ViewCache;
    std::vector<WaitingHolder> HoldersAwait;  // in the order of their requests
    // Kept here as well as in the manager, because Remove is static and must release a view
    // without a manager object. Empty until a manager has been constructed; a later manager
    // replaces it.
    Ref<IEntityViewFactory> ViewFactory;
} shared;

const Engine::ResetHook resetPreviews([] { shared = {}; });

void DropWait(IPreviewHolder& holder) {
    std::erase_if(shared.HoldersAwait, [&](const WaitingHolder& wait) { return wait.Holder.Get() == &holder; });
}

// Does nothing for a holder without a cached view. The view is copied because erasing ends the
// iterator, and the entry goes before ResetPreview so that a call back into this code finds it
// gone already. The rent is checked last, so that a view that has already gone back is not
// released twice.
void ReleaseView(IPreviewHolder& holder) {
    const auto cached = std::ranges::find(shared.ViewCache, Ref(&holder), &CachedView::Holder);
    if (cached == shared.ViewCache.end()) return;
    const Ref<IView> view = cached->View;
    shared.ViewCache.erase(cached);
    holder.ResetPreview();
    if (shared.ViewFactory && shared.ViewFactory->IsRented(view)) shared.ViewFactory->Release(view);
}

bool IsRegistered(IPreviewHolder& holder) {
    const auto holders = shared.HolderCollection.find(holder.SceneType());
    if (holders == shared.HolderCollection.end()) {
        DebugLog::WarningFormat("Holders in scene {0} not exist", holder.SceneType());
        return false;
    }
    if (std::ranges::count(holders->second, Ref(&holder)) > 0) return true;
    DebugLog::Warning("No match among holders");
    return false;
}

// Refresh, reset and return all pass through here, so a call for a holder that is unknown or shows
// nothing ends in a warning and no change.
bool IsShowing(IPreviewHolder& holder) {
    if (!IsRegistered(holder)) return false;
    if (!holder.IsInitialized()) DebugLog::Warning("Current holder not shown");
    return holder.IsInitialized();
}

}

PreviewManager::PreviewManager(IEntityViewFactory& viewFactory) : _viewFactory(viewFactory) {
    shared.ViewFactory = viewFactory;
}

void PreviewManager::Register(IPreviewHolder& holder) {
    shared.HolderCollection[holder.SceneType()].emplace_back(holder);
}

// Looks under the scene type the holder reports now, so that type must be the same as at Register.
// The wait goes as well as the view, or a load that ends later would show a view in a removed
// holder.
void PreviewManager::Remove(IPreviewHolder& holder) {
    const auto holders = shared.HolderCollection.find(holder.SceneType());
    if (holders == shared.HolderCollection.end()) return;
    DropWait(holder);
    ReleaseView(holder);
    std::erase(holders->second, Ref(&holder));
}

// The span points into the stored list, so do not keep it across a Register or Remove for that
// scene.
std::span<const Ref<IPreviewHolder>> PreviewManager::HoldersOf(PreviewSceneType scene) const {
    const auto holders = shared.HolderCollection.find(scene);
    if (holders == shared.HolderCollection.end()) return {};
    return holders->second;
}

void PreviewManager::RentPreview(IPreviewHolder& holder, const std::string& viewKey, bool withShowed) {
    if (!IsRegistered(holder)) return;
    // A new request replaces the older one, so a holder waits for one key at most.
    DropWait(holder);
    if (holder.IsInitialized()) {
        // A holder that shows A and asks for A keeps its view and is only refreshed; if it asks
        // for B, A goes back first, even when B has yet to load.
        if (holder.ViewKey() == viewKey) return RefreshPreview(holder, withShowed);
        ReturnPreview(holder);
    }
    if (_viewFactory.ViewIsLoaded(viewKey)) return Show(holder, viewKey, withShowed);
    // Queued before the load starts, so that a callback that runs inside LoadViewAsync would
    // already find the request.
    shared.HoldersAwait.push_back({holder, viewKey, withShowed});
    _viewFactory.LoadViewAsync(viewKey, {this, &PreviewManager::OnViewLoaded}, {this, &PreviewManager::OnViewFailed});
}

void PreviewManager::RefreshPreview(IPreviewHolder& holder, bool withShowed) {
    if (!IsShowing(holder)) return;
    holder.RefreshPreview(withShowed);
    HolderViewRefreshed(holder);
}

// The cache entry stays, so the view is still rented until the holder is shown another one, is
// removed, or the key is unloaded.
void PreviewManager::ResetPreview(IPreviewHolder& holder) {
    if (IsShowing(holder)) holder.ResetPreview();
}

void PreviewManager::ReturnPreview(IPreviewHolder& holder) {
    if (!IsShowing(holder)) return;
    ReleaseView(holder);
    HolderViewReturned(holder);
}

// True means that a load was started. For a key that is loaded already the answer is false and
// neither callback runs.
bool PreviewManager::TryLoadView(const std::string& viewKey, KeyCallback complete, KeyCallback failed) {
    if (_viewFactory.ViewIsLoaded(viewKey)) return false;
    _viewFactory.LoadViewAsync(viewKey, std::move(complete),
                               {this, [failed](const std::string& key, FailedReason) { failed(key); }});
    return true;
}

bool PreviewManager::TryUnloadView(const std::string& viewKey) {
    const auto shows = [&](const CachedView& cached) { return cached.Holder && cached.Holder->ViewKey() == viewKey; };
    if (!_viewFactory.ViewIsLoaded(viewKey) || std::ranges::any_of(shared.ViewCache, shows)) return false;
    if (!_viewFactory.TryRelease(viewKey)) return false;
    // A reset holder's view may just have gone back, and must not be released again once somebody else has it.
    std::erase_if(shared.ViewCache, [&](const CachedView& cached) { return !_viewFactory.IsRented(cached.View); });
    return true;
}

void PreviewManager::Show(IPreviewHolder& holder, const std::string& viewKey, bool withShowed) {
    // A holder that was only reset still has its old view in the cache; without this it would have
    // two entries.
    ReleaseView(holder);
    const Ref<IView> view = _viewFactory.RentView(viewKey);
    shared.ViewCache.push_back({holder, view});
    holder.InitPreview(viewKey, view, withShowed);
    HolderViewRented(holder);
}

// One at a time, since showing one may add or drop others.
void PreviewManager::OnViewLoaded(const std::string& key) {
    const auto waitsForKey = [&](const WaitingHolder& wait) { return Engine::EqualsIgnoringCase(wait.ViewKey, key); };
    while (true) {
        const auto next = std::ranges::find_if(shared.HoldersAwait, waitsForKey);
        if (next == shared.HoldersAwait.end()) return;
        // Copied and erased before Show, which may change the list under the iterator. A request
        // whose holder is gone is dropped without a view.
        const WaitingHolder wait = *next;
        shared.HoldersAwait.erase(next);
        if (wait.Holder) Show(*wait.Holder, wait.ViewKey, wait.WithShowed);
    }
}

void PreviewManager::OnViewFailed(const std::string& key, FailedReason reason) {
    DebugLog::Warning(LogCtg::Content,
                      "Can`t create preview with key " + key + " with reason: " + Engine::EnumName(reason));
    std::erase_if(shared.HoldersAwait,
                  [&](const WaitingHolder& wait) { return Engine::EqualsIgnoringCase(wait.ViewKey, key); });
}

}
