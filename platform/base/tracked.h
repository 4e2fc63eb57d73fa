#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Engine {

// The base of anything whose end others must be able to notice: the owner of a callback, the target of a Ref.
// Classes derive from it, interfaces do not. A copy has a life of its own.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() { EndLife(); }

    bool IsAlive() const { return !_ended; }

    // Drops the object's callbacks and routines and turns its Refs false, ahead of the release of its memory.
    void EndLife() {
        _ended = true;
        if (_alive) *_alive = false;
    }

    // The same, but the object lives on and can own new ones: for objects that go back to a pool.
    void RenewLife() {
        EndLife();
        _alive.reset();
        _ended = false;
    }

private:
    friend class Owner;

    mutable std::shared_ptr<bool> _alive;
    bool _ended = false;
};

// Says whether a Tracked object still exists. Pass `this` wherever one is asked for.
class Owner {
public:
    Owner() = default;
    // Made on hot paths, so only an object's first owner leaves the header.
    Owner(const Tracked* object) {
        if (!object) return;
        if (!object->_alive) [[unlikely]]
            BeginLife(*object);
        _alive = object->_alive;
    }
    Owner(const Tracked& object) : Owner(&object) {}

    bool IsAlive() const { return _alive && *_alive; }
    // Asks for what IsAlive reads ahead of time, so that a walk over many owners waits for their memory once.
    void Prefetch() const { __builtin_prefetch(_alive.get()); }
    bool operator==(const Owner&) const = default;

private:
    static void BeginLife(const Tracked& object);

    std::shared_ptr<const bool> _alive;
};

// The class's name without its namespaces.
std::string TypeName(const std::type_info& type);
std::string FullTypeName(const std::type_info& type);

[[noreturn]] void ThrowMissingObject();

// A handle that knows when its target is gone: it is then false, and using it throws. T may be an interface of a
// Tracked class, and need not be complete where the Ref is only held.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(U* object) : _object(object), _owner(TrackedOf(object)) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(U& object) : Ref(&object) {}

    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) Ref(const Ref<U>& other)
        : _object(other.Get()), _owner(other.Life()) {}

    explicit operator bool() const { return _owner.IsAlive(); }
    T* Get() const { return _owner.IsAlive() ? _object : nullptr; }
    T& operator*() const { return *operator->(); }
    T* operator->() const {
        if (!_owner.IsAlive()) ThrowMissingObject();
        return _object;
    }

    // False when the target is not a U.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(Get());
    }

    // The same target under another of its classes, found by the caller (with `Engine::As`, say): it lives exactly
    // as long, so its life is shared rather than looked up again.
    template <class U>
    Ref<U> Share(U* object) const {
        if (!object) return {};
        return Ref<U>(object, _owner);
    }

    const Owner& Life() const { return _owner; }
    operator const Owner&() const { return _owner; }

    // Identity outlasts the target, so a Ref stays usable as a key.
    bool operator==(const Ref& other) const { return _owner == other._owner; }
    bool operator==(std::nullptr_t) const { return !_owner.IsAlive(); }
    size_t Hash() const { return std::hash<const void*>{}(_object); }

private:
    template <class U>
    friend class Ref;

    Ref(T* object, Owner owner) : _object(object), _owner(std::move(owner)) {}

    template <class U>
    static const Tracked* TrackedOf(U* object) {
        if constexpr (std::is_base_of_v<Tracked, U>)
            return object;
        else
            return dynamic_cast<const Tracked*>(object);
    }

    T* _object = nullptr;
    Owner _owner;
};

template <class T>
Ref(T*) -> Ref<T>;

}

template <class T>
struct std::hash<Engine::Ref<T>> {
    size_t operator()(const Engine::Ref<T>& ref) const { return ref.Hash(); }
};
