/*
 * Gives the point that sight checks aim at: the entity's position, raised by its own offset where
 * it has one.
 */
#include "game/gameplay/combat/interaction/interaction_manager.h"

#include "platform/assets/registry.h"

namespace GameLayer::Interaction {

Engine::Vector3 InteractionManager::GetVisionPoint(GameEntity& entity) const {
    return entity.position().Value +
           Engine::Axis::Up * (entity.hasVisionPointYOffset() ? entity.visionPointYOffset().Value : 0);
}

REGISTER_TYPE(GameCore::InteractionSystem::Configs::InteractionPhysicsConfiguration)

}
