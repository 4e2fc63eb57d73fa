// The users' statistics at the end of a match, and the rankings that follow from them. Ties go to whoever was added
// first, which is the local player.
#pragma once

#include "game/network/session/game_statistics_data.h"
#include "platform/base/ordered_map.h"

namespace GameLayer::UserInterface::Panels::GameHud::GameOver {

using GameCore::Network::UserId;
using GameCore::Network::Sessions::UserStatisticsField;
using UsersStatistics = Engine::OrderedMap<UserId, UserStatisticsField>;

// By score, from 1. Somebody who is not in the table comes last.
int GetUserPlace(UserId localId, const UsersStatistics& usersStatistics);
// The most kills, and the most assists; at least one.
bool GetMvpState(UserId localId, const UsersStatistics& usersStatistics);
bool GetAssistState(UserId localId, const UsersStatistics& usersStatistics);

// 1 for the first place, 2 for the rest of the upper half, 3 for the lower.
int GetRatingBand(int place, int userCount);

}
