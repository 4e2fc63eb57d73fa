// Selects entities by the kinds that they must all hold, must hold one of, and must not hold. A matcher is a value and
// knows no context.
//
//     GameMatcher::AllOf(GameMatcher::Character(), GameMatcher::Position()).NoneOf(GameMatcher::Destroy())
#pragma once

#include <string>
#include <vector>

#include "platform/ecs/component.h"

namespace Ecs {

class Entity;

class MatcherBase {
public:
    bool Matches(const Entity& entity) const;

    // The same for the kinds that an entity holds, inline for the walks over many entities.
    [[gnu::always_inline]] bool Matches(const ComponentMask& held) const {
        return (held & _allOf) == _allOf && (_anyOf.none() || (held & _anyOf).any()) && (held & _noneOf).none();
    }

    // Every kind that the matcher names, in any role.
    ComponentMask Kinds() const { return _allOf | _anyOf | _noneOf; }
    std::vector<int> Indices() const;

    // With a name table, the text form names kinds instead of numbering them.
    ComponentNames Names() const { return _names; }
    void SetNames(ComponentNames names) { _names = names; }

    // "AllOf(Character, Position).NoneOf(Destroy)"
    std::string ToString() const;

    // Equal matchers hash alike.
    std::size_t Hash() const;

    bool operator==(const MatcherBase& other) const {
        return _allOf == other._allOf && _anyOf == other._anyOf && _noneOf == other._noneOf;
    }

protected:
    friend class ContextBase;  // Which lays the terms out for its walks.

    void Include(ComponentMask& role, int index);
    void Include(ComponentMask& role, const MatcherBase& matcher);

    ComponentMask _allOf;
    ComponentMask _anyOf;
    ComponentMask _noneOf;
    ComponentNames _names;
};

enum class GroupEvent { Added, Removed, AddedOrRemoved };

template <class TEntity>
struct Trigger;

// The arguments of the three narrowing operations are matchers or component indices.
template <class TEntity>
class Matcher : public MatcherBase {
public:
    template <class... Kinds>
    [[nodiscard]] Matcher AllOf(const Kinds&... kinds) const {
        return Narrowed(&Matcher::_allOf, kinds...);
    }

    template <class... Kinds>
    [[nodiscard]] Matcher AnyOf(const Kinds&... kinds) const {
        return Narrowed(&Matcher::_anyOf, kinds...);
    }

    template <class... Kinds>
    [[nodiscard]] Matcher NoneOf(const Kinds&... kinds) const {
        return Narrowed(&Matcher::_noneOf, kinds...);
    }

    // Replacing a named kind on a member counts as a removal and an addition.
    Trigger<TEntity> Added() const { return {*this, GroupEvent::Added}; }
    Trigger<TEntity> Removed() const { return {*this, GroupEvent::Removed}; }
    Trigger<TEntity> AddedOrRemoved() const { return {*this, GroupEvent::AddedOrRemoved}; }

private:
    template <class... Kinds>
    Matcher Narrowed(ComponentMask MatcherBase::*role, const Kinds&... kinds) const {
        Matcher narrowed = *this;
        (narrowed.Include(narrowed.*role, kinds), ...);
        return narrowed;
    }
};

// What makes a collector gather an entity. A bare matcher stands for its `Added()`.
template <class TEntity>
struct Trigger {
    Trigger(const Matcher<TEntity>& entities, GroupEvent event = GroupEvent::Added)
        : Entities(entities), Event(event) {}

    Matcher<TEntity> Entities;
    GroupEvent Event;
};

}  // namespace Ecs
