/*
 * Turns start moments given in server time into timers on the local clock, kept in a table by tag.
 * Creation reads both clocks once; after that a timer needs only its start and the local clock. A
 * timer can be ended by its own disposal or by the manager, and each path calls into the other.
 */
#include "game/network/core/network_time_manager.h"

#include "platform/base/format.h"
#include "platform/base/loop.h"

namespace GameCore::Network::NetworkTime::TimeManagerExtensions {

uint32_t GetHashKey(const INetworkTimeManager&, std::string_view key) {
    return Utility::Cryptography::HashUtility::GetHashKeyCached(key);
}

TimerPtr CreateNetworkTimer(INetworkTimeManager& manager, std::string_view tag, double startNetworkTime) {
    return manager.CreateNetworkTimer(GetHashKey(manager, tag), startNetworkTime);
}

bool TryGetTimer(const INetworkTimeManager& manager, std::string_view tag, TimerPtr& timer) {
    return manager.TryGetTimer(GetHashKey(manager, tag), timer);
}

bool RemoveTimer(INetworkTimeManager& manager, std::string_view tag) {
    return manager.RemoveTimer(GetHashKey(manager, tag));
}

}

namespace GameCore::Network::Implementation::TimeManagement {

using NetworkTime::TimerPtr;
using Utilities::TaskSchedulers::UpdateType;
using Utility::Flow::Schedulers::TimeKey;

LocalTimer::LocalTimer(Utilities::TaskSchedulers::ITickTaskScheduler& tickTaskScheduler,
                       Network::NetworkTime::INetworkTimeManager& networkTime, uint32_t tag, float startTime)
    : _tickTaskScheduler(tickTaskScheduler), _networkTime(networkTime), _tag(tag), _startTime(startTime) {}

// Not by way of the manager, which the timer can outlive.
float LocalTimer::Time() const { return Engine::Time::UnscaledNow() - _startTime; }

TimeKey LocalTimer::Schedule(UpdateType updateType, float timerOffset, Engine::Callback<> action) {
    // The due time is absolute: a start of 53 and an offset of 2 give 55. A negative offset falls
    // before the start.
    const TimeKey key = _tickTaskScheduler.Schedule(updateType, _startTime + timerOffset, std::move(action));
    _allRegisteredActions.push_back({updateType, key});
    return key;
}

void LocalTimer::OnDispose() {
    // If the manager began the removal, the tag is already out of its table and this call does
    // nothing.
    if (_networkTime) _networkTime->RemoveTimer(_tag);
    for (const auto& [updateType, key] : _allRegisteredActions)
        _tickTaskScheduler.GetScheduler(updateType).TryRemove(key);
    _allRegisteredActions.clear();
}

float NetworkTimeManager::GetClientTime() const { return Engine::Time::UnscaledNow(); }
// Converts a rate, not a duration: with a step of 0.02 s, 0.5 per tick is 0.5 / 0.02 = 25 per
// second.
float NetworkTimeManager::PerTickToSec(float perTick) const { return perTick / Engine::Time::FixedDelta(); }
float NetworkTimeManager::PerSecToTick(float perSec) const { return Engine::Time::FixedDelta() * perSec; }
int NetworkTimeManager::TimeToTick(float time) const { return Engine::ToInteger(time / Engine::Time::FixedDelta()); }
float NetworkTimeManager::TickToTime(int tick) const { return Engine::Time::FixedDelta() * static_cast<float>(tick); }

TimerPtr NetworkTimeManager::CreateNetworkTimer(uint32_t tag, double netStartTime) {
    if (_timers.ContainsKey(tag))
        throw Engine::ArgumentError(Engine::Format("Timer with tag {0:X} already exist.", tag));

    // The local clock first, then the server's: the two operands of a sum are read in no fixed order.
    const float clientTime = GetClientTime();
    const double netTime = GetNetTime();
    // Subtracted as doubles and only then narrowed, since a float would lose the fractions of a
    // large server time. With 50 on the local clock, 1000 on the server's and a start at 1003,
    // this is 50 + 3 = 53, and Time() begins at -3.
    const float startTime = clientTime + static_cast<float>(netStartTime - netTime);
    const TimerPtr timer = std::make_shared<LocalTimer>(_tickTaskScheduler, *this, tag, startTime);
    _timers.Add(tag, timer);
    const auto& reserved = ::Common::GameConst::TimerMap();
    if (reserved.contains(tag)) _reservedTimers[static_cast<size_t>(reserved.at(tag))] = timer;
    // Raised once the timer is stored, so a handler can already look it up.
    TimerCreate(timer);
    return timer;
}

bool NetworkTimeManager::TryGetTimer(uint32_t tag, TimerPtr& timer) const {
    const TimerPtr* found = _timers.Find(tag);
    // A miss sets the caller's pointer to null.
    timer = found ? *found : nullptr;
    return found != nullptr;
}

bool NetworkTimeManager::RemoveTimer(uint32_t tag) {
    TimerPtr timer;
    if (!TryGetTimer(tag, timer)) return false;
    // This goes before the disposal, whose own call to RemoveTimer then finds nothing and stops.
    _timers.Remove(tag);
    Engine::Loop::ReleaseAtFrameEnd(timer);  // This may be its own disposal.
    timer->Dispose();
    TimerRemove(timer);
    return true;
}

void NetworkTimeManager::Clear() {
    // A copy, since disposing a timer takes it out of the table being walked.
    const auto timers = _timers.Values().ToArray();
    for (const TimerPtr& timer : timers) timer->Dispose();
    _timers.Clear();
}

float NetworkTimeManager::GetTime(::Common::GameTimer gameTimer) const {
    const TimerPtr& timer = _reservedTimers.at(static_cast<size_t>(gameTimer));
    return timer ? timer->Time() : Engine::NaN;
}

}
