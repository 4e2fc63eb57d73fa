// A reactive system that works in fixed steps of its own. Of several steps in one run only the first finds entities.
#pragma once

#include <string>

#include "game/core/flow/fixed_time_update.h"
#include "platform/base/clock.h"
#include "platform/ecs/reactive_system.h"

namespace Utility::ECS_Ecsara {

// The collector exists only after `Initialize`. `Activate`, `Deactivate` and `Clear` use it
// unchecked, so they must come later; a step that comes sooner does nothing.
template <class TEntity>
class CollectedFixedSystem : public virtual Ecs::IInitializeSystem, public virtual Ecs::IReactiveSystem {
public:
    // The step callback captures `this`, so the system must stay at the same address for as long
    // as it is updated.
    CollectedFixedSystem(Ecs::Context<TEntity>& context, float updatePerSecond, float maxAllowedTimeSteps)
        : _context(context),
          _fixedTimeUpdate(Flow::FixedTimeUpdate::UpdatePerSecond({this, [this](float, float) { Step(); }},
                                                                  updatePerSecond, maxAllowedTimeSteps)) {}

    // Unlike the other base systems, it gathers only from here on.
    void Initialize() override { _collector = GetCollector(_context); }

    void Activate() override { _collector->Activate(); }
    void Deactivate() override { _collector->Deactivate(); }
    void Clear() override { _collector->ClearCollectedEntities(); }
    // A run may bring no step at all; what was gathered then stays in the collector for a later
    // run.
    void Execute() override { _fixedTimeUpdate.Update(DeltaTime()); }

    std::string ToString() const { return "CollectedSystem(" + ClassName() + ")"; }

protected:
    virtual float DeltaTime() const { return Engine::Time::Delta(); }
    virtual bool Filter(TEntity& entity) = 0;
    virtual Ecs::CollectorPtr<TEntity> GetCollector(Ecs::Context<TEntity>& context) = 0;
    virtual void Execute(const Ecs::EntityList<TEntity>& entities) = 0;

private:
    void Step() {
        if (!_collector || _collector->Count() == 0) return;
        // Declared before the call below, so the batch lasts until the derived `Execute` has
        // returned.
        Ecs::RetainedBatch<TEntity> batch{_buffer, &_buffer};
        batch.Take(*_collector, [this](TEntity& entity) { return Filter(entity); });
        // When the filter turns down every entity, the derived `Execute` is not called, so its
        // list is never empty.
        if (!_buffer.empty()) Execute(_buffer);
    }

    Ecs::Context<TEntity>& _context;
    Ecs::CollectorPtr<TEntity> _collector;
    Ecs::EntityList<TEntity> _buffer;
    Flow::FixedTimeUpdate _fixedTimeUpdate;
};

}
