// The match's policy on entities, read from their components.
#pragma once

#include "game/ecs/entities/users/i_entities_user_context.h"

class GameEntity;

namespace GameLayer::GameEntities::Avatars {

// Has no fields, so each answer reflects the entity's components at the moment of the call.
class GameEntityController final : public GameCore::Entities::Management::IEntityController<GameEntity> {
public:
    // Being marked for destruction is enough to count as not alive, even without a death.
    bool IsAlive(GameEntity& entity) const override;
    bool TryGetRespawnTime(GameEntity& entity, float& time) const override;
    bool TryGetOwner(GameEntity& entity, GameCore::Network::UserId& owner) const override;
    void SetDestroy(GameEntity& entity) override;
};

}
