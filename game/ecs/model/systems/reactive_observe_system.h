// A system that links observer entities to the one observable entity that each refers to, and is handed every changed
// observable together with its observers. The two sides may live in different contexts.
#pragma once

#include <string>
#include <vector>

#include "game/collections/custom_dictionary.h"
#include "platform/base/log.h"
#include "platform/ecs/reactive_system.h"

namespace Utility::ECS_Ecsara {

// Keeps two dictionaries that mirror each other: a linked observer maps to one observable, and
// that observable's list holds the observer once. An observable has an entry only while something
// observes it. A link retains the observer and hooks its destroy event, and an entry retains the
// observable once, however many observers it has. Relink and Drop change the links, and both undo
// an old link through TryRemoveObserver. PostConstruct must run before the other system calls,
// because they use the collectors that it gets.
template <class TObserver, class TObservable = TObserver>
class ReactiveObserveSystem : public virtual Ecs::IReactiveSystem, public virtual Ecs::ITearDownSystem {
public:
    using Observers = Ecs::EntityList<TObserver>;

    ReactiveObserveSystem(Ecs::Context<TObserver>& inputContext, Ecs::Context<TObservable>& observableContext)
        : _observerContext(inputContext), _observableContext(observableContext) {}

    explicit ReactiveObserveSystem(Ecs::Context<TObserver>& context) requires std::is_same_v<TObserver, TObservable>
        : ReactiveObserveSystem(context, context) {}

    // The triggers are virtual, so they are asked for here and not in the constructor, where the
    // subclass part does not exist yet.
    void PostConstruct() override {
        _observableCollector = GetObservableTrigger(_observableContext);
        _observerCollector = GetObserverTrigger(_observerContext);
    }

    void Activate() override {
        _observableCollector->Activate();
        _observerCollector->Activate();
    }

    void Deactivate() override {
        _observableCollector->Deactivate();
        _observerCollector->Deactivate();
    }

    // Forgets the gathered changes only; links and retains stay.
    void Clear() override {
        _observableCollector->ClearCollectedEntities();
        _observerCollector->ClearCollectedEntities();
    }

    // Observables first, so a link made in this run is first used by the next.
    void Execute() override {
        Drain(*_observableCollector, [this](TObservable& observable) { Deliver(observable); });
        Drain(*_observerCollector, [this](TObserver& observer) { Relink(observer); });
    }

    void TearDown() override {
        Deactivate();
        // Goes over a copy of the keys, because each Drop takes one out of the dictionary.
        for (TObserver* observer : _observerToObservables.Keys().ToArray()) Drop(*observer);
    }

    std::string ToString() const { return "ReactiveObserveSystem(" + ClassName() + ")"; }

protected:
    virtual Ecs::CollectorPtr<TObserver> GetObserverTrigger(Ecs::Context<TObserver>& observerContext) = 0;
    virtual Ecs::CollectorPtr<TObservable> GetObservableTrigger(Ecs::Context<TObservable>& observableContext) = 0;

    // False unlinks the observer.
    virtual bool MakeObservable(TObserver& entity, TObservable*& observableEntity) = 0;
    virtual void Execute(TObservable& observable, const Observers& observers) = 0;

    // An observer that is gathered again gets both, even when its observable is the same.
    virtual void OnMakeObserve(TObserver& /*observer*/, TObservable& /*observable*/) {}
    virtual void OnBreakObserve(TObserver& /*observer*/, TObservable& /*observable*/) {}

    bool TryGetObservable(TObserver& observer, TObservable*& observable) {
        return _observerToObservables.TryGetValue(&observer, observable);
    }

    // In link order; valid until the links change.
    bool TryGetObservers(TObservable& observable, std::span<TObserver* const>& observers) {
        const Observers* linked = _observableToObservers.Find(&observable);
        observers = linked ? std::span<TObserver* const>(*linked) : std::span<TObserver* const>();
        return linked != nullptr;
    }

private:
    template <class TEntity, class Visit>
    static void Drain(Ecs::Collector<TEntity>& collector, Visit visit) {
        // Empties the collector on the way out even when a visit throws, so the same entities are
        // not handed out again in the next run.
        struct Clearer {
            Ecs::CollectorBase& Drained;
            ~Clearer() { Drained.ClearCollectedEntities(); }
        } const clearer{collector};
        for (int i = 0; i < collector.Count(); ++i) visit(collector.At(i));
    }

    // The subclass gets a copy, because destroying an observer changes the list.
    void Deliver(TObservable& observable) {
        const Observers* observers = _observableToObservers.Find(&observable);
        if (!observers) return;
        // The copy is not updated during the call, so it can still name an observer that the
        // subclass has just destroyed. The next delivery overwrites it.
        _delivered = *observers;
        Execute(observable, _delivered);
    }

    void Relink(TObserver& observer) {
        TObservable* observable = nullptr;
        // An observer that is no longer enabled counts as one without an observable. Dropping one
        // that has no link does nothing.
        if (!MakeObservable(observer, observable) || !observable || !observer.IsEnabled()) {
            Drop(observer);
            return;
        }
        // A moved observer keeps the retain of its old link. Going from none to A retains it,
        // going from A to B does not, and one release in Drop balances both.
        if (!TryRemoveObserver(observer)) observer.Retain(&_observerLock);

        // The first observer creates the entry and takes its single retain; a second and a third
        // only join the list.
        if (!_observableToObservers.ContainsKey(observable)) {
            _observableToObservers.Add(observable, TakeList());
            observable->Retain(&_observableLock);
        }
        _observableToObservers.GetValue(observable).push_back(&observer);
        _observerToObservables.Add(&observer, observable);
        observer.OnDestroyEntity.Add(this, &ReactiveObserveSystem::OnObserverDestroyed);
        // Called last, so that an override already finds the new link through TryGetObservable and
        // TryGetObservers.
        OnMakeObserve(observer, *observable);
    }

    // Leaves the observer's own retain to the caller.
    bool TryRemoveObserver(TObserver& observer) {
        TObservable* observable = nullptr;
        if (!_observerToObservables.TryGetAndRemove(&observer, observable)) return false;
        observer.OnDestroyEntity.Remove(this, &ReactiveObserveSystem::OnObserverDestroyed);
        // At this point TryGetObservable no longer finds the observer, but the observable's list
        // still holds it and the observable is still retained.
        OnBreakObserve(observer, *observable);

        Observers& observers = _observableToObservers.GetValue(observable);
        std::erase(observers, &observer);
        // The emptied list moves to the pool before Remove ends the entry that it lives in. The
        // release comes last, when no key points at the observable any more.
        if (observers.empty()) {
            _listPool.push_back(std::move(observers));
            _observableToObservers.Remove(observable);
            observable->Release(&_observableLock);
        }
        return true;
    }

    // The release follows the unlinking, which still uses the observer. An observer without a link
    // is not released, so the retains stay balanced.
    bool Drop(TObserver& observer) {
        if (!TryRemoveObserver(observer)) return false;
        observer.Release(&_observerLock);
        return true;
    }

    void OnObserverDestroyed(Ecs::Entity& entity) {
        if (!Drop(static_cast<TObserver&>(entity)))
            Engine::Log::Warning("Can't remove observer entity without registration");
    }

    // Pooled lists are empty, since they are put back only after their last observer has left.
    Observers TakeList() {
        if (_listPool.empty()) return {};
        Observers list = std::move(_listPool.back());
        _listPool.pop_back();
        return list;
    }

    Ecs::Context<TObserver>& _observerContext;
    Ecs::Context<TObservable>& _observableContext;
    Collections::CustomDictionary<TObserver*, TObservable*> _observerToObservables;
    Collections::CustomDictionary<TObservable*, Observers> _observableToObservers;
    Ecs::CollectorPtr<TObservable> _observableCollector;
    Ecs::CollectorPtr<TObserver> _observerCollector;
    std::vector<Observers> _listPool;
    Observers _delivered;

    // Two retain owners, so that an entity on both sides is held once in each role.
    char _observableLock = 0;
    // The value is not read; the address names the owner, so Retain and Release must pass the same
    // one.
    char _observerLock = 0;
};

}  // namespace Utility::ECS_Ecsara
