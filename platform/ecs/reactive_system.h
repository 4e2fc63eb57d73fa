// A system that runs only over the entities that changed since its last run, and not at all when none did. What it
// causes itself is kept for its next run.
#pragma once

#include <string>
#include <vector>

#include "platform/ecs/context.h"
#include "platform/ecs/systems.h"

namespace Ecs {

template <class TEntity>
using EntityList = std::vector<TEntity*>;

// Releases the entities that `owner` retained for one run, however the run ends.
template <class TEntity>
struct RetainedBatch {
    EntityList<TEntity>& Entities;
    const void* Owner;

    // Takes over the collected entities that pass the filter, and empties the collector. The filter is asked of all
    // first, so that one that throws leaves the collector as it was.
    template <class Filter>
    void Take(Collector<TEntity>& collector, Filter passes) {
        try {
            for (int i = 0; i < collector.Count(); ++i) {
                TEntity& entity = collector.At(i);
                if (passes(entity)) Entities.push_back(&entity);
            }
        } catch (...) {
            Entities.clear();
            throw;
        }
        collector.HandOver(Entities, Owner);
    }

    ~RetainedBatch() {
        for (TEntity* entity : Entities) entity->Release(Owner);
        Entities.clear();
    }
};

template <class TEntity>
class ReactiveSystem : public virtual IReactiveSystem {
public:
    explicit ReactiveSystem(Context<TEntity>& context) : _sourceContext(context) {}

    void PostConstruct() override {
        _collector = GetCollector(_sourceContext);
        if (_collector) _collector->ShowWorkIn(_work.Address());
    }

    // A run with nothing collected does nothing, and a subclass that runs the base's with something more must
    // answer null here.
    const std::uint8_t* RunsOnlyWhileSet() const override { return _work.Address(); }

    void Activate() override { _collector->Activate(); }
    void Deactivate() override { _collector->Deactivate(); }
    void Clear() override { _collector->ClearCollectedEntities(); }

    void Execute() override {
        if (_collector->Count() == 0) return;
        RetainedBatch<TEntity> batch{_batch, &_batch};
        batch.Take(*_collector, [this](TEntity& entity) { return Filter(entity); });
        if (!_batch.empty()) Execute(_batch);
    }

    std::string ToString() const { return "ReactiveSystem(" + ClassName() + ")"; }

protected:
    virtual CollectorPtr<TEntity> GetCollector(Context<TEntity>& context) = 0;

    // Asked when the system runs, so it also meets entities that were destroyed meanwhile.
    virtual bool Filter(TEntity& entity) = 0;
    virtual void Execute(const EntityList<TEntity>& entities) = 0;

private:
    Context<TEntity>& _sourceContext;
    WorkFlag _work;  // Goes after the collector, which writes it until it goes.
    CollectorPtr<TEntity> _collector;
    EntityList<TEntity> _batch;
};

}  // namespace Ecs
