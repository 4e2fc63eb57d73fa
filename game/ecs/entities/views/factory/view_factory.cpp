/*
 * Loads view templates by key, pools their clones and keeps a list of those rented out. A request
 * goes from FindReference to a shared Load, which creates the pool and then answers everyone
 * waiting; only then can TryRentView succeed for that key. Release finds a view's rent, and
 * through the rent's key the pool to return it to. Pools, references and waiting requests are
 * looked up without regard to case, but a rent keeps the spelling it was made with.
 */
#include "game/ecs/entities/views/factory/view_factory.h"

#include "game/core/logging/debug_log.h"
#include "game/ecs/entities/views/factory/configurable_view.h"
#include "platform/assets/registry.h"

namespace GameLayer::GameEntities::Views {

REGISTER_TYPE(ViewsResourcesData)

}

namespace GameCore::Entities::Views {

using Engine::Ref;
using Logging::DebugLog;
using Logging::LogCtg;

bool ViewFactoryBase::TryRentView(const std::string& key, Ref<IView>& view) {
    view = {};
    const auto pool = _visualPools.find(key);
    if (pool == _visualPools.end()) return false;
    view = pool->second->Rent();
    // Views that went with their scene are never released.
    if (_rentedObjects.size() >= _sweepAt) {
        // Runs backwards because DropRent fills the gap with the last rent, which has then already
        // been looked at.
        for (size_t place = _rentedObjects.size(); place-- > 0;) {
            if (!_rentedObjects[place].View) DropRent(place);
        }
        // If 50 rents remain, the next sweep comes at 100; if 20 remain, at 64.
        _sweepAt = std::max<size_t>(64, 2 * _rentedObjects.size());
    }
    // The running number preserves the order of renting, which the list itself loses as rents are
    // dropped.
    _rentedObjects.push_back({view, key, _rentsMade++});
    _rentedHashes.push_back(view.Hash());
    return true;
}

Ref<IView> ViewFactoryBase::RentView(const std::string& key) {
    Ref<IView> view;
    if (!TryRentView(key, view))
        throw Engine::InvalidOperationError("Check loading status by method ViewIsLoaded first");
    return view;
}

size_t ViewFactoryBase::FindRent(const Ref<IView>& view) const {
    const size_t hash = view.Hash();
    for (size_t place = 0; place < _rentedHashes.size(); ++place) {
        // Different views may share a hash, so a match still has to be confirmed by the view
        // itself.
        if (_rentedHashes[place] == hash && _rentedObjects[place].View == view) return place;
    }
    return _rentedObjects.size();
}

void ViewFactoryBase::DropRent(size_t place) {
    // The last rent needs no move, and moving it onto itself could spoil it.
    if (place + 1 != _rentedObjects.size()) {
        _rentedObjects[place] = std::move(_rentedObjects.back());
        _rentedHashes[place] = _rentedHashes.back();
    }
    _rentedObjects.pop_back();
    _rentedHashes.pop_back();
}

bool ViewFactoryBase::IsRented(const Ref<IView>& view) const { return view && FindRent(view) != _rentedObjects.size(); }

void ViewFactoryBase::Release(const Ref<IView>& view) {
    const size_t rent = FindRent(view);
    const auto pool = rent == _rentedObjects.size() ? _visualPools.end() : _visualPools.find(_rentedObjects[rent].Key);
    // Reached for a view that is not rented, and also for one whose pool has been cleared
    // meanwhile.
    if (pool == _visualPools.end()) {
        throw Engine::InvalidOperationError(Engine::Format("Unknown object {0} returned to view factory",
                                                           view ? view->ViewTransform().Name() : "null"));
    }
    // The view's hooks may rent and release others.
    const Ref<EntityView> clone = view.As<EntityView>();
    // Has to come before the return: a hook that changes the list would make this place number
    // stale.
    DropRent(rent);
    pool->second->Return(clone);
}

bool ViewFactoryBase::TryRelease(const std::string& key) {
    if (!ViewIsLoaded(key)) return false;
    // A copy, because each release reorders the list. Sorting it returns the views in the order
    // they were rented.
    std::vector<Rent> rents = _rentedObjects;
    std::ranges::sort(rents, {}, &Rent::Order);
    bool released = false;
    for (const Rent& rent : rents) {
        // Compared by exact spelling: a view rented as "Ship" is not released by "ship", though
        // both find the same pool. The second test passes over views that a hook has released
        // since the copy was made.
        if (rent.Key != key || !IsRented(rent.View)) continue;
        Release(rent.View);
        released = true;
    }
    return released;
}

void ViewFactoryBase::Clear(const std::string& key) {
    // Taken out of the table before it is disposed of, so the key already counts as not loaded
    // while that runs.
    const auto pool = _visualPools.extract(key);
    if (!pool) return DebugLog::Warning(LogCtg::Content, "Trying to clear non existed pool with key " + key);
    pool.mapped()->Dispose();
    _references.at(key).ReleaseAsset();
}

void ViewFactoryBase::LoadViewAsync(const std::string& key, SuccessesCallback successes, FailedCallback failed) {
    const EntityViewAssetReference* reference = FindReference(key);
    if (!reference) return failed(key, FailedReason::NotFoundRef);
    const bool inFlight = _inLoading.contains(key);
    // With the asset present and no load under way, the answer comes before this call returns.
    if (reference->Loaded() && !inFlight) {
        return CreatePool(key, *reference) ? successes(key) : failed(key, FailedReason::RefIsInvalid);
    }
    // The entry itself marks the load as under way, so later requests join it and only the first
    // starts the routine.
    std::vector<Request>& requests = _inLoading[key];
    requests.insert(requests.begin(), {std::move(successes), std::move(failed)});
    if (!inFlight) Engine::Start(this, Load(key));
}

EntityViewAssetReference* ViewFactoryBase::FindReference(const std::string& key) {
    if (!_viewData) throw Engine::NullReferenceError("_viewData");
    if (!_references.contains(key)) {
        const EntityViewAssetReference* entry = _viewData->Find(key);
        if (!entry) return nullptr;
        // Copied from the table on first use; later calls return this same copy, with whatever it
        // has loaded.
        _references.emplace(key, *entry);
    }
    return &_references.at(key);
}

// The key is taken by value because the routine runs on after its caller's string may be gone.
Engine::Routine ViewFactoryBase::Load(std::string key) {
    // Removes the waiting list however the routine ends, so that a later request can start a new
    // load.
    const Engine::Finally endLoading(this, [&] { _inLoading.erase(key); });
    // Stays valid across the wait, as adding other keys to a std::map does not move its elements.
    EntityViewAssetReference& reference = _references.at(key);
    const auto load = reference.LoadAssetAsync();
    co_await load;
    if (load.Succeeded()) {
        // The pool is created before anyone is answered, so a success callback can rent at once.
        Answer(key, CreatePool(key, reference) ? FailedReason::Ok : FailedReason::RefIsInvalid);
    } else {
        reference.ReleaseAsset();
        DebugLog::Warning(LogCtg::Content, "Preload of view " + key + " failed");
        Answer(key, FailedReason::LoadAsyncFailed);
    }
}

void ViewFactoryBase::Answer(const std::string& key, FailedReason outcome) {
    // Goes through a copy, since a callback may make another request for the key and shift the
    // list under the loop.
    for (const Request& request : std::vector(_inLoading.at(key))) {
        outcome == FailedReason::Ok ? request.Successes(key) : request.Failed(key, outcome);
    }
}

// Returns false when the asset has no EntityView to clone; a pool that already exists is an error
// instead.
bool ViewFactoryBase::CreatePool(const std::string& key, const EntityViewAssetReference& reference) {
    using namespace Utility::Pooling;
    const Ref<EntityView> original = reference.Loaded<EntityView>();
    if (!original) {
        DebugLog::Warning(LogCtg::Content, "Asset " + reference.Guid() + " is not an engine object with an EntityView");
        return false;
    }
    if (ViewIsLoaded(key)) throw Engine::InvalidOperationError("Pool already exists");
    // Only templates with a configurable part get the pool that calls the strategy; the others use
    // the plain one.
    if (original->HasComponent<ConfigurableView::IConfigurableViewComponent>(true)) {
        _visualPools[key] =
            std::make_unique<Distribution::VessinComponentDPool<EntityView, Strategy>>(original, _entityViewStrategy);
    } else {
        _visualPools[key] = std::make_unique<VessinComponentPool<EntityView>>(original);
    }
    return true;
}

}
