/*
 * Resets the recorded times and prints them; a reset user stays in the map with 0 seconds.
 */
#include "game/gameplay/combat/interaction/triggers/user_time_recorder.h"

#include "platform/base/format.h"

namespace GameCore::InteractionSystem::EntitiesInteraction::Triggers::UserTimeRecorder {

void UserTimeTriggerRecorder::ResetTime(UserId userId) {
    if (!_userTime.Contains(userId)) return;
    // With 12.5 stored, listeners get a new time of 0 and a delta of -12.5.
    UserTimeReset(userId, 0, -GetTime(userId));
    _userTime[userId] = 0;
}

void UserTimeTriggerRecorder::ResetTimes() {
    // Walks a copy, since ResetTime writes to the map and calls listeners during the loop.
    for (const auto& [userId, time] : Engine::OrderedMap(_userTime)) ResetTime(userId);
}

std::string UserTimeTriggerRecorder::ToString() const {
    std::string text;
    for (const auto& [userId, time] : _userTime) text += Engine::Format("{0:7:#.###} sec. {1}", time, userId) + "\n";
    return text;
}

}
