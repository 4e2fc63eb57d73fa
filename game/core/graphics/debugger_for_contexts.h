// Shows entity contexts in the scene tree, for inspection, until it is disposed.
#pragma once

#include <list>
#include <vector>

#include "platform/di/life_cycle.h"
#include "platform/ecs/context_observer.h"

namespace GameCore::GameEntities::Utility {

class DebuggerForContexts final : public Di::IDisposable {
public:
    explicit DebuggerForContexts(const std::vector<Ecs::ContextBase*>& contexts) {
        for (Ecs::ContextBase* context : contexts) _observers.emplace_back(*context);
    }

    void Dispose() override {
        for (Ecs::ContextObserver& observer : _observers) observer.Deactivate();
    }

private:
    // An observer's subscriptions know its address, so it must not move.
    std::list<Ecs::ContextObserver> _observers;
};

}
