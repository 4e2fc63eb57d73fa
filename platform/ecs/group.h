// The entities of one context that match one matcher, kept current as they change, in the order in which they joined.
#pragma once

#include <array>
#include <vector>

#include "platform/base/event.h"
#include "platform/ecs/collector.h"
#include "platform/ecs/entity.h"
#include "platform/ecs/matcher.h"

namespace Ecs {

class GroupBase {
public:
    GroupBase(const GroupBase&) = delete;
    virtual ~GroupBase();

    int Count() const { return static_cast<int>(_entities.size()); }

    // Counts every entity that joined or left. While it stays the same, so do the members and their order: a copy made
    // earlier is still current.
    long long MembershipChanges() const { return _membershipChanges; }
    // Counts every raise of `OnEntityAdded` and `OnEntityRemoved`, a replacement's two too, whether or not anybody
    // listens.
    long long Announcements() const { return _announcements; }
    bool ContainsEntity(const Entity& entity) const {
        const std::size_t word = _number / 64;
        return entity._context == _context && word < entity._inGroup.size() &&
               (entity._inGroup[word] >> (_number % 64) & 1) != 0;
    }
    std::string ToString() const;

protected:
    // Its three events, which its subclass declares.
    GroupBase(const MatcherBase& matcher, std::array<const Engine::EventBase*, 3> events)
        : _matcher(matcher), _events(events) {}

    Entity* Single() const;

    std::vector<Entity*> _entities;

private:
    friend class CollectorBase;
    friend class ContextBase;

    struct Watcher {
        CollectorBase* Collector;
        GroupEvent Event;
    };

    virtual void RaiseAdded(Entity& entity, int index, IComponent& component) = 0;
    virtual void RaiseRemoved(Entity& entity, int index, IComponent& component) = 0;
    virtual void RaiseUpdated(Entity& entity, int index, IComponent& previous, IComponent& current) = 0;

    // Both change the membership without telling anybody, and say whether it changed.
    bool Refresh(Entity& entity);
    bool SetMember(Entity& entity, bool member);

    void Announce(GroupEvent event, Entity& entity, int index, IComponent& component);

    // A member's component replaced: removed with the previous one, added with the new one, updated with both. With
    // nobody listening to the group, what is left of that is each watcher collecting the entity once: every watcher
    // takes one of the two, and a collector gathers an entity once, whoever asks first.
    void AnnounceReplaced(Entity& entity, int index, IComponent& previous, IComponent& current) {
        if (_events[0]->IsEmpty() && _events[1]->IsEmpty() && _events[2]->IsEmpty()) [[likely]] {
            _announcements += 2;
            for (const Watcher& watcher : _watchers) watcher.Collector->Collect(entity);
            return;
        }
        AnnounceHeardReplacement(entity, index, previous, current);
    }
    void AnnounceHeardReplacement(Entity& entity, int index, IComponent& previous, IComponent& current);

    MatcherBase _matcher;
    std::array<const Engine::EventBase*, 3> _events{};
    const ContextBase* _context = nullptr;
    int _number = 0;  // Its place among the groups of the context.
    long long _membershipChanges = 0;
    long long _announcements = 0;
    std::vector<Watcher> _watchers;
};

template <class TEntity>
class Group final : public GroupBase {
public:
    explicit Group(const MatcherBase& matcher)
        : GroupBase(matcher, {&OnEntityAdded, &OnEntityRemoved, &OnEntityUpdated}) {}

    // With the kind and the component whose change caused it. Replacing a named kind on a member raises all three:
    // removed with the previous component, added with the new one, updated with both.
    Engine::Event<Group&, TEntity&, int, IComponent&> OnEntityAdded;
    Engine::Event<Group&, TEntity&, int, IComponent&> OnEntityRemoved;
    Engine::Event<Group&, TEntity&, int, IComponent&, IComponent&> OnEntityUpdated;

    // Replaces the buffer's content. Walking a copy is what lets the walker change the entities.
    std::vector<TEntity*>& GetEntities(std::vector<TEntity*>& buffer) const {
        buffer.clear();
        for (Entity* entity : _entities) buffer.push_back(static_cast<TEntity*>(entity));
        return buffer;
    }

    std::vector<TEntity*> GetEntities() const {
        std::vector<TEntity*> entities;
        GetEntities(entities);
        return entities;
    }

    // Null when the group is empty; an error when it holds several.
    TEntity* GetSingleEntity() const { return static_cast<TEntity*>(Single()); }

private:
    void RaiseAdded(Entity& entity, int index, IComponent& component) override {
        OnEntityAdded(*this, static_cast<TEntity&>(entity), index, component);
    }

    void RaiseRemoved(Entity& entity, int index, IComponent& component) override {
        OnEntityRemoved(*this, static_cast<TEntity&>(entity), index, component);
    }

    void RaiseUpdated(Entity& entity, int index, IComponent& previous, IComponent& current) override {
        OnEntityUpdated(*this, static_cast<TEntity&>(entity), index, previous, current);
    }
};

}  // namespace Ecs
