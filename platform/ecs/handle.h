// A stored reference to an entity. While one exists the entity's object is neither reused nor freed, even by the end of
// its context, so it stays safe to query. It does not keep the entity from being destroyed: ask `IsEnabled()`.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

namespace Ecs {

class Entity;

class HandleBase {
public:
    explicit operator bool() const { return _entity != nullptr; }

    // By identity, which does not change while the handle exists.
    std::size_t Hash() const;

protected:
    HandleBase() = default;
    explicit HandleBase(Entity* entity);
    HandleBase(const HandleBase& other) : HandleBase(other._entity) {}
    HandleBase(HandleBase&& other) noexcept : _entity(std::exchange(other._entity, nullptr)) {}
    HandleBase& operator=(const HandleBase& other) { return *this = HandleBase(other); }

    HandleBase& operator=(HandleBase&& other) noexcept {
        HandleBase taken(std::move(other));
        std::swap(_entity, taken._entity);
        return *this;
    }

    ~HandleBase() {
        if (_entity) Drop();
    }

    // Throws for an empty handle.
    Entity& Target() const;

    Entity* _entity = nullptr;

private:
    void Drop();
};

template <class TEntity>
class Handle : public HandleBase {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(TEntity* entity) : HandleBase(entity) {}
    Handle(TEntity& entity) : HandleBase(&entity) {}

    TEntity* Get() const { return static_cast<TEntity*>(_entity); }
    TEntity* operator->() const { return &**this; }
    TEntity& operator*() const { return static_cast<TEntity&>(Target()); }

    // Also what makes handles compare with each other, with pointers and with null.
    operator TEntity*() const { return Get(); }
};

}  // namespace Ecs

template <class TEntity>
struct std::hash<Ecs::Handle<TEntity>> {
    std::size_t operator()(const Ecs::Handle<TEntity>& handle) const { return handle.Hash(); }
};
