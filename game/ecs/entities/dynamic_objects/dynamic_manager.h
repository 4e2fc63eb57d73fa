// Builds projectile views and effects in the Game context.
#pragma once

#include "game/ecs/entities/dynamic_objects/i_dynamic_manager.h"

class GameContext;
class GameEntity;

namespace GameLayer::DynamicObjects {

// Keeps no list of what it makes: the entities belong to the context, and nothing here destroys
// them.
class DynamicManager final : public GameCore::Entities::DynamicObjects::IDynamicManager<GameEntity> {
public:
    // The context is held by reference and must outlive the manager.
    explicit DynamicManager(GameContext& context) : _context(context) {}

    GameEntity& CreateProjectile(const std::string& key, Engine::Vector3 originPosition, Engine::Vector3 direction,
                                 float speed) override;
    // Throws when `source` is null. The entity keeps a share in the source, whereas the target is
    // read only during the call and may go away afterwards.
    GameEntity& CreateProjectile(const std::string& key, std::shared_ptr<IBoneTracker> source,
                                 const IBoneTracker& target, Engine::Vector3 destinationTrackerOffset) override;
    // Built by the overload above, so the same conditions hold; the hit view key is added
    // afterwards.
    GameEntity& CreateProjectile(const std::string& key, std::shared_ptr<IBoneTracker> source,
                                 const IBoneTracker& target, Engine::Vector3 destinationTrackerOffset,
                                 const std::string& hitViewKey) override;
    // Forwards to the overload below with a default rotation.
    GameEntity& CreateEffect(const std::string& key, float lifetime, Engine::Transform& parentTransform,
                             Engine::Vector3 offset) override;
    GameEntity& CreateEffect(const std::string& key, float lifetime, Engine::Transform& parentTransform,
                             Engine::Vector3 offset, Engine::Quaternion rotation) override;
    void PassEffect() override;

private:
    GameContext& _context;
};

}
