// Moments that all clients share travel as server time. Each becomes a timer on the local unscaled clock when it
// arrives, and is not corrected afterwards.
#pragma once

#include <memory>
#include <string_view>

#include "game/core/common/timer_tags.h"
#include "game/core/flow/tick_task_scheduler.h"
#include "game/core/objects/disposable_object.h"

namespace GameCore::Network::NetworkTime {

class INetworkTimeManager;

class IRemoteTime {
public:
    virtual ~IRemoteTime() = default;
    // The room service's time, in seconds.
    virtual double GetTime() const = 0;
};

class INetworkTimeDeltaManager {
public:
    virtual ~INetworkTimeDeltaManager() = default;
    virtual void SetDeltaTime(float deltaTime) = 0;
};

// Disposing it takes it out of its manager and cancels what it scheduled. It still tells the time.
class ITimer : public virtual Utility::Objects::IDisposableObject {
public:
    virtual uint32_t Tag() const = 0;
    virtual INetworkTimeManager& NetworkTime() const = 0;
    // Seconds since the start; negative before it.
    virtual float Time() const = 0;
    // On the local unscaled clock.
    virtual float StartTime() const = 0;
    virtual Utility::Flow::Schedulers::TimeKey Schedule(Utilities::TaskSchedulers::UpdateType updateType,
                                                        float timerOffset, Engine::Callback<> action) = 0;
};

using TimerPtr = std::shared_ptr<ITimer>;

class INetworkTimeManager : public virtual Utility::Objects::IDisposableStatus {
public:
    Engine::Event<const TimerPtr&> TimerCreate;
    Engine::Event<const TimerPtr&> TimerRemove;

    // The step of the system group that is running.
    virtual float DeltaTime() const = 0;
    virtual double GetNetTime() const = 0;
    virtual float GetClientTime() const = 0;

    // A tick is one physics step.
    virtual float PerTickToSec(float perTick) const = 0;
    virtual float PerSecToTick(float perSec) const = 0;
    virtual int TimeToTick(float time) const = 0;
    virtual float TickToTime(int tick) const = 0;

    // A tag can have one timer at a time.
    virtual TimerPtr CreateNetworkTimer(uint32_t tag, double netStartTime) = 0;
    virtual bool TryGetTimer(uint32_t tag, TimerPtr& timer) const = 0;
    virtual TimerPtr GetTimer(uint32_t tag) const = 0;
    virtual bool RemoveTimer(uint32_t tag) = 0;
    // The last timer made for the reserved tag, even if removed since; null before the first.
    virtual TimerPtr GetTimer(::Common::GameTimer gameTimer) const = 0;
    virtual void Clear() = 0;
    // NaN before that timer's first making.
    virtual float GetTime(::Common::GameTimer gameTimer) const = 0;
};

// The timer operations by a timer's name.
namespace TimeManagerExtensions {

uint32_t GetHashKey(const INetworkTimeManager& manager, std::string_view key);
TimerPtr CreateNetworkTimer(INetworkTimeManager& manager, std::string_view tag, double startNetworkTime);
bool TryGetTimer(const INetworkTimeManager& manager, std::string_view tag, TimerPtr& timer);
bool RemoveTimer(INetworkTimeManager& manager, std::string_view tag);

}

}
