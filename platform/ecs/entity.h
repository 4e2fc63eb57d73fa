// A set of components, stored by the index of their kind. Every change made through this class reaches the groups and
// the entity's events at once; a field written in place reaches nobody.
//
// Pass entities as references or pointers and store them as `Handle`s. A destroyed entity answers every `Has` with
// false.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/ecs/component.h"
#include "platform/ecs/number_bits.h"

namespace Ecs {

class ContextBase;

class Entity {
public:
    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity();

    // All four lose their handlers when the entity is destroyed.
    Engine::Event<Entity&, int, IComponent&> OnComponentAdded;
    Engine::Event<Entity&, int, IComponent&> OnComponentRemoved;
    Engine::Event<Entity&, int, IComponent&, IComponent&> OnComponentReplaced;  // The previous one, then the new one.
    Engine::Event<Entity&> OnDestroyEntity;                                     // Raised while it is still whole.

    // Unique within the context; a reused entity gets a new one.
    int CreationIndex() const { return _creationIndex; }
    bool IsEnabled() const { return _isEnabled; }

    // Null once the context is gone.
    ContextBase* Context() const { return _context; }

    const ComponentMask& Mask() const { return _mask; }
    bool HasComponent(int index) const { return _mask[index]; }

    // Forced inline: a batch of many sources compiled as one otherwise outgrows what the compiler inlines by itself.
    [[gnu::always_inline]] IComponent& GetComponent(int index) const {
        if (!_mask[index]) [[unlikely]]
            ThrowMissing("get", index);
        return *_components[index];
    }

    template <class T>
    T& GetComponent(int index) const {
        return static_cast<T&>(GetComponent(index));
    }

    // A spare instance of the kind, or a new one. Fill it, then hand it to `AddComponent` or `ReplaceComponent`.
    template <class T>
    T& CreateComponent(int index) {
        return static_cast<T&>(CreateComponent(index, []() -> IComponent* { return new T(); }));
    }

    void AddComponent(int index, IComponent& component);

    // Adds the component when the kind is absent. Notifies even when nothing differs.
    void ReplaceComponent(int index, IComponent& component);
    void RemoveComponent(int index);

    // For kinds without fields, of which every entity shares one instance. Setting a flag to what it is does nothing.
    void SetFlag(int index, IComponent& shared, bool value);

    // Works whatever holds the entity. The object is reused once nothing does.
    void Destroy();

    // Held by collectors and systems; they only put off reuse. An owner can hold one.
    void Retain(const void* owner);
    void Release(const void* owner);
    bool IsRetainedBy(const void* owner) const;
    int RetainCount() const { return static_cast<int>(_owners.size()) + _collectors; }

    // Held by views, other entities and services; the game puts off `Destroy` while there is one. An owner can hold
    // one.
    void UserRetain(const void* owner);
    void UserRelease(const void* owner);
    int UserRetainCount() const { return static_cast<int>(_userOwners.size()); }

    // "Entity_7"
    std::string ToString() const;

    // "Entity_7(Character, Position)"
    std::string FullName() const;

private:
    friend class CollectorBase;
    friend class ContextBase;
    friend class GroupBase;
    friend class HandleBase;

    IComponent& CreateComponent(int index, IComponent* (*make)());
    void Strip(int index);
    void RequireEnabled(const char* operation, int index) const;
    [[noreturn]] void ThrowMissing(const char* operation, int index) const;
    void AddOwner(std::vector<const void*>& owners, const void* owner);
    void RemoveOwner(std::vector<const void*>& owners, const void* owner);
    void ClearEvents();
    bool IsHeld() const;

    // May delete the entity.
    void RetireIfUnused();

    // What a change of a component reads lies together at the front: the kinds held, the slots, and the records of the
    // groups and collectors that hold the entity.
    ContextBase* _context = nullptr;
    ComponentMask _mask;
    std::vector<IComponent*> _components;
    int _collectors = 0;
    int _handles = 0;
    bool _isEnabled = false;
    bool _isBeingDestroyed = false;
    bool _isSpare = false;
    NumberBits _inGroup;  // By the group's number.
    // A collector's retain is its bit here, by the collector's number: it is asked for every entity gathered, and
    // keeps the owners that are walked short.
    NumberBits _inCollector;
    int _creationIndex = 0;
    ComponentNames _names;
    std::vector<const void*> _owners;
    std::vector<const void*> _userOwners;
};

}  // namespace Ecs
