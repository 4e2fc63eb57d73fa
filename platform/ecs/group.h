// The entities of one context that match one matcher, kept current as they change, in the order in which they joined.
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/event.h"
#include "platform/ecs/collector.h"
#include "platform/ecs/entity.h"
#include "platform/ecs/matcher.h"

namespace Ecs {

// It starts on a cache line, and lays out its members by what the frequent operations read: a change of membership
// its first line, a member's replacement two lines of its own, the second beside the subclass's events.
class alignas(64) GroupBase {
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
        return entity._context == _context && entity._inGroup.Test(_number);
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

    // A short list lies in place, where a change reads it with the group; a longer one, on the heap.
    template <class T, std::size_t InPlace>
    class ShortList {
    public:
        ShortList() = default;
        ShortList(const ShortList&) = delete;
        ShortList& operator=(const ShortList&) = delete;

        std::span<const T> Items() const { return {_items, _count}; }

        void Add(const T& item) {
            if (_items == _first.data() && _count < InPlace) {
                _first[_count++] = item;
                return;
            }
            if (!_more) _more = std::make_unique<std::vector<T>>();
            if (_items == _first.data()) _more->assign(_first.begin(), _first.begin() + _count);
            _more->push_back(item);
            Point(*_more);
        }

        // Keeps the order of the rest.
        template <class Predicate>
        void EraseIf(Predicate erased) {
            if (_items == _first.data()) {
                _count = static_cast<std::size_t>(std::remove_if(_first.begin(), _first.begin() + _count, erased) -
                                                  _first.begin());
            } else {
                std::erase_if(*_more, erased);
                Point(*_more);
            }
        }

    private:
        void Point(const std::vector<T>& items) {
            _items = items.data();
            _count = items.size();
        }

        const T* _items = _first.data();  // The first, or the heap's once the list outgrew them.
        std::size_t _count = 0;
        std::array<T, InPlace> _first{};
        std::unique_ptr<std::vector<T>> _more;  // One word beside the first instead of three.
    };

    // With the collector's number, by which the entity's record tells that it holds the entity already without the
    // collector being read.
    struct Watcher {
        CollectorBase* Collector = nullptr;
        int Number = 0;
        GroupEvent Event = GroupEvent::Added;

        void Collect(Entity& entity) const {
            if (!entity._inCollector.Test(Number)) Collector->Collect(entity);
        }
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
            for (const Watcher& watcher : _watchers.Items()) watcher.Collect(entity);
            return;
        }
        AnnounceHeardReplacement(entity, index, previous, current);
    }
    void AnnounceHeardReplacement(Entity& entity, int index, IComponent& previous, IComponent& current);

    // The first line, with the members: what a change of membership reads.
    const ContextBase* _context = nullptr;
    int _number = 0;  // Its place among the groups of the context.
    long long _membershipChanges = 0;
    MatcherBase _matcher;
    // What a member's replacement and a system's check for changes read lies last, on two lines of its own, the
    // second with the subclass's events.
    alignas(64) long long _announcements = 0;
    ShortList<Watcher, 2> _watchers;
    std::array<const Engine::EventBase*, 3> _events{};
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
