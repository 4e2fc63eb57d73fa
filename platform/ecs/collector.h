// Gathers the entities that entered or left some groups, each once, in the order of first collection, and retains them
// until it is cleared. Destroyed entities stay in it. It is active from the start.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/ecs/entity.h"
#include "platform/ecs/matcher.h"

namespace Ecs {

class GroupBase;

class CollectorBase {
public:
    CollectorBase();
    CollectorBase(const CollectorBase&) = delete;
    ~CollectorBase();

    void Watch(GroupBase& group, GroupEvent event);

    void Activate() { _isActive = true; }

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
        _entities.clear();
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
    bool Gathered(const Entity& entity) const {
        const std::size_t word = _number / BitsPerWord;
        return word < entity._inCollector.size() && (entity._inCollector[word] >> (_number % BitsPerWord) & 1) != 0;
    }
    void Unmark(Entity& entity) const;

    static constexpr int BitsPerWord = 64;

    std::vector<GroupBase*> _groups;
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
