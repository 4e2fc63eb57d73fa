/*
 * Runs a container through its stages, from open through initialised and disposed to released, and
 * keeps the links between containers. Building makes the at-once services and collects those with
 * life cycle contracts; initialising and disposing then walk the collected lists, forwards and
 * backwards. The stage moves on before services are called, so a service that calls back finds the
 * new one. Release is separate from disposal and waits for descendants, because these may still
 * use an ancestor's services.
 */
#include "platform/di/container.h"

#include <algorithm>
#include <ranges>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/loop.h"
#include "platform/di/container_state.h"

namespace Di {

Container::Container() : Container(std::vector<Container*>()) {}

// The lineage starts with the container itself, then has the direct parents, then their ancestors,
// without repeats: parents A and B that share the parent R give self, A, B, R. Both checks come
// before the container registers itself with an ancestor, so a throw there leaves no pointer to it
// behind.
Container::Container(const std::vector<Container*>& parents) : _state(std::make_unique<State>(*this)) {
    std::vector<State*>& lineage = _state->Lineage;
    auto join = [&](State* state) {
        if (std::ranges::find(lineage, state) == lineage.end()) lineage.push_back(state);
    };
    join(_state.get());
    for (Container* parent : parents) {
        if (!parent) throw Engine::ArgumentNullError("A parent container is null.", "parents");
        if (parent->_state->Now == State::Stage::Released)
            throw Engine::ObjectDisposedError("A parent container is disposed.");
        join(parent->_state.get());
    }
    for (Container* parent : parents) std::ranges::for_each(parent->_state->Lineage, join);
    for (State* ancestor : lineage | std::views::drop(1)) {
        ancestor->Descendants.push_back(_state.get());
        // Null for an ancestor that no shared_ptr owns; whoever owns that one has to keep it
        // alive.
        _state->SharedAncestors.push_back(ancestor->Self.weak_from_this().lock());
    }

    BindInstance(*this);
    if (parents.empty())
        _state->BindTickManager();
    else
        _state->CopyBindingsOf(*parents.front()->_state);
}

Container::~Container() {
    Dispose();
    _state->Release();
}

std::shared_ptr<Container> Container::CreateChild() { return std::make_shared<Container>(std::vector{this}); }

// After release only the container itself is left in the lineage, so the answer turns null.
Container* Container::Parent() const { return _state->Lineage.size() > 1 ? &_state->Lineage[1]->Self : nullptr; }

bool Container::IsDisposed() const { return _state->Now >= State::Stage::ServicesDisposed; }

template <class Contract>
std::vector<Detail::Found> Container::State::OwnServices() {
    const Query query{{TypeOf<Contract>}};
    std::vector<Found> services;
    for (Entry* entry : OwnEntries(query)) Follow(*entry, query, services);
    // Stable, so equal orders keep their sequence: 0, -5, 0 becomes -5, then the two zeros as they
    // came.
    std::ranges::stable_sort(services, {}, &Found::Order);
    return services;
}

void Container::Start() {
    Build();
    Initialize();
}

void Container::Build() {
    if (std::exchange(_state->IsBuilt, true)) return;
    // Comes before the at-once services, so that one asking for the tick manager gets this
    // container's own.
    _state->BindTickManager();
    // By position: a request for an open generic adds a source.
    for (std::size_t i = 0; i < _state->Sources.size(); ++i) {
        if (_state->Sources[i].IsAtOnce) _state->Provide(_state->Sources[i], {});
    }
    CreateLifeCycleServices();
}

void Container::CreateLifeCycleServices() {
    State& state = *_state;
    // The lists are collected once: a service bound later gets no life cycle calls.
    if (std::exchange(state.HasLifeCycleServices, true)) return;
    if (TickManager* ticks = state.Ticks ? &*state.Ticks : nullptr) {
        for (const auto [object, order] : state.OwnServices<ITickable>())
            ticks->_ticks.Add(static_cast<ITickable*>(object), ticks, order);
        for (const auto [object, order] : state.OwnServices<IFixedTickable>())
            ticks->_fixedTicks.Add(static_cast<IFixedTickable*>(object), ticks, order);
        for (const auto [object, order] : state.OwnServices<ILateTickable>())
            ticks->_lateTicks.Add(static_cast<ILateTickable*>(object), ticks, order);
    }
    state.Initializables = state.OwnServices<IInitializable>();
    state.Disposables = state.OwnServices<IDisposable>();
    state.LateDisposables = state.OwnServices<ILateDisposable>();
}

void Container::Initialize() {
    if (_state->Now != State::Stage::Open)
        throw Engine::InvalidOperationError("The container is initialised or disposed already.");
    CreateLifeCycleServices();
    _state->Now = State::Stage::Initialized;
    for (const Detail::Found& service : _state->Initializables) {
        static_cast<IInitializable*>(service.Object)->Initialize();
        // A service may have disposed the container; the rest are then not initialised and the
        // loop is not joined.
        if (IsDisposed()) return;
    }
    if (_state->IsBuilt) _state->Ticks->JoinLoop();
}

void Container::DisposeServices() {
    if (IsDisposed()) return;
    _state->Now = State::Stage::ServicesDisposed;
    if (_state->Ticks) _state->Ticks->LeaveLoop();
    for (const Detail::Found& service : _state->Disposables | std::views::reverse) {
        Engine::Guarded([&] { static_cast<IDisposable*>(service.Object)->Dispose(); });
    }
}

void Container::LateDisposeServices() {
    DisposeServices();
    if (_state->Now != State::Stage::ServicesDisposed) return;
    _state->Now = State::Stage::Disposed;
    for (const Detail::Found& service : _state->LateDisposables | std::views::reverse) {
        Engine::Guarded([&] { static_cast<ILateDisposable*>(service.Object)->LateDispose(); });
    }

    // The services may be in the middle of their own methods. A container that nobody shares keeps them until its end.
    std::shared_ptr<Container> self = weak_from_this().lock();
    // Null also while the destructor runs, which then calls Release itself.
    if (!self) return;
    struct Releaser {
        std::shared_ptr<Container> Disposed;

        ~Releaser() {
            Disposed->_state->IsReleaseDue = true;
            Disposed->_state->ReleaseWhenChildless();
        }
    };
    Engine::Loop::ReleaseAtFrameEnd(std::shared_ptr<Releaser>(new Releaser{std::move(self)}));
}

void Container::Dispose() { LateDisposeServices(); }

void Container::DisposeWithDescendants() {
    // Looked up afresh each time: disposing one container may make or end others.
    const std::vector<State*>& below = _state->Descendants;
    for (;;) {
        // Disposed containers stay listed until they are released, hence the test.
        const auto newest =
            std::find_if(below.rbegin(), below.rend(), [](State* state) { return !state->Self.IsDisposed(); });
        if (newest == below.rend()) break;
        (*newest)->Self.Dispose();
    }
    Dispose();
}

void Container::State::ReleaseWhenChildless() {
    if (IsReleaseDue && Descendants.empty()) Release();
}

void Container::State::Release() {
    if (Now == Stage::Released) return;
    Now = Stage::Released;
    while (!Owned.empty()) {
        // Taken off the list first and destroyed at the end of the pass, so a destructor that
        // reaches the list finds it intact.
        const std::shared_ptr<void> newest = std::move(Owned.back());
        Owned.pop_back();
    }

    const std::vector<State*> ancestors(Lineage.begin() + 1, Lineage.end());
    Lineage.resize(1);
    for (State* ancestor : ancestors) {
        std::erase(ancestor->Descendants, this);
        // May release an ancestor that was only waiting for this container, and so on upwards.
        ancestor->ReleaseWhenChildless();
    }
    // Comes last, because it may destroy an ancestor whose state the loop above still uses.
    for (std::shared_ptr<Container>& ancestor : SharedAncestors) ancestor.reset();
}

}  // namespace Di
