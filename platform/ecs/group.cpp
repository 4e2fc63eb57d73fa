/*
 * Keeps a group's member list in step with the bit each entity carries for it, and tells others of
 * changes. Refresh and SetMember alter membership silently; Announce, a separate step, serves the
 * watching collectors before it raises the subclass's events. A replacement leaves membership as
 * it is and is only announced.
 */
#include "platform/ecs/group.h"

#include <algorithm>

#include "platform/base/errors.h"
#include "platform/ecs/collector.h"

namespace Ecs {

GroupBase::~GroupBase() {
    for (const Watcher& watcher : _watchers.Items()) watcher.Collector->Forget(*this);
}

std::string GroupBase::ToString() const { return "Group(" + _matcher.ToString() + ")"; }

Entity* GroupBase::Single() const {
    if (_entities.size() > 1) {
        throw Engine::InvalidOperationError(ToString() + " holds " + std::to_string(Count()) + " entities, not one.");
    }
    return _entities.empty() ? nullptr : _entities.front();
}

bool GroupBase::Refresh(Entity& entity) { return SetMember(entity, _matcher.Matches(entity.Mask())); }

bool GroupBase::SetMember(Entity& entity, bool member) {
    // The entity's bit answers this without a search of the list, so bit and list must change
    // together.
    if (ContainsEntity(entity) == member) return false;
    if (member)
        entity._inGroup.Set(_number);
    else
        entity._inGroup.Reset(_number);
    ++_membershipChanges;
    // Erasing shifts the later members down instead of swapping in the last, which keeps the
    // joining order.
    if (member)
        _entities.push_back(&entity);
    else
        _entities.erase(std::ranges::find(_entities, &entity));
    return true;
}

void GroupBase::Announce(GroupEvent event, Entity& entity, int index, IComponent& component) {
    ++_announcements;
    for (const Watcher& watcher : _watchers.Items()) {
        if (watcher.Event == event || watcher.Event == GroupEvent::AddedOrRemoved) watcher.Collect(entity);
    }
    if (event == GroupEvent::Added)
        RaiseAdded(entity, index, component);
    else
        RaiseRemoved(entity, index, component);
}

// Adds two to the announcements, as the unheard path does.
void GroupBase::AnnounceHeardReplacement(Entity& entity, int index, IComponent& previous, IComponent& current) {
    Announce(GroupEvent::Removed, entity, index, previous);
    Announce(GroupEvent::Added, entity, index, current);
    RaiseUpdated(entity, index, previous, current);
}

}  // namespace Ecs
