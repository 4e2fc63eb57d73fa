#include "platform/ecs/collector.h"

#include <mutex>

#include "platform/base/errors.h"
#include "platform/ecs/group.h"

namespace Ecs {
namespace {

// The numbers of the collectors that are gone, for the next ones, so that the entities' records stay short.
struct Numbers {
    std::mutex lock;
    std::vector<int> free;
    int next = 0;
};

// Never destroyed: collectors of other files' statics may outlive it otherwise.
Numbers& TheNumbers() {
    static Numbers& numbers = *new Numbers;
    return numbers;
}

int TakeNumber() {
    Numbers& numbers = TheNumbers();
    const std::lock_guard lock(numbers.lock);
    if (numbers.free.empty()) return numbers.next++;
    const int number = numbers.free.back();
    numbers.free.pop_back();
    return number;
}

void GiveBack(int number) {
    Numbers& numbers = TheNumbers();
    const std::lock_guard lock(numbers.lock);
    numbers.free.push_back(number);
}

}

CollectorBase::CollectorBase() : _number(TakeNumber()) {}

CollectorBase::~CollectorBase() {
    for (GroupBase* group : _groups) {
        std::erase_if(group->_watchers,
                      [this](const GroupBase::Watcher& watcher) { return watcher.Collector == this; });
    }
    ClearCollectedEntities();
    GiveBack(_number);
}

void CollectorBase::Watch(GroupBase& group, GroupEvent event) {
    _groups.push_back(&group);
    group._watchers.push_back({this, event});
}

void CollectorBase::Deactivate() {
    _isActive = false;
    ClearCollectedEntities();
}

void CollectorBase::ClearCollectedEntities() {
    for (Entity* entity : _entities) Let(*entity);
    _entities.clear();
}

// One walk over the owners both finds this collector's retain and checks the new owner's.
void CollectorBase::PassOn(Entity& entity, const void* owner) {
    const void** mine = nullptr;
    for (const void*& held : entity._owners) {
        if (held == owner)
            throw Engine::InvalidOperationError(entity.ToString() + " is already retained by this owner.");
        if (held == this) mine = &held;
    }
    *mine = owner;
    Mark(entity, false);
}

void CollectorBase::Let(Entity& entity) {
    Mark(entity, false);
    entity.Release(this);
}

bool CollectorBase::Gathered(const Entity& entity) const {
    return _number < static_cast<int>(entity._inCollector.size()) && entity._inCollector[_number];
}

void CollectorBase::Mark(Entity& entity, bool gathered) const {
    if (_number >= static_cast<int>(entity._inCollector.size())) entity._inCollector.resize(_number + 1);
    entity._inCollector[_number] = gathered;
}

// An entity is in the list exactly while this collector retains it. A replacement announces a removal and an addition
// in a row, so the entity asked about is most often the last one gathered.
void CollectorBase::Collect(Entity& entity) {
    if (!_isActive || (!_entities.empty() && _entities.back() == &entity) || Gathered(entity)) return;
    Mark(entity, true);
    entity._owners.push_back(this);
    _entities.push_back(&entity);
}

// The context is going first, and its entities with it.
void CollectorBase::Forget(GroupBase& group) {
    std::erase(_groups, &group);
    ClearCollectedEntities();
}

}  // namespace Ecs
