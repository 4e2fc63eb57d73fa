// Sums up the seconds that each user has spent in a trigger.
#pragma once

#include "game/network/core/user_id.h"
#include "platform/base/event.h"
#include "platform/base/ordered_map.h"

namespace GameCore::InteractionSystem::EntitiesInteraction::Triggers::UserTimeRecorder {

using Network::UserId;

class ITriggerRecorderController {
public:
    virtual ~ITriggerRecorderController() = default;
    virtual void TackTime(UserId userId, float delta) = 0;
};

class IUserTimeTriggerRecorder {
public:
    // (user, time, delta)
    using UserTimeAction = Engine::Event<UserId, float, float>;

    virtual ~IUserTimeTriggerRecorder() = default;

    UserTimeAction UserTimeTrack;
    // Raised while the old time is still stored.
    UserTimeAction UserTimeReset;

    virtual const Engine::OrderedMap<UserId, float>& UserTime() const = 0;
    virtual float GetTime(UserId userId) const = 0;
    virtual void ResetTime(UserId userId) = 0;
    virtual void ResetTimes() = 0;
};

// Time comes in through the controller interface and is read, followed and reset through the other
// one.
class UserTimeTriggerRecorder final : public ITriggerRecorderController, public IUserTimeTriggerRecorder {
public:
    // The sum is stored before listeners run: with 2 seconds recorded and a delta of 0.5, they get
    // 2.5 and 0.5, and GetTime already answers 2.5.
    void TackTime(UserId userId, float delta) override { UserTimeTrack(userId, _userTime[userId] += delta, delta); }
    const Engine::OrderedMap<UserId, float>& UserTime() const override { return _userTime; }
    // An unknown user counts as 0, and asking does not create an entry.
    float GetTime(UserId userId) const override { return _userTime.Contains(userId) ? _userTime.At(userId) : 0; }
    void ResetTime(UserId userId) override;
    void ResetTimes() override;
    std::string ToString() const;

private:
    // A user's entry appears with the first tracked time. Resets set it to 0 but do not remove it.
    Engine::OrderedMap<UserId, float> _userTime;
};

}
