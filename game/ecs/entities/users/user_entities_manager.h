// Owns the entity contexts of a match's users, and passes every registered death on to the context of the entity's
// owner.
#pragma once

#include <memory>

#include "game/ecs/entities/users/entities_user_context.h"
#include "game/gameplay/modes/deaths/i_entity_death_registry.h"
#include "platform/di/container.h"

namespace GameCore::Entities::Management {

// The user id is the factory's one argument, so a context is tied to its user when it is made.
template <class TEntity>
using EntitiesUserContextFactory = Di::Factory<IEntitiesUserContext<TEntity>, UserId>;

template <class TEntity>
class UserEntitiesManager final : public IUserEntitiesManager<TEntity>,
                                  public Di::IInitializable,
                                  public Di::IDisposable,
                                  public Engine::Tracked {
public:
    using ISessionController = GameCore::Network::Sessions::Interfaces::ISessionController;

    // Only stores the references, so all three services must outlive the manager. Deaths are not
    // heard until Initialize.
    UserEntitiesManager(ISessionController& sessionController, LifeCircle::IEntityDeathRegistry<TEntity>& deathRegistry,
                        EntitiesUserContextFactory<TEntity>& ctxFactory)
        : _sessionController(sessionController), _deathRegistry(deathRegistry), _ctxFactory(ctxFactory) {}

    void Initialize() override { _deathRegistry.EntityDeath.Add(this, &UserEntitiesManager::OnEntityDeath); }
    // Takes the same owner and method as Initialize, which is how the handler is found again.
    void Dispose() override { _deathRegistry.EntityDeath.Remove(this, &UserEntitiesManager::OnEntityDeath); }

    // Makes the context on the first request and returns the same one afterwards. Entries are
    // never removed or replaced here, and the map holds pointers, so the reference stays valid
    // while the manager lives, even as more users are added.
    IEntitiesUserContext<TEntity>& GetUserContext(UserId user) override {
        if (!_userContexts.ContainsKey(user)) _userContexts.Add(user, _ctxFactory.Create(user));
        return *_userContexts[user];
    }

    // Reads the local player's id on each call instead of caching it, so the answer follows the
    // session.
    IEntitiesUserContext<TEntity>& GetLocalUserContext() override {
        return GetUserContext(_sessionController.LocalPlayerId());
    }

private:
    // A death whose owner has no context yet makes one on the way. The context decides whether the
    // entity can be marked; a refusal is logged and not tried again.
    void OnEntityDeath(const LifeCircle::EntityDeathData<TEntity>& death) {
        if (GetUserContext(death.DeathData.DeadEntityOwnerId).TryMarkAsDied(*death.DeadEntity)) return;
        Logging::DebugLog::Warning(Logging::LogCtg::EntityManager,
                                   "Can`t mark entity " + death.DeadEntity->FullName() + " as died.");
    }

    ISessionController& _sessionController;
    LifeCircle::IEntityDeathRegistry<TEntity>& _deathRegistry;
    EntitiesUserContextFactory<TEntity>& _ctxFactory;
    Utility::Collections::CustomDictionary<UserId, std::shared_ptr<IEntitiesUserContext<TEntity>>,
                                           GameCore::Network::UserIdComparer>
        _userContexts;
};

template <class TEntity>
class EntitiesManagementInstaller final : public Di::Installer {
public:
    // The factory binding supplies the manager's constructor. The manager is also bound under the
    // two lifecycle interfaces, through which its subscription to deaths is started and ended.
    void InstallBindings(Di::Container& container) override {
        container.BindFactory<IEntitiesUserContext<TEntity>, EntitiesUserContext<TEntity>, UserId>();
        container.Bind<UserEntitiesManager<TEntity>>()
            .template As<IUserEntitiesManager<TEntity>, Di::IInitializable, Di::IDisposable>();
    }
};

}
