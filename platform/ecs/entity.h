// A set of components, stored by the index of their kind. Every change made through this class reaches the groups and
// the entity's events at once; a field written in place reaches nobody.
//
// Pass entities as references or pointers and store them as `Handle`s. A destroyed entity answers every `Has` with
// false.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/tracked.h"
#include "platform/ecs/component.h"
#include "platform/ecs/number_bits.h"

namespace Ecs {

class ContextBase;

// A cheaper stand-in for a handler of `OnComponentReplaced` that only notes which kinds were replaced: each kind that
// `Bits` maps to a bit (0 to 63; -1 for none) sets that bit in the word that `Word` finds in the entity's component of
// kind `Holder`. It marks after the groups are told and before the handlers run. Its owner keeps it while it lives.
struct ReplacementMarks {
    int Holder = 0;
    std::uint64_t& (*Word)(IComponent& holder) = nullptr;
    std::array<std::int8_t, MaxComponents> Bits{};
};

// It starts on a cache line, and lays out its members by what the frequent operations read: a filter, a lookup or a
// change of a component finds its first line and a component's slot from the entity's address alone, without a load
// in between.
class alignas(64) Entity {
public:
    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity();

    // Unique within the context; a reused entity gets a new one.
    int CreationIndex() const { return _creationIndex; }
    bool IsEnabled() const { return _isEnabled; }

    // Null once the context is gone.
    ContextBase* Context() const { return _context; }

    // Four events, declared among the members below by where they lie: `OnComponentAdded`, `OnComponentRemoved`,
    // `OnComponentReplaced` (with the previous component, then the new one) and `OnDestroyEntity` (raised while the
    // entity is still whole). All four lose their handlers when the entity is destroyed.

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

    // One set of marks at a time, or none with null. Like a handler, they stop when their owner goes or the entity is
    // destroyed.
    void MarkReplacements(const Engine::Owner& owner, const ReplacementMarks* marks);
    const ReplacementMarks* ReplacementMarksInUse() const {
        return _isEnabled && _marksFor == _creationIndex ? _marks : nullptr;
    }

    // Works whatever holds the entity. The object is reused once nothing does.
    void Destroy();

    // Held by collectors and systems; they only put off reuse. An owner can hold one.
    void Retain(const void* owner);
    void Release(const void* owner);
    bool IsRetainedBy(const void* owner) const;
    int RetainCount() const { return static_cast<int>(_owners.size()) + (_runOwner ? 1 : 0) + _collectors; }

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
    void Mark(int index);
    void RequireEnabled(const char* operation, int index) const;
    [[noreturn]] void ThrowMissing(const char* operation, int index) const;
    void AddOwner(std::vector<const void*>& owners, const void* owner);
    void RemoveOwner(std::vector<const void*>& owners, const void* owner);
    void ClearEvents();
    bool IsHeld() const;

    // May delete the entity.
    void RetireIfUnused();

    // The first line: what a filter, a lookup, a test of a kind and a change of a component read.
    ComponentMask _mask;
    bool _isEnabled = false;
    bool _isBeingDestroyed = false;
    bool _isSpare = false;
    int _collectors = 0;
    ContextBase* _context = nullptr;

public:
    Engine::Event<Entity&, int, IComponent&, IComponent&> OnComponentReplaced;

private:
    // The second: which groups and collectors hold the entity, by their numbers. A collector's retain is its bit: it is
    // asked for every entity gathered, and keeps the owners that are walked short.
    NumberBits _inGroup;
    NumberBits _inCollector;

    // The third. The owner that took over a collector's retain for one run, while it holds the entity so; the other
    // owners are in `_owners`. A replacement reads the marks here, mostly in a run that has just written that owner.
    const void* _runOwner = nullptr;
    int _handles = 0;
    int _creationIndex = 0;
    const ReplacementMarks* _marks = nullptr;
    Engine::Owner _marksOwner;
    int _marksFor = 0;  // The creation index of the life that the marks were set in.

public:
    Engine::Event<Entity&, int, IComponent&> OnComponentAdded;
    Engine::Event<Entity&, int, IComponent&> OnComponentRemoved;
    Engine::Event<Entity&> OnDestroyEntity;

private:
    ComponentNames _names;
    std::vector<const void*> _owners;
    std::vector<const void*> _userOwners;
    // By the kind's index, last: a slot's address follows from the entity's own.
    std::array<IComponent*, MaxComponents> _components{};
};

}  // namespace Ecs
