// A session's table of network timers.
#pragma once

#include <array>
#include <vector>

#include "game/collections/custom_dictionary.h"
#include "game/network/core/network_time.h"

namespace GameCore::Network::Implementation::TimeManagement {

// A fixed start on the local clock, and the actions scheduled against it. The manager's table
// shares ownership with whoever holds a TimerPtr, so a timer can outlive its removal and even its
// manager.
class LocalTimer final : public Utility::Objects::DisposableObject, public NetworkTime::ITimer {
public:
    LocalTimer(Utilities::TaskSchedulers::ITickTaskScheduler& tickTaskScheduler,
               Network::NetworkTime::INetworkTimeManager& networkTime, uint32_t tag, float startTime);

    uint32_t Tag() const override { return _tag; }
    // Call it only while the manager lives.
    Network::NetworkTime::INetworkTimeManager& NetworkTime() const override { return *_networkTime; }
    float Time() const override;
    float StartTime() const override { return _startTime; }
    Utility::Flow::Schedulers::TimeKey Schedule(Utilities::TaskSchedulers::UpdateType updateType, float timerOffset,
                                                Engine::Callback<> action) override;

private:
    // The key alone cannot cancel an action: the scheduler to remove it from is found by update
    // type.
    struct TimerTimeKey {
        Utilities::TaskSchedulers::UpdateType UpdateType;
        Utility::Flow::Schedulers::TimeKey TimeKey;
    };

    void OnDispose() override;

    // Must outlive the timer, whose disposal cancels through it.
    Utilities::TaskSchedulers::ITickTaskScheduler& _tickTaskScheduler;
    Engine::Ref<Network::NetworkTime::INetworkTimeManager> _networkTime;
    // Emptied only at disposal, so it also holds the keys of actions that have already run.
    std::vector<TimerTimeKey> _allRegisteredActions;
    uint32_t _tag;
    float _startTime;
};

// Holds the live timers by tag and, apart from them, the last timer of each reserved kind. The
// step is set from outside through SetDeltaTime, while server time is read from the remote clock
// on each call.
class NetworkTimeManager final : public Utility::Objects::DisposableObject,
                                 public NetworkTime::INetworkTimeManager,
                                 public NetworkTime::INetworkTimeDeltaManager {
public:
    using TimerPtr = NetworkTime::TimerPtr;

    NetworkTimeManager(Utilities::TaskSchedulers::ITickTaskScheduler& tickTaskScheduler,
                       NetworkTime::IRemoteTime& networkTime)
        : _tickTaskScheduler(tickTaskScheduler), _networkTime(networkTime) {}

    void SetDeltaTime(float deltaTime) override { _deltaTime = deltaTime; }
    float DeltaTime() const override { return _deltaTime; }
    double GetNetTime() const override { return _networkTime.GetTime(); }
    float GetClientTime() const override;

    float PerTickToSec(float perTick) const override;
    float PerSecToTick(float perSec) const override;
    int TimeToTick(float time) const override;
    float TickToTime(int tick) const override;

    TimerPtr CreateNetworkTimer(uint32_t tag, double netStartTime) override;
    bool TryGetTimer(uint32_t tag, TimerPtr& timer) const override;
    TimerPtr GetTimer(uint32_t tag) const override { return _timers.GetValue(tag); }
    bool RemoveTimer(uint32_t tag) override;
    TimerPtr GetTimer(::Common::GameTimer gameTimer) const override {
        // A value beyond the array throws; an empty slot gives null.
        return _reservedTimers.at(static_cast<size_t>(gameTimer));
    }
    void Clear() override;
    float GetTime(::Common::GameTimer gameTimer) const override;

private:
    void OnDispose() override { Clear(); }

    Utilities::TaskSchedulers::ITickTaskScheduler& _tickTaskScheduler;
    NetworkTime::IRemoteTime& _networkTime;
    Utility::Collections::CustomDictionary<uint32_t, TimerPtr> _timers;
    // Indexed by GameTimer. Removal leaves the slot alone, so a removed timer still tells the time
    // here until a new one with its tag replaces it.
    std::array<TimerPtr, 2> _reservedTimers;
    // Zero until the first SetDeltaTime.
    float _deltaTime = 0;
};

}
