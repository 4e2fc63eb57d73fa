#include "platform/ecs/context.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "platform/base/errors.h"

namespace Ecs {

ContextBase::ContextBase(const ContextInfo& info, int firstCreationIndex)
    : _info(info), _nextCreationIndex(firstCreationIndex), _kinds(info.Components.size()) {
    if (TotalComponents() > MaxComponents) throw Engine::ArgumentOutOfRangeError("Too many component kinds.", "info");
}

// Nobody is notified. Entities that a handle refers to live on, empty, until the last one goes.
ContextBase::~ContextBase() {
    const std::vector<Handle<Entity>> held(_all.begin(), _all.end());
    _groups.clear();
    for (Entity* entity : _all) {
        entity->_context = nullptr;
        entity->_isEnabled = false;
        entity->_mask.reset();
        entity->ClearEvents();
    }
    _components.clear();
}

Entity& ContextBase::Create(Entity* (*make)()) {
    Entity* entity = TakeSpareEntity();
    if (!entity) {
        entity = _all.emplace_back(make());
        entity->_context = this;
        entity->_names = _info.Components;
    }
    entity->_creationIndex = _nextCreationIndex++;
    entity->_isEnabled = true;
    _living.push_back(entity);
    OnEntityCreated(*entity);
    return *entity;
}

Entity* ContextBase::TakeSpareEntity() {
    while (!_spares.empty()) {
        Entity* entity = _spares.back();
        _spares.pop_back();
        entity->_isSpare = false;
        // One that was picked up again after its destruction comes back here when it is let go.
        if (entity->IsHeld()) continue;
        entity->ClearEvents();
        return entity;
    }
    return nullptr;
}

GroupBase& ContextBase::FindOrMakeGroup(const MatcherBase& matcher, GroupBase* (*make)(const MatcherBase&)) {
    const std::size_t hash = matcher.Hash();
    for (auto [found, end] = _groupsByHash.equal_range(hash); found != end; ++found) {
        if (_groups[found->second]->_matcher == matcher) return *_groups[found->second];
    }
    const std::vector<int> indices = matcher.Indices();
    if (!indices.empty() && indices.back() >= TotalComponents()) {
        throw Engine::ArgumentError("The matcher names a kind that " + ToString() + " does not have.", "matcher");
    }
    GroupBase& group = *_groups.emplace_back(make(matcher));
    group._context = this;
    group._number = static_cast<int>(_groups.size()) - 1;
    for (Entity* entity : _living) group.Refresh(*entity);
    _groupsByHash.emplace(hash, group._number);
    const GroupTerms terms = TermsOf(group);
    for (int index : indices) {
        _kinds[index].GroupBits.Set(group._number);
        _kinds[index].Groups.push_back(terms);
    }
    return group;
}

ContextBase::GroupTerms ContextBase::TermsOf(const GroupBase& group) {
    GroupTerms terms;
    terms.Number = static_cast<std::uint32_t>(group._number);
    std::size_t count = 0;
    const auto add = [&](const ComponentMask& role, std::uint8_t& roleCount) {
        for (int index = 0; index < MaxComponents; ++index) {
            if (!role[index]) continue;
            if (count == terms.Kinds.size()) {
                terms.AllOf = GroupTerms::Spilled;
                return false;
            }
            terms.Kinds[count++] = static_cast<std::uint8_t>(index);
            ++roleCount;
        }
        return true;
    };
    const MatcherBase& matcher = group._matcher;
    if (add(matcher._allOf, terms.AllOf) && add(matcher._anyOf, terms.AnyOf)) add(matcher._noneOf, terms.NoneOf);
    return terms;
}

IComponent& ContextBase::TakeComponent(int index, IComponent* (*make)()) {
    Kind& kind = _kinds[index];
    if (IComponent* top = std::exchange(kind.TopSpare, nullptr)) return *top;
    if (kind.Spares.empty()) return *_components.emplace_back(make());
    IComponent* spare = kind.Spares.back();
    kind.Spares.pop_back();
    return *spare;
}

void ContextBase::ReturnComponent(int index, IComponent& component) {
    Kind& kind = _kinds[index];
    if (&component == kind.SharedFlag) return;
    if (kind.TopSpare) kind.Spares.push_back(kind.TopSpare);
    kind.TopSpare = &component;
}

// Every group is brought up to date before any handler runs, so that no handler sees a stale one.
void ContextBase::ComponentAddedOrRemoved(Entity& entity, int index, IComponent& component) {
    struct Pop {
        std::vector<Change>& Changes;
        std::size_t First;
        ~Pop() { Changes.resize(First); }
    } const frame{_changes, _changes.size()};

    // Most groups that name the kind keep or leave out the entity as they did, which their terms and the entity's
    // record tell without reading the groups.
    for (const GroupTerms& terms : _kinds[index].Groups) {
        const bool member = terms.AllOf == GroupTerms::Spilled ? _groups[terms.Number]->_matcher.Matches(entity._mask)
                                                               : terms.Matches(entity._mask);
        if (entity._inGroup.Test(terms.Number) == member) continue;
        GroupBase& group = *_groups[terms.Number];
        group.SetMember(entity, member);
        _changes.push_back({&group, member ? GroupEvent::Added : GroupEvent::Removed});
    }
    for (std::size_t i = frame.First, end = _changes.size(); i < end; ++i) {
        const Change change = _changes[i];
        change.Group->Announce(change.Event, entity, index, component);
    }
}

void ContextBase::ComponentReplaced(Entity& entity, int index, IComponent& previous, IComponent& current) {
    // The groups that name the kind, by number, word by word, as far as the groups' count. A handler may ask for a new
    // group, which is left out, and change what holds the entity, so the entity's record is read again after each
    // group.
    const std::size_t end = _groups.size();
    const std::size_t words = (end + 63) / 64;
    for (std::size_t word = 0; word < words; ++word) {
        std::uint64_t left = _kinds[index].GroupBits.Word(word);
        if (end - word * 64 < 64) left &= (std::uint64_t{1} << (end - word * 64)) - 1;
        while (left != 0) {
            const std::uint64_t holding = left & entity._inGroup.Word(word);
            if (holding == 0) break;
            const int bit = std::countr_zero(holding);
            left &= ~std::uint64_t{0} << bit << 1;
            _groups[word * 64 + bit]->AnnounceReplaced(entity, index, previous, current);
        }
    }
}

void ContextBase::EntityDestroyed(Entity& entity) {
    // Only a matcher that asks for the absence of kinds alone still has it. Those that do are found by the entity's
    // record, in the order of their numbers.
    for (std::size_t word = 0; word < entity._inGroup.Words(); ++word) {
        for (std::uint64_t held = entity._inGroup.Word(word); held != 0; held &= held - 1) {
            _groups[word * 64 + std::countr_zero(held)]->SetMember(entity, false);
        }
    }
    OnEntityDestroyed(entity);
}

}  // namespace Ecs
