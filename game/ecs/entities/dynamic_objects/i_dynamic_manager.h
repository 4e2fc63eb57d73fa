// Makes the short-lived, purely local entities that show a projectile or an effect. The systems move and end them.
#pragma once

#include <memory>
#include <string>

#include "platform/base/maths.h"

namespace Engine {
class Transform;
}

namespace GameCore::Entities::Views::Components::TransformTrackers {
class IBoneTracker;
}

namespace GameCore::Entities::DynamicObjects {

// `key` is always the key of the view to show.
template <class TEntity>
class IDynamicManager {
public:
    using IBoneTracker = Views::Components::TransformTrackers::IBoneTracker;

    virtual ~IDynamicManager() = default;

    virtual TEntity& CreateProjectile(const std::string& key, Engine::Vector3 originPosition, Engine::Vector3 direction,
                                      float speed) = 0;

    // Aimed at where the target is now; the offset has no effect.
    virtual TEntity& CreateProjectile(const std::string& key, std::shared_ptr<IBoneTracker> source,
                                      const IBoneTracker& target, Engine::Vector3 destinationTrackerOffset) = 0;
    virtual TEntity& CreateProjectile(const std::string& key, std::shared_ptr<IBoneTracker> source,
                                      const IBoneTracker& target, Engine::Vector3 destinationTrackerOffset,
                                      const std::string& hitViewKey) = 0;

    // With a lifetime of 0 or less, the effect lasts until something else ends it.
    virtual TEntity& CreateEffect(const std::string& key, float lifetime, Engine::Transform& parentTransform,
                                  Engine::Vector3 offset) = 0;
    virtual TEntity& CreateEffect(const std::string& key, float lifetime, Engine::Transform& parentTransform,
                                  Engine::Vector3 offset, Engine::Quaternion rotation) = 0;

    // Uses up the creation index of an effect or a projectile's flight that is not made, as where nothing is drawn
    // (`Engine::Audience`), so that the entities made after it keep their hashes and orders.
    virtual void PassEffect() = 0;
};

}
