// Turns an entity's death into a record of who died, who killed and who helped.
#pragma once

#include "game/ecs/entities/users/death_data.h"
#include "platform/base/event.h"

namespace GameCore::Entities::LifeCircle {

template <class TEntity>
class IEntityDeathRegistry {
public:
    virtual ~IEntityDeathRegistry() = default;

    Engine::Event<const EntityDeathData<TEntity>&> EntityDeath;

    virtual void RegisterEntityDeath(TEntity& deadEntity) = 0;
};

}
