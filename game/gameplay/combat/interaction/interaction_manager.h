// The match's physics queries. An entity is seen when its eyes are.
#pragma once

#include "game/ecs/model/game/game_entity.h"
#include "game/gameplay/combat/interaction/interaction_manager_base.h"

namespace GameLayer::Interaction {

class InteractionManager final : public GameCore::InteractionSystem::InteractionManagerBase<GameEntity> {
public:
    explicit InteractionManager(
        GameCore::Configuration::Config<GameCore::InteractionSystem::Configs::InteractionPhysicsConfiguration>
            configuration)
        : InteractionManagerBase(std::move(configuration)) {}

private:
    Engine::Vector3 GetVisionPoint(GameEntity& entity) const override;
};

}
