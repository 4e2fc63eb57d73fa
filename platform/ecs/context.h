// A world of entities: makes and reuses them, pools their components, and keeps one group for each matcher asked for.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/event.h"
#include "platform/ecs/collector.h"
#include "platform/ecs/entity.h"
#include "platform/ecs/group.h"
#include "platform/ecs/handle.h"
#include "platform/ecs/matcher.h"

namespace Ecs {

class ContextBase {
public:
    ContextBase(const ContextInfo& info, int firstCreationIndex);
    ContextBase(const ContextBase&) = delete;
    ContextBase& operator=(const ContextBase&) = delete;
    virtual ~ContextBase();

    Engine::Event<Entity&> OnEntityCreated;
    Engine::Event<Entity&> OnEntityDestroyed;

    const ContextInfo& Info() const { return _info; }
    int TotalComponents() const { return static_cast<int>(_info.Components.size()); }
    std::string ToString() const { return std::string(_info.Name); }

    int Count() const { return static_cast<int>(_living.size()); }
    // Uses up the creation index that an entity made now would take, for one left unmade: the entities made after it
    // keep the indices, and so the hashes and the orders, that they would have had.
    void PassCreationIndex() { ++_nextCreationIndex; }
    // The index that the next entity made will take: it counts those made and those left unmade alike.
    int NextCreationIndex() const { return _nextCreationIndex; }

    // Destroyed entities that wait for reuse, and those that something still holds.
    int ReusableEntitiesCount() const { return static_cast<int>(_spares.size()); }
    int RetainedEntitiesCount() const { return static_cast<int>(_all.size() - _living.size() - _spares.size()); }

protected:
    Entity& Create(Entity* (*make)());
    GroupBase& FindOrMakeGroup(const MatcherBase& matcher, GroupBase* (*make)(const MatcherBase&));

    std::vector<Entity*> _living;

private:
    friend class ContextObserver;
    friend class Entity;

    // A group as a change of a kind that its matcher names meets it: its number, and its matcher's terms as the
    // indices of their kinds, in a quarter of a line, so that a kind's coming or going reads a line or two of these
    // instead of each group's matcher.
    struct GroupTerms {
        // In `AllOf`: it names more kinds than fit, and its matcher is read instead.
        static constexpr std::uint8_t Spilled = 0xFF;

        std::uint32_t Number = 0;
        // How many of the kinds below have each role, in this order. A kind of several roles is in each.
        std::uint8_t AllOf = 0;
        std::uint8_t AnyOf = 0;
        std::uint8_t NoneOf = 0;
        std::array<std::uint8_t, 9> Kinds{};

        [[gnu::always_inline]] bool Matches(const ComponentMask& held) const {
            const std::uint8_t* kind = Kinds.data();
            for (const std::uint8_t* end = kind + AllOf; kind != end; ++kind) {
                if (!held[*kind]) return false;
            }
            const std::uint8_t* const anyOf = kind;
            kind += AnyOf;
            if (anyOf != kind && std::none_of(anyOf, kind, [&](std::uint8_t each) { return held[each]; })) return false;
            for (const std::uint8_t* end = kind + NoneOf; kind != end; ++kind) {
                if (held[*kind]) return false;
            }
            return true;
        }
    };
    static_assert(sizeof(GroupTerms) == 16 && MaxComponents <= 256);

    // What a change of the kind reads, on its first line. The spares are a stack whose top lies in that line: a
    // replacement gives back the previous component where the one it took was, and a run of them never reads the rest.
    struct alignas(64) Kind {
        IComponent* TopSpare = nullptr;
        IComponent* SharedFlag = nullptr;  // Belongs to no pool.
        std::vector<IComponent*> Spares;   // Beneath the top, the latest last.
        // The groups that name the kind, as bits by their number, which is the order of their creation, laid like an
        // entity's record of its groups: a replacement finds the ones that hold the entity without reading the others.
        // Its words in place end the first line.
        NumberBits GroupBits;
        std::vector<GroupTerms> Groups;  // The same groups with their terms, by number, for a coming or going.
    };

    struct Change {
        GroupBase* Group;
        GroupEvent Event;
    };

    static GroupTerms TermsOf(const GroupBase& group);
    Entity* TakeSpareEntity();
    IComponent& TakeComponent(int index, IComponent* (*make)());
    void ReturnComponent(int index, IComponent& component);
    void ComponentAddedOrRemoved(Entity& entity, int index, IComponent& component);
    void ComponentReplaced(Entity& entity, int index, IComponent& previous, IComponent& current);
    void EntityDestroyed(Entity& entity);

    ContextInfo _info;
    int _nextCreationIndex;
    std::vector<Entity*> _all;
    std::vector<Entity*> _spares;
    std::vector<Kind> _kinds;
    std::vector<std::unique_ptr<IComponent>> _components;
    std::vector<std::unique_ptr<GroupBase>> _groups;
    std::unordered_multimap<std::size_t, int> _groupsByHash;  // The groups' numbers by their matchers' hashes.
    std::vector<Change> _changes;                             // A stack: handlers cause further changes.
};

template <class TEntity>
class Context : public ContextBase {
public:
    using EntityType = TEntity;
    using ContextBase::ContextBase;

    TEntity& CreateEntity() {
        return static_cast<TEntity&>(Create([]() -> Entity* { return new TEntity(); }));
    }

    // In the order of creation.
    std::vector<TEntity*> GetEntities() const {
        std::vector<TEntity*> entities;
        for (Entity* entity : _living) entities.push_back(static_cast<TEntity*>(entity));
        return entities;
    }

    // Equal matchers share one group, which lives as long as the context.
    Group<TEntity>& GetGroup(const Matcher<TEntity>& matcher) {
        auto make = [](const MatcherBase& of) -> GroupBase* { return new Group<TEntity>(of); };
        return static_cast<Group<TEntity>&>(FindOrMakeGroup(matcher, make));
    }

    // Takes triggers (`matcher.Removed()`) and bare matchers, which collect on addition.
    template <class... Triggers>
    CollectorPtr<TEntity> CreateCollector(const Triggers&... triggers) {
        auto collector = std::make_unique<Collector<TEntity>>();
        (Watch(*collector, triggers), ...);
        return collector;
    }

private:
    void Watch(CollectorBase& collector, const Trigger<TEntity>& trigger) {
        collector.Watch(GetGroup(trigger.Entities), trigger.Event);
    }
};

}  // namespace Ecs
