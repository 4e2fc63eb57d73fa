// Where the bullets of one shot go. It depends only on what every client knows, so no bullet is ever sent.
#pragma once

#include "game/network/core/user_id.h"
#include "platform/base/maths.h"

namespace GameLayer::DamageManagement {

struct ShotSpread {
    ShotSpread(float syncTime, GameCore::Network::UserId owner, Engine::Vector3 aim, float accuracy,
               float projectileCount);

    // The aim with the shot's random error, and flattened.
    Engine::Vector3 Direction;
    // The bullets fan out evenly around it: each has the rotation of the one before, times the turn.
    Engine::Quaternion FirstRotation;
    Engine::Quaternion Turn;
};

}
