#include "platform/ecs/entity.h"

#include <algorithm>
#include <ranges>

#include "platform/base/errors.h"
#include "platform/base/prefetch.h"
#include "platform/ecs/context.h"
#include "platform/ecs/handle.h"
#include "platform/ecs/kind_names.h"

namespace Ecs {
namespace {

// A raise of an event reads its list of handlers, then the list's array, then each handler, each found in the one
// before: the first two can be asked for ahead, a level at a time, while other work waits on memory of its own.
struct EventHandlers : Engine::EventBase {
    static const Handlers* Of(const Engine::EventBase& event) { return (event.*&EventHandlers::_handlers).get(); }
};

}

Entity::~Entity() = default;

// A component is mostly made for a replacement, whose handlers' list is asked for here.
IComponent& Entity::CreateComponent(int index, IComponent* (*make)()) {
    RequireEnabled("create", index);
    if (const auto* handlers = EventHandlers::Of(OnComponentReplaced)) Engine::PrefetchLine(handlers);
    return _context->TakeComponent(index, make);
}

void Entity::AddComponent(int index, IComponent& component) {
    RequireEnabled("add", index);
    if (_mask[index]) {
        throw Engine::InvalidOperationError("Cannot add " + KindName(_names, index) + " to " + ToString() +
                                            ": it already has that component.");
    }
    _components[index] = &component;
    _mask[index] = true;
    _context->ComponentAddedOrRemoved(*this, index, component);
    OnComponentAdded(*this, index, component);
}

void Entity::ReplaceComponent(int index, IComponent& component) {
    RequireEnabled("replace", index);
    if (!_mask[index]) return AddComponent(index, component);

    // The handlers' array comes while the groups are told.
    const auto* handlers = EventHandlers::Of(OnComponentReplaced);
    if (handlers && !handlers->empty()) Engine::PrefetchLine(handlers->data());
    IComponent& previous = *std::exchange(_components[index], &component);
    _context->ComponentReplaced(*this, index, previous, component);
    if (_marks) Mark(index);
    OnComponentReplaced(*this, index, previous, component);
    if (&previous != &component) _context->ReturnComponent(index, previous);
}

void Entity::RemoveComponent(int index) {
    RequireEnabled("remove", index);
    if (!_mask[index]) ThrowMissing("remove", index);
    Strip(index);
}

void Entity::Strip(int index) {
    IComponent& component = *std::exchange(_components[index], nullptr);
    _mask[index] = false;
    _context->ComponentAddedOrRemoved(*this, index, component);
    OnComponentRemoved(*this, index, component);
    _context->ReturnComponent(index, component);
}

void Entity::SetFlag(int index, IComponent& shared, bool value) {
    if (_mask[index] == value) return;
    if (!value) return RemoveComponent(index);
    RequireEnabled("add", index);
    _context->_kinds[index].SharedFlag = &shared;
    AddComponent(index, shared);
}

void Entity::Destroy() {
    if (!_isEnabled) throw Engine::InvalidOperationError("Cannot destroy " + ToString() + ": it is destroyed already.");
    if (_isBeingDestroyed) return;

    // Handlers let go of the entity while this runs, and it must not be reused before the end.
    const Handle<Entity> held(this);
    _isBeingDestroyed = true;
    try {
        OnDestroyEntity(*this);
    } catch (...) {
        _isBeingDestroyed = false;
        throw;
    }
    _isEnabled = false;
    _isBeingDestroyed = false;
    std::erase(_context->_living, this);
    for (int index = 0; index < static_cast<int>(_names.size()); ++index) {
        if (_mask[index]) Strip(index);
    }
    ClearEvents();
    _context->EntityDestroyed(*this);
}

void Entity::ClearEvents() {
    OnComponentAdded.Clear();
    OnComponentRemoved.Clear();
    OnComponentReplaced.Clear();
    OnDestroyEntity.Clear();
}

void Entity::Retain(const void* owner) { AddOwner(_owners, owner); }
void Entity::Release(const void* owner) {
    if (owner && owner == _runOwner) {
        _runOwner = nullptr;
        RetireIfUnused();
        return;
    }
    RemoveOwner(_owners, owner);
}
void Entity::UserRetain(const void* owner) { AddOwner(_userOwners, owner); }
void Entity::UserRelease(const void* owner) { RemoveOwner(_userOwners, owner); }

bool Entity::IsRetainedBy(const void* owner) const {
    return (owner && owner == _runOwner) || std::ranges::find(_owners, owner) != _owners.end() ||
           (_collectors > 0 && CollectorBase::Holds(*this, owner));
}

void Entity::AddOwner(std::vector<const void*>& owners, const void* owner) {
    if (std::ranges::find(owners, owner) != owners.end() || (&owners == &_owners && owner && owner == _runOwner)) {
        throw Engine::InvalidOperationError(ToString() + " is already retained by this owner.");
    }
    owners.push_back(owner);
}

void Entity::RemoveOwner(std::vector<const void*>& owners, const void* owner) {
    // From the back: a system lets go of what it took for one run before anything else comes and goes.
    const auto found = std::ranges::find(owners | std::views::reverse, owner);
    if (found == owners.rend()) throw Engine::InvalidOperationError(ToString() + " is not retained by this owner.");
    *found = owners.back();
    owners.pop_back();
    RetireIfUnused();
}

bool Entity::IsHeld() const {
    return _handles > 0 || _collectors > 0 || _runOwner || !_owners.empty() || !_userOwners.empty();
}

void Entity::RetireIfUnused() {
    if (_isEnabled || _handles > 0) return;
    if (!_context) {
        // Without a context only handles count: an owner that never lets go must not leak the entity.
        delete this;
    } else if (!_isSpare && !IsHeld()) {
        _isSpare = true;
        _context->_spares.push_back(this);
    }
}

void Entity::RequireEnabled(const char* operation, int index) const {
    if (_isEnabled) return;
    throw Engine::InvalidOperationError(std::string("Cannot ") + operation + " " + KindName(_names, index) + " on " +
                                        ToString() + ": the entity is destroyed.");
}

void Entity::ThrowMissing(const char* operation, int index) const {
    throw Engine::InvalidOperationError(std::string("Cannot ") + operation + " " + KindName(_names, index) + " of " +
                                        ToString() + ": it has no such component.");
}

std::string Entity::ToString() const { return "Entity_" + std::to_string(_creationIndex); }
std::string Entity::FullName() const { return ToString() + "(" + KindNames(_names, _mask) + ")"; }

HandleBase::HandleBase(Entity* entity) : _entity(entity) {
    if (_entity) ++_entity->_handles;
}

void HandleBase::Drop() {
    --_entity->_handles;
    _entity->RetireIfUnused();
}

Entity& HandleBase::Target() const {
    if (!_entity) throw Engine::NullReferenceError("The entity handle is empty.");
    return *_entity;
}

std::size_t HandleBase::Hash() const { return _entity ? static_cast<std::size_t>(_entity->CreationIndex()) : 0; }

// Marks set in an earlier life of the entity are left where they are, and read as none.
void Entity::MarkReplacements(const Engine::Owner& owner, const ReplacementMarks* marks) {
    _marksOwner = marks ? owner : Engine::Owner();
    _marks = marks;
    _marksFor = _creationIndex;
}

void Entity::Mark(int index) {
    if (_marksFor != _creationIndex || !_marksOwner.IsAlive()) return;
    const ReplacementMarks& marks = *_marks;
    const int bit = marks.Bits[index];
    if (bit < 0) return;
    marks.Word(GetComponent(marks.Holder)) |= std::uint64_t{1} << bit;
}

}  // namespace Ecs
