// Keeps, for every networked character, the times at which it started and stopped shooting. All clients replay the same
// edges, and so fire the same shots at the same game times.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/core/flow/time_deque.h"
#include "platform/base/format.h"

namespace GameCore::Entities::Shooting {

struct ShootingData {
    float Time = 0;  // On the game timer.
    bool IsShooting = false;

    bool operator==(const ShootingData&) const = default;
    std::string ToString() const {
        return Engine::Format("{0}: {1}, {2}: {3}", "Time", Time, "IsShooting", IsShooting);
    }
};

using ShootingQueue = Utility::Flow::Schedulers::ITimeDequeOf<ShootingData>;

class IShootingManager {
public:
    virtual ~IShootingManager() = default;

    // Records an edge and sends it to the other clients. Does nothing for an id that is not registered.
    virtual void SetShootingState(uint16_t id, float time, bool state) = 0;

    // The character's queue, empty.
    virtual std::shared_ptr<ShootingQueue> Register(uint16_t id) = 0;
    virtual bool Unregister(uint16_t id) = 0;
};

}
