#pragma once

#include "game/ecs/systems/system_bases.h"

// Game logic never destroys an entity; it sets Destroy, and these two finish the job at the end of the frame.
namespace Entities::EntitySystems {

namespace Characters {

// Takes a marked entity out of the registry and tells the other clients, or waits for its manager's word.
class MarkAsDestroySystem final : public GameReactiveSystem {
public:
    MarkAsDestroySystem(GameContext& context, ISessionController& sessionController,
                        IEntityFactory<GameEntity>& entityFactory);

private:
    void Process(GameEntity& entity) override;
    bool CheckManagePermission(GameEntity& entity) const;

    ISessionController& _sessionController;
    IEntityFactory<GameEntity>& _entityFactory;
};

}

namespace LifeCircle {

// Destroys a marked entity once nothing holds it.
class DestroyGameEntitySystem final : public GameHandleSystem {
public:
    explicit DestroyGameEntitySystem(GameContext& context);

private:
    void Process(GameEntity& entity) override;
};

}

}
