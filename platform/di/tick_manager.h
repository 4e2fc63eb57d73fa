// Steps a container's tickable services from the player loop, and whatever else asks to be stepped for a while. Ask the
// container for it. Adding and removing are safe during a tick; what was added is first stepped by the next one.
#pragma once

#include <vector>

#include "platform/base/event.h"
#include "platform/di/life_cycle.h"

namespace Di {

class TickManager : public Engine::Tracked {
public:
    // The object is an `Engine::Tracked`, and is dropped when it goes. Lower `order` runs earlier.
    template <class T>
    void Add(T* object, int order = 0) {
        _ticks.Add(object, object, order);
    }

    template <class T>
    void AddLate(T* object, int order = 0) {
        _lateTicks.Add(object, object, order);
    }

    // Harmless for an object that is not being stepped.
    void Remove(ITickable* object) { _ticks.Remove(object); }
    void RemoveLate(ILateTickable* object) { _lateTicks.Remove(object); }

    // An error that leaves one object's tick is logged, and the others still run.
    void Tick();
    void LateTick();
    void FixedTick();

private:
    friend class Container;

    template <class Contract>
    class List {
    public:
        void Add(Contract* object, Engine::Owner owner, int order);
        void Remove(Contract* object);
        void Clear();
        void Run(void (Contract::*tick)());

    private:
        struct Entry {
            Contract* Object;  // Null once removed.
            Engine::Owner Owner;
            int Order;
        };

        std::vector<Entry> _running;
        std::vector<Entry> _added;
    };

    void JoinLoop();
    void LeaveLoop();

    List<ITickable> _ticks;
    List<ILateTickable> _lateTicks;
    List<IFixedTickable> _fixedTicks;
    std::vector<Engine::Subscription> _hooks;
};

}  // namespace Di
