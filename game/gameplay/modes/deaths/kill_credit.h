// Who gets a kill and who an assist. Every client works this out for itself, so it must come out alike on all of them.
#pragma once

#include <optional>
#include <span>

#include "game/ecs/entities/users/death_data.h"

namespace GameLayer::GameModes {

struct KillCredit {
    std::optional<GameCore::Network::UserId> Killer;
    std::optional<GameCore::Network::UserId> Assistant;
};

// Only the first `budget` points of damage count, walking from the oldest record. Whoever dealt most of them is the
// killer; of equals, the one who hit first. The runner-up assists with more than half as much.
KillCredit CreditKill(std::span<const GameCore::Entities::LifeCircle::UserDamage> records, float budget);

}
