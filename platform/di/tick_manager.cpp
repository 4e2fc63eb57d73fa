#include "platform/di/tick_manager.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/base/loop.h"
#include "platform/base/prefetch.h"

namespace Di {

template <class Contract>
void TickManager::List<Contract>::Add(Contract* object, Engine::Owner owner, int order) {
    _added.push_back({object, std::move(owner), order});
}

template <class Contract>
void TickManager::List<Contract>::Remove(Contract* object) {
    std::erase_if(_added, [object](const Entry& entry) { return entry.Object == object; });
    for (Entry& entry : _running) {
        if (entry.Object == object) entry.Object = nullptr;
    }
}

template <class Contract>
void TickManager::List<Contract>::Clear() {
    _added.clear();
    for (Entry& entry : _running) entry.Object = nullptr;
}

template <class Contract>
void TickManager::List<Contract>::Run(void (Contract::*tick)()) {
    // The objects' memory is asked for at once rather than one call after the other.
    for (const Entry& entry : _running) {
        entry.Owner.Prefetch();
        __builtin_prefetch(entry.Object);
    }
    std::erase_if(_running, [](const Entry& entry) { return !entry.Object || !entry.Owner.IsAlive(); });
    // Then, with the objects there, for the slot of the table through which each is called.
    for (const Entry& entry : _running) Engine::PrefetchVirtualSlot(entry.Object, tick);
    for (Entry& entry : _added) {
        const auto place = std::ranges::upper_bound(_running, entry.Order, {}, &Entry::Order);
        _running.insert(place, std::move(entry));
    }
    _added.clear();

    for (const Entry& entry : _running) {
        if (entry.Object && entry.Owner.IsAlive()) Engine::Guarded([&] { (entry.Object->*tick)(); });
    }
}

template class TickManager::List<ITickable>;
template class TickManager::List<ILateTickable>;
template class TickManager::List<IFixedTickable>;

void TickManager::Tick() { _ticks.Run(&ITickable::Tick); }
void TickManager::LateTick() { _lateTicks.Run(&ILateTickable::LateTick); }
void TickManager::FixedTick() { _fixedTicks.Run(&IFixedTickable::FixedTick); }

void TickManager::JoinLoop() {
    // Services go before the components of the same phase, and parents, which joined earlier, before their children.
    constexpr int order = -100;
    _hooks = {
        Engine::Loop::On(
            Engine::Phase::Update, this, [this] { Tick(); }, order),
        Engine::Loop::On(
            Engine::Phase::LateUpdate, this, [this] { LateTick(); }, order),
        Engine::Loop::On(
            Engine::Phase::FixedUpdate, this, [this] { FixedTick(); }, order),
    };
}

void TickManager::LeaveLoop() {
    for (Engine::Subscription& hook : _hooks) hook.Dispose();
    _ticks.Clear();
    _lateTicks.Clear();
    _fixedTicks.Clear();
}

}  // namespace Di
