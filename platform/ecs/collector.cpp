#include "platform/ecs/collector.h"

#include "platform/ecs/group.h"

namespace Ecs {

CollectorBase::~CollectorBase() {
    for (GroupBase* group : _groups) {
        std::erase_if(group->_watchers,
                      [this](const GroupBase::Watcher& watcher) { return watcher.Collector == this; });
    }
    ClearCollectedEntities();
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
    for (Entity* entity : _entities) entity->Release(this);
    _entities.clear();
}

// An entity is in the list exactly while this collector retains it. A replacement announces a removal and an addition
// in a row, so the entity asked about is most often the last one gathered.
void CollectorBase::Collect(Entity& entity) {
    if (!_isActive || (!_entities.empty() && _entities.back() == &entity) || entity.IsRetainedBy(this)) return;
    entity._owners.push_back(this);
    _entities.push_back(&entity);
}

// The context is going first, and its entities with it.
void CollectorBase::Forget(GroupBase& group) {
    std::erase(_groups, &group);
    ClearCollectedEntities();
}

}  // namespace Ecs
