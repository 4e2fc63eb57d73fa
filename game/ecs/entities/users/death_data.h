// The records of a death, and of damage taken.
#pragma once

#include <string>
#include <vector>

#include "game/network/core/user_id.h"
#include "platform/base/format.h"
#include "platform/ecs/handle.h"

namespace GameCore::Entities::LifeCircle {

// Holds only user ids, so it can still be read after the dead entity is gone.
struct DeathData {
    GameCore::Network::UserId DeadEntityOwnerId;
    GameCore::Network::UserId EntityKillerPlayerId;
    std::vector<GameCore::Network::UserId> AssistPlayers;
};

// Joins the record of a death to a handle of the entity that died, for receivers that need the
// entity itself as well as the users involved.
template <class TEntity>
struct EntityDeathData {
    using UserId = GameCore::Network::UserId;

    EntityDeathData() = default;
    EntityDeathData(Ecs::Handle<TEntity> deadEntity, UserId deadEntityOwnerId, UserId entityKillerPlayerId,
                    std::vector<UserId> assistPlayers)
        : DeadEntity(std::move(deadEntity)),
          DeathData{deadEntityOwnerId, entityKillerPlayerId, std::move(assistPlayers)} {}

    Ecs::Handle<TEntity> DeadEntity;
    // The member hides the type of the same name inside this struct, hence the qualified type.
    LifeCircle::DeathData DeathData;
};

struct UserDamage {
    GameCore::Network::UserId User;  // The owner of the damage's source.
    float Damage = 0;
    float Time = 0;  // The game time at which it applied.

    // Compares the floats exactly. Two hits of 10 by one user at time 5 are equal, so equality
    // can't tell them apart.
    bool operator==(const UserDamage&) const = default;
    std::string ToString() const {
        return Engine::Format("{0}: {1}, {2}: {3}, {4}: {5}", "User", User, "Damage", Damage, "Time", Time);
    }
};

}
