// What a player has, for the requests that read or change it: money, palettes, items, statistics and records.
#pragma once

#include <array>

#include "server/backend/call.h"

namespace Server {

inline constexpr std::array PublicStatistics{"GamesPlayed", "Wins", "Score", "KillDeath", "Experience"};

// Cuts the fraction and keeps within 0 and the largest 32-bit number; not-a-number gives 0.
std::int32_t WholeAmount(double amount);

void AddMoney(const Call& call, const PlayerId& player, std::int32_t amount);
// False, and nothing taken, when the caller is short.
bool TrySpend(const Call& call, std::int32_t price);

// {"Palettes": [keys]} of the caller.
Json::Value OwnedPalettes(const Call& call);
bool OwnsPalette(const Call& call, const std::string& palette);
void GrantPalette(const Call& call, const std::string& palette);

// The caller gets the item or palette of that key, unless owned, and all that its bundle holds.
void GrantProduct(const Call& call, const Product& product);

// {category: {key: record}}
Json::Value DescribeItems(const std::vector<OwnedItem>& items);

// Null when absent.
Json::Value ReadRecord(const Call& call, const PlayerId& player, RecordArea area, const std::string& key);

// A client may write only its two records, and only so much.
void SaveClientRecord(const Call& call, const std::string& key, const std::string& value);

}  // namespace Server
