// The entities of one user of a match, player or bot: made by named creators, and respawned after a death by the client
// that manages them. Wherever a tag such as "Avatar" is taken, its hash key is the creator id.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/text/hash_utility.h"
#include "game/network/core/user_id.h"
#include "platform/base/maths.h"
#include "platform/rx/observable.h"

namespace GameCore::Entities::Management {

using GameCore::Network::UserId;

inline uint32_t CreatorIdOf(std::string_view tag) { return Utility::Cryptography::HashUtility::GetHashKeyCached(tag); }

template <class TEntity>
class IEntityCreator {
public:
    virtual ~IEntityCreator() = default;

    virtual std::string_view Tag() const = 0;

    // Whatever replicated components it adds travel in the entity's construct event. `time` is on the game timer.
    virtual void FillBlank(TEntity& blankEntity, uint16_t entityId, float time, Engine::Vector3 position,
                           Engine::Vector3 lookDirection) = 0;
};

// The game's policy on entities.
template <class TEntity>
class IEntityController {
public:
    virtual ~IEntityController() = default;

    virtual bool IsAlive(TEntity& entity) const = 0;
    virtual bool TryGetRespawnTime(TEntity& entity, float& time) const = 0;
    virtual bool TryGetOwner(TEntity& entity, UserId& owner) const = 0;
    virtual void SetDestroy(TEntity& entity) = 0;
};

// (entity, the context's user)
template <class TEntity>
using EntityUserCtxAction = Engine::Event<TEntity&, UserId>;

template <class TEntity>
class IEntitiesUserContextEvents {
public:
    virtual ~IEntitiesUserContextEvents() = default;

    EntityUserCtxAction<TEntity> EntityAdded;
    EntityUserCtxAction<TEntity> EntityRemoved;
    EntityUserCtxAction<TEntity> EntityDied;
};

// A stream's subscribers are called before the matching event is raised.
template <class TEntity>
class IEntitiesUserContextObservable {
public:
    using Stream = Rx::Observable<TEntity*>;

    virtual ~IEntitiesUserContextObservable() = default;

    virtual Stream WhenAdded() const = 0;
    virtual Stream WhenAdded(uint32_t creatorId) const = 0;
    virtual Stream WhenRemoved() const = 0;
    virtual Stream WhenRemoved(uint32_t creatorId) const = 0;
    virtual Stream WhenDied() const = 0;
    virtual Stream WhenDied(uint32_t creatorId) const = 0;

    Stream WhenAdded(std::string_view tag) const { return WhenAdded(CreatorIdOf(tag)); }
    Stream WhenRemoved(std::string_view tag) const { return WhenRemoved(CreatorIdOf(tag)); }
    Stream WhenDied(std::string_view tag) const { return WhenDied(CreatorIdOf(tag)); }
};

template <class TEntity>
class IEntitiesUserContext : public IEntitiesUserContextEvents<TEntity>,
                             public IEntitiesUserContextObservable<TEntity> {
public:
    using Predicate = std::function<bool(TEntity&)>;
    using Buffer = std::vector<TEntity*>;

    virtual UserId User() const = 0;

    // Both publish and register the new entity. Null for an unknown creator.
    virtual TEntity* CreateEntity(uint32_t creatorId, Engine::Vector3 position, Engine::Vector3 lookDirection) = 0;
    virtual TEntity* CreateEntityBySpawnManager(uint32_t creatorId) = 0;

    // On the managing client, also schedules the respawn and the removal of the body.
    virtual bool TryMarkAsDied(TEntity& entity) = 0;

    // Append in the order of registration, and return the number appended.
    virtual int Collect(const Predicate& predicate, Buffer& buffer) const = 0;
    virtual int Collect(uint32_t creatorId, const Predicate& predicate, Buffer& buffer) const = 0;

    // Return the number that match, and give the one registered last.
    virtual int GetLastEntity(const Predicate& predicate, TEntity*& entity) const = 0;
    virtual int GetLastEntity(uint32_t creatorId, const Predicate& predicate, TEntity*& entity) const = 0;

    // Unregisters the entity and marks it for destruction. A pending respawn stays.
    virtual void DestroyEntity(TEntity& entity) = 0;
    virtual void DestroyAll() = 0;

    // A registered entity is user-retained.
    virtual void RegisterEntity(TEntity& entity, uint32_t creatorId) = 0;
    virtual bool UnregisterEntity(TEntity& entity) = 0;
    virtual void CancelAllRespawn() = 0;

    TEntity* CreateEntity(std::string_view tag, Engine::Vector3 position, Engine::Vector3 lookDirection) {
        return CreateEntity(CreatorIdOf(tag), position, lookDirection);
    }

    TEntity* CreateEntityBySpawnManager(std::string_view tag) { return CreateEntityBySpawnManager(CreatorIdOf(tag)); }

    int Collect(std::string_view tag, const Predicate& predicate, Buffer& buffer) const {
        return Collect(CreatorIdOf(tag), predicate, buffer);
    }

    int GetLastEntity(std::string_view tag, const Predicate& predicate, TEntity*& entity) const {
        return GetLastEntity(CreatorIdOf(tag), predicate, entity);
    }

    void RegisterEntity(TEntity& entity, std::string_view tag) { RegisterEntity(entity, CreatorIdOf(tag)); }
};

// A context is made on first use and lasts the match.
template <class TEntity>
class IUserEntitiesManager {
public:
    virtual ~IUserEntitiesManager() = default;

    virtual IEntitiesUserContext<TEntity>& GetUserContext(UserId user) = 0;
    virtual IEntitiesUserContext<TEntity>& GetLocalUserContext() = 0;
};

}
