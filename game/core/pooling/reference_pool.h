// A component pool whose template is loaded on request: call LoadReference, and rent once it is ready.
#pragma once

#include "game/core/logging/debug_log.h"
#include "game/core/pooling/component_pool.h"
#include "game/settings/data/component_reference_base.h"

namespace Utility::Pooling {

template <class TComponent = Engine::Component>
using ComponentReference = GameCore::ResourcesSystem::ComponentReferenceBase<TComponent>;

}

namespace Utility::Pooling::Morvaine {

// LoadReference starts LoadRoutine, which raises ReferenceReady on success; from then on
// CreateInstance can instantiate through the reference. Before that, a rent that needs a new
// instance throws.
template <class TComponent>
class VessinRefComponentPool final : public VessinComponentPool<TComponent> {
    using Base = VessinComponentPool<TComponent>;

public:
    using Instance = Engine::Ref<TComponent>;
    using Root = Engine::Ref<Engine::Transform>;

    // The base gets only the key, because there is no template to give it before the load.
    explicit VessinRefComponentPool(const ComponentReference<TComponent>& reference, Root rentRoot = {},
                                    Root poolRoot = {})
        : Base(typename Base::WithoutTemplate{reference.RuntimeKey()}, std::move(rentRoot), std::move(poolRoot)),
          _reference(reference) {}

    bool IsReady() const override { return static_cast<bool>(_reference.Loaded()); }
    bool ReferenceLoading() const { return _referenceLoading; }

    // After a failed load it may be called again.
    void LoadReference() {
        if (!IsReady() && !_referenceLoading) Engine::Start(this, LoadRoutine());
    }

    // Raised from inside LoadRoutine, so ReferenceLoading() still reads true in its handlers.
    Engine::Event<> ReferenceReady;

private:
    using Operation = typename ComponentReference<TComponent>::Operation;

    Engine::Routine LoadRoutine() {
        _referenceLoading = true;
        // Clears the flag on success and failure alike; left set, it would block every later
        // LoadReference.
        const Engine::Finally finish(this, [this] { _referenceLoading = false; });
        const Operation load = _reference.LoadAssetAsync();
        co_await load;
        if (load.Succeeded()) {
            // Set by the first successful load and never reset; until then OnClear passes nothing
            // on.
            _releaseWhenClean = true;
            ReferenceReady();
        } else {
            _reference.ReleaseAsset();
            GameCore::Logging::DebugLog::WarningFormat(GameCore::Logging::LogCtg::Content,
                                                       "Pooled asset {0} hasn't been load", _reference);
        }
    }

    Instance CreateInstance() override {
        if (!IsReady()) throw Engine::InvalidOperationError("Reference is not loaded");
        const Operation creation = _reference.InstantiateAsync(Engine::Vector3(), {}, this->RootNode());
        // Rent has to hand out an instance at once, so only a creation that is already finished
        // can serve it.
        if (creation.IsDone()) return creation.Result();

        // This rent fails, so the late instance joins the idle ones without ever having been out.
        creation.OnCompleted(this, [this](const Operation& done) {
            if (done.Result()) this->Store(done.Result());
        });
        // Throwing leaves Rent before it raises _rentedCount, so the failed rent is not counted
        // and Store needs no correction.
        throw Engine::InvalidOperationError();
    }

    void OnBeforeRent(const Instance& instance) override {
        // Checked before the base touches the instance, so a missing asset shows up as this error
        // and not as a failure further in.
        RequireAsset();
        Base::OnBeforeRent(instance);
    }

    void OnAfterReturn(const Instance& instance) override {
        RequireAsset();
        Base::OnAfterReturn(instance);
    }

    // Only the pool's last instance is released through the reference.
    void OnClear(const Instance& instance) override {
        // The pool has already taken the instance off its stack, so the total is 0 only for the
        // last one. Clearing 3 idle instances with none rented gives totals of 2, 1 and 0, and
        // just the third reaches the base. While one is still rented, none does.
        if (_releaseWhenClean && this->TotalCount() == 0 && IsReady()) Base::OnClear(instance);
    }

    void OnDispose() override {
        // Stops a load still under way first, so that it cannot resume and raise ReferenceReady on
        // a pool being disposed of.
        Engine::StopRoutines(this);
        Base::OnDispose();
        // Comes after the base's disposal, because OnClear passes an instance on only while the
        // asset is loaded.
        _reference.ReleaseAsset();
    }

    void RequireAsset() const {
        if (!IsReady()) throw Engine::NullReferenceError("Asset " + this->Tag() + " is not ready yet");
    }

    ComponentReference<TComponent> _reference;
    bool _releaseWhenClean = false;
    bool _referenceLoading = false;
};

}
