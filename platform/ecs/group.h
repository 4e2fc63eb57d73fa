// The entities of one context that match one matcher, kept current as they change, in the order in which they joined.
#pragma once

#include <vector>

#include "platform/base/event.h"
#include "platform/ecs/entity.h"
#include "platform/ecs/matcher.h"

namespace Ecs {

class CollectorBase;

class GroupBase {
public:
    explicit GroupBase(const MatcherBase& matcher) : _matcher(matcher) {}
    GroupBase(const GroupBase&) = delete;
    virtual ~GroupBase();

    int Count() const { return static_cast<int>(_entities.size()); }

    // Counts every entity that joined or left. While it stays the same, so do the members and their order: a copy made
    // earlier is still current.
    long long MembershipChanges() const { return _membershipChanges; }
    bool ContainsEntity(const Entity& entity) const {
        const std::size_t word = _number / 64;
        return entity._context == _context && word < entity._inGroup.size() &&
               (entity._inGroup[word] >> (_number % 64) & 1) != 0;
    }
    std::string ToString() const;

protected:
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

    MatcherBase _matcher;
    const ContextBase* _context = nullptr;
    int _number = 0;  // Its place among the groups of the context.
    long long _membershipChanges = 0;
    std::vector<Watcher> _watchers;
};

template <class TEntity>
class Group final : public GroupBase {
public:
    using GroupBase::GroupBase;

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
