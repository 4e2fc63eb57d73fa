/*
 * Sorts the users by one statistic, chosen through a pointer to member, and reads a place or the
 * leader off that list.
 */
#include "game/ui/hud/results/match_standings.h"

#include <algorithm>

namespace GameLayer::UserInterface::Panels::GameHud::GameOver {
namespace {

std::vector<UserId> RankedBy(const UsersStatistics& table, float UserStatisticsField::*value) {
    std::vector<UserId> users;
    for (const auto& entry : table) users.push_back(entry.first);
    // Descending and stable, so equal values keep the table's order.
    std::ranges::stable_sort(users, std::greater(), [&](UserId user) { return table.At(user).*value; });
    return users;
}

bool Leads(UserId user, const UsersStatistics& table, float UserStatisticsField::*value) {
    // The Contains test also guarantees a non-empty list for front().
    return table.Contains(user) && table.At(user).*value > 0 && RankedBy(table, value).front() == user;
}

}

int GetUserPlace(UserId localId, const UsersStatistics& usersStatistics) {
    const std::vector<UserId> users = RankedBy(usersStatistics, &UserStatisticsField::Score);
    // A missing user is found at the end and capped: among three users 4 becomes 3. An empty table
    // gives 0.
    return static_cast<int>(std::min(std::ranges::find(users, localId) - users.begin() + 1, std::ssize(users)));
}

bool GetMvpState(UserId localId, const UsersStatistics& usersStatistics) {
    return Leads(localId, usersStatistics, &UserStatisticsField::Kills);
}

bool GetAssistState(UserId localId, const UsersStatistics& usersStatistics) {
    return Leads(localId, usersStatistics, &UserStatisticsField::Assists);
}

int GetRatingBand(int place, int userCount) {
    // Avoids a division by zero for a lone player.
    if (userCount <= 1) return 1;
    // With five users the places 1 to 5 give 1, 1.5, 2, 2.5 and 3, rounded up to bands 1, 2, 2, 3,
    // 3.
    return Engine::CeilToInt(2 * static_cast<float>(place - 1) / static_cast<float>(userCount - 1) + 1);
}

}
