/*
 * Gives the backend's records their text forms, hash codes and conversions of player ids. An id
 * travels as hexadecimal text, and AccountInfo keeps it both as text and as a 64-bit number. The
 * hash code of UserStats is cut from its proof hash, so a change to the proof changes the hash
 * code too.
 */
#include "game/backend/account_info.h"
#include "game/backend/products.h"
#include "game/backend/user_stats.h"
#include "platform/base/digest.h"
#include "platform/base/errors.h"
#include "platform/base/format.h"
#include "platform/base/text.h"
#include "server/rules/result_hash.h"

namespace GameCore::Backend::Account {

// Upper-case digits without padding: 255 becomes "FF".
std::string PlayerIdText(std::uint64_t id) { return Engine::ToText(id, "X"); }

// Reads base 16, so "1F" gives 31. Unreadable text gives no value instead of an exception, which
// lets a caller test an id before it builds an AccountInfo.
std::optional<std::uint64_t> TryParsePlayerId(std::string_view text) {
    return Engine::ParseInteger<std::uint64_t>(text, 16);
}

AccountInfo::AccountInfo(std::string name, std::string accountId, std::string titleId)
    : _idStg(std::move(accountId)), _titleId(std::move(titleId)), _name(std::move(name)) {
    // Parses the member, because the argument has already been moved from.
    const std::optional<std::uint64_t> id = TryParsePlayerId(_idStg);
    if (!id) throw Engine::FormatError("A player id is at most 16 hexadecimal digits.", "accountId");
    _id = *id;
}

}

namespace GameCore::Backend::Catalog {

// Lvl is left out, so two transactions that differ only in level give the same text.
std::string TransactionData::ToString() const {
    return Engine::Format("Category: {0} // Product: {1} // Currency: {2} // Price: {3} // UpgradeState: {4}",
                          CategoryKey, ProductKey, CurrencyKey, Price, UpgradeState);
}

}

namespace GameCore::Backend::GameStatistics {

std::int32_t TeamStat::GetHashCode() const {
    // The arithmetic is unsigned so that overflow wraps, where signed overflow would be undefined.
    // Idx 1, Points 2, Place 3: 397 ^ 2 is 399, then 399 * 397 is 158403, and ^ 3 gives 158400.
    constexpr std::uint32_t multiplier = 397;
    const auto mix = [](std::uint32_t hash, std::int32_t value) {
        return (hash * multiplier) ^ static_cast<std::uint32_t>(value);
    };
    return static_cast<std::int32_t>(mix(mix(static_cast<std::uint32_t>(Idx), Points), Place));
}

std::string TeamStat::ToString() const {
    return Engine::Format("Idx: {0}, Points: {1}, Place: {2}", Idx, Points, Place);
}

std::string UserStats::ProofHash() const {
    // The values go by position, so swapping two of the counters would still compile but give a
    // different proof.
    return Rules::ResultProof(
        {ModeKey, TeamStat.Idx, TeamStat.Points, TeamStat.Place, Kills, Deaths, Assists, ObjScore});
}

std::int32_t UserStats::GetHashCode() const {
    // Eight hexadecimal digits make four bytes, read with the highest first: "0000012C" gives 300
    // and "FFFFFFFF" gives -1.
    const std::optional<std::vector<std::uint8_t>> digest = Engine::FromHex(ProofHash().substr(0, 8));
    std::uint32_t hash = 0;
    for (const std::uint8_t byte : digest.value()) hash = (hash << 8) | byte;
    return static_cast<std::int32_t>(hash);
}

std::string UserStats::ToString() const {
    return Engine::Format("ModeKey: {0}, TeamStat: {1}, Kills: {2}, Deaths: {3}, Assists: {4}, ObjScore: {5}", ModeKey,
                          TeamStat, Kills, Deaths, Assists, ObjScore);
}

}
