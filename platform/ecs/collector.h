// Gathers the entities that entered or left some groups, each once, in the order of first collection, and retains them
// until it is cleared. Destroyed entities stay in it. It is active from the start.
#pragma once

#include <memory>
#include <vector>

#include "platform/ecs/matcher.h"

namespace Ecs {

class GroupBase;

class CollectorBase {
public:
    CollectorBase() = default;
    CollectorBase(const CollectorBase&) = delete;
    ~CollectorBase();

    void Watch(GroupBase& group, GroupEvent event);

    void Activate() { _isActive = true; }

    // Also drops what was gathered.
    void Deactivate();
    void ClearCollectedEntities();

    int Count() const { return static_cast<int>(_entities.size()); }

protected:
    std::vector<Entity*> _entities;

private:
    friend class GroupBase;

    void Collect(Entity& entity);
    void Forget(GroupBase& group);

    std::vector<GroupBase*> _groups;
    bool _isActive = true;
};

template <class TEntity>
class Collector : public CollectorBase {
public:
    // By position, so that a walk survives what it causes to be collected.
    TEntity& At(int position) const { return static_cast<TEntity&>(*_entities[position]); }
};

template <class TEntity>
using CollectorPtr = std::unique_ptr<Collector<TEntity>>;

}  // namespace Ecs
