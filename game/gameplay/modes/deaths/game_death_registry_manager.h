// Picks the local player's deaths out of all, and keeps the last one for the respawn screen.
#pragma once

#include <optional>

#include "game/gameplay/modes/deaths/i_entity_death_registry.h"
#include "platform/di/life_cycle.h"

// Used only as a template argument here, so the declaration is enough.
class GameEntity;

namespace GameCore::Network::Sessions::Interfaces {
class ISessionController;
}

namespace GameCore::Entities::LifeCircle {

class IGameDeathRegistryManager {
public:
    virtual ~IGameDeathRegistryManager() = default;

    // Raised for the local player's deaths only, after LastLocalDeathData has been updated.
    Engine::Event<const DeathData&> LocalDeath;

    // Empty until the local player's first death and again after Dispose, so check it before
    // reading. A respawn doesn't clear it.
    virtual const std::optional<DeathData>& LastLocalDeathData() const = 0;
};

}

namespace GameLayer::GameModes {

// Tracked is a base because the object adds its own method to another object's event.
class GameDeathRegistryManager final : public Engine::Tracked,
                                       public GameCore::Entities::LifeCircle::IGameDeathRegistryManager,
                                       public Di::IInitializable,
                                       public Di::IDisposable {
public:
    GameDeathRegistryManager(GameCore::Network::Sessions::Interfaces::ISessionController& sessionController,
                             GameCore::Entities::LifeCircle::IEntityDeathRegistry<GameEntity>& entityDeathRegistry)
        : _sessionController(sessionController), _entityDeathRegistry(entityDeathRegistry) {}

    // Subscribes and reads the local player's id once, so the session has to know that id by now.
    void Initialize() override;
    void Dispose() override;
    // Returns a reference to the member, so its content changes with the next local death. Copy it
    // to keep it.
    const std::optional<GameCore::Entities::LifeCircle::DeathData>& LastLocalDeathData() const override {
        return _lastLocalDeathData;
    }

private:
    void OnEntityDeath(const GameCore::Entities::LifeCircle::EntityDeathData<GameEntity>& death);

    GameCore::Network::Sessions::Interfaces::ISessionController& _sessionController;
    GameCore::Entities::LifeCircle::IEntityDeathRegistry<GameEntity>& _entityDeathRegistry;
    // Not set by the constructor's arguments but in Initialize, and not refreshed later.
    GameCore::Network::UserId _localId;
    std::optional<GameCore::Entities::LifeCircle::DeathData> _lastLocalDeathData;
};

}
