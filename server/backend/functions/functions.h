// The game's server-side rules, called by name. Each answers its "Data" text or throws a FunctionRefusal.
#pragma once

#include "server/backend/call.h"

namespace Server {

using Function = std::string (*)(const Call&);

Function FindFunction(std::string_view name);

namespace Functions {

// items.cpp
std::string CheckKit(const Call& call);
std::string ChooseKit(const Call& call);
std::string GetOwnItems(const Call& call);
std::string GetEquipment(const Call& call);
std::string Equip(const Call& call);
std::string BuyAndUpgrade(const Call& call);
std::string ChangeColors(const Call& call);
std::string ResetColors(const Call& call);
std::string BuyPalettes(const Call& call);

// rewards.cpp
std::string GetDailyState(const Call& call);
std::string ClaimDaily(const Call& call);
std::string ProveResult(const Call& call);
std::string ReportResult(const Call& call);
std::string DoubleRewards(const Call& call);

// friends.cpp
// The friend request's push names its notice by this; the game shows the text "MENU/" + this after the nickname, in
// the player's language.
inline constexpr const char* FollowerMessageKey = "FRIENDS_REQUEST_NOTICE";
std::string Follow(const Call& call);
std::string ConfirmFriend(const Call& call);
std::string RefuseFriend(const Call& call);

}  // namespace Functions
}  // namespace Server
