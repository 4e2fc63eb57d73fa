// The table of the Game components that are replicated. Its order is part of the wire format.
#pragma once

#include "game/ecs/entities/replication/state_sync.h"

class GameEntity;

namespace Entities::Synchronizers {

// Holds nothing, so whoever has no container can ask a temporary: `StaticNetStateCache().GetStates<GameEntity>()`.
class StaticNetStateCache final : public GameCore::Entities::Network::IStateCache {
public:
    static const GameCore::Entities::Network::StateTable<GameEntity>& GameEntitiesNetStates();

private:
    const void* FindTable(const std::type_info& entityType) const override;
};

}
