#include "platform/ecs/collector.h"

#include <cstdint>
#include <mutex>

#include "platform/ecs/group.h"

namespace Ecs {
namespace {

// Every living collector by its number. The numbers of those that are gone go to the next ones, so that the entities'
// records stay short.
struct Numbers {
    std::mutex lock;
    std::vector<const CollectorBase*> holders;
    std::vector<int> free;
};

// Never destroyed: collectors of other files' statics may outlive it otherwise.
Numbers& TheNumbers() {
    static Numbers& numbers = *new Numbers;
    return numbers;
}

int TakeNumber(const CollectorBase* collector) {
    Numbers& numbers = TheNumbers();
    const std::lock_guard lock(numbers.lock);
    if (numbers.free.empty()) {
        numbers.holders.push_back(collector);
        return static_cast<int>(numbers.holders.size()) - 1;
    }
    const int number = numbers.free.back();
    numbers.free.pop_back();
    numbers.holders[number] = collector;
    return number;
}

void GiveBack(int number) {
    Numbers& numbers = TheNumbers();
    const std::lock_guard lock(numbers.lock);
    numbers.holders[number] = nullptr;
    numbers.free.push_back(number);
}

}

CollectorBase::CollectorBase() : _number(TakeNumber(this)) {}

CollectorBase::~CollectorBase() {
    for (GroupBase* group : _groups) {
        group->_watchers.EraseIf([this](const GroupBase::Watcher& watcher) { return watcher.Collector == this; });
    }
    ClearCollectedEntities();
    GiveBack(_number);
}

void CollectorBase::Watch(GroupBase& group, GroupEvent event) {
    _groups.push_back(&group);
    group._watchers.Add({this, _number, event});
}

void CollectorBase::Deactivate() {
    _isActive = false;
    ClearCollectedEntities();
}

void CollectorBase::ClearCollectedEntities() {
    for (Entity* entity : _entities) Let(*entity);
    Emptied();
}

// Only ever given back what it has.
inline void CollectorBase::Unmark(Entity& entity) const { entity._inCollector.Reset(_number); }

bool CollectorBase::Holds(const Entity& entity, const void* owner) {
    Numbers& numbers = TheNumbers();
    const std::lock_guard lock(numbers.lock);
    for (std::size_t number = 0; number < numbers.holders.size(); ++number) {
        if (entity._inCollector.Test(number) && numbers.holders[number] == owner) return true;
    }
    return false;
}

// The owner is new to the entity: it takes what one run keeps, and the entity is in a collector once. It lies in the
// entity's line for one run's owner unless another run holds that.
void CollectorBase::PassOn(Entity& entity, const void* owner) {
    Unmark(entity);
    --entity._collectors;
    if (!entity._runOwner && owner)
        entity._runOwner = owner;
    else
        entity._owners.push_back(owner);
}

void CollectorBase::Let(Entity& entity) {
    Unmark(entity);
    --entity._collectors;
    entity.RetireIfUnused();
}

void CollectorBase::Gather(Entity& entity) {
    entity._inCollector.Set(_number);
    ++entity._collectors;
    if (_work && _entities.empty()) *_work = 1;
    _entities.push_back(&entity);
}

// The context is going first, and its entities with it.
void CollectorBase::Forget(GroupBase& group) {
    std::erase(_groups, &group);
    ClearCollectedEntities();
}

}  // namespace Ecs
