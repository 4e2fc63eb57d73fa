// Gathers the entities that entered or left some groups, each once, in the order of first collection, and retains them
// until it is cleared. Destroyed entities stay in it. It is active from the start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ecs/entity.h"
#include "platform/ecs/matcher.h"

namespace Ecs {

class GroupBase;

// Its members lie on one cache line.
class alignas(64) CollectorBase {
public:
    CollectorBase();
    CollectorBase(const CollectorBase&) = delete;
    ~CollectorBase();

    void Watch(GroupBase& group, GroupEvent event);

    void Activate() { _isActive = true; }

    // Keeps the byte at 1 while the collector holds anything and at 0 while it is empty, from now on and until the
    // collector goes. The byte must outlive it.
    void ShowWorkIn(std::uint8_t* flag) {
        _work = flag;
        *_work = _entities.empty() ? 0 : 1;
    }

    // Also drops what was gathered.
    void Deactivate();
    void ClearCollectedEntities();

    int Count() const { return static_cast<int>(_entities.size()); }

    // Empties the collector like `ClearCollectedEntities`, but the gathered entities that `kept` lists, in the order in
    // which they were gathered, stay retained, by `owner` now: their retain moves instead of being taken and given
    // back.
    template <class TEntity>
    void HandOver(const std::vector<TEntity*>& kept, const void* owner) {
        std::size_t next = 0;
        for (Entity* entity : _entities) {
            if (next < kept.size() && kept[next] == entity) {
                PassOn(*entity, owner);
                ++next;
            } else {
                Let(*entity);
            }
        }
        Emptied();
    }

protected:
    std::vector<Entity*> _entities;

private:
    friend class Entity;
    friend class GroupBase;

    // An entity is in the list exactly while this collector retains it. Its record is what all the collectors of a
    // change read, and the list is left alone unless the entity joins it.
    void Collect(Entity& entity) {
        if (!_isActive || Gathered(entity)) return;
        Gather(entity);
    }
    void Gather(Entity& entity);
    void Forget(GroupBase& group);
    void PassOn(Entity& entity, const void* owner);
    void Let(Entity& entity);
    static bool Holds(const Entity& entity, const void* owner);
    bool Gathered(const Entity& entity) const { return entity._inCollector.Test(_number); }
    void Unmark(Entity& entity) const;
    // The flag is written only when it changes, so that its line stays clean while the collector keeps empty.
    void Emptied() {
        if (_entities.empty()) return;
        _entities.clear();
        if (_work) *_work = 0;
    }

    std::vector<GroupBase*> _groups;
    std::uint8_t* _work = nullptr;
    int _number;  // Its place in every entity's record of the collectors that hold it; reused once it is gone.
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
