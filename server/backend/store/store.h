// Everything the backend keeps, as typed operations over its database. It applies no game rule.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/backend/store/database.h"
#include "server/matches/hosted_matches.h"

namespace Server {

// Unsigned 64 bits as upper-case hexadecimal with no leading zero.
using PlayerId = std::string;

// Set by the operator, in the database.
enum class Standing { Good, Banned, Deleted };
enum class CredentialKind { Device, Platform };
enum class OneTimeKind { SignInCode, Receipt };
// Who may touch a record: the client writes Public, reads ReadOnly and never sees Internal.
enum class RecordArea { Public, ReadOnly, Internal };

struct Player {
    PlayerId Id;
    std::string Name;
    std::string Language;
    std::int32_t Money = 0;
    Server::Standing Standing = Standing::Good;
};

struct OwnedItem {
    std::string Category;
    std::string Key;
    int Level = 1;
    int Slot = 0;
    std::string Colors = "{}";  // The player's changes, as JSON.
};

struct BoardRow {
    PlayerId Id;
    std::string Name;
    std::int32_t Position = 0;
    std::int32_t Value = 0;
};

struct FriendLink {
    PlayerId Id;
    std::string Name;
    std::string Tag;
};

struct Proof {
    std::string Hash;
    bool Paid = false;
};

// Credentials, tickets and tokens are passed in the clear and kept only as digests. Times are Unix milliseconds.
class Store {
public:
    // Creates the tables in a new file; throws for a file of a later schema.
    explicit Store(const std::filesystem::path& file);

    Database::Transaction Begin() { return Database::Transaction(_database); }

    void AddPlayer(const PlayerId& id);
    std::optional<Player> FindPlayer(const PlayerId& id);
    std::optional<PlayerId> FindByName(const std::string& name);
    void SavePlayer(const Player& player);

    std::optional<PlayerId> FindByCredential(CredentialKind kind, const std::string& credential);
    bool HasCredential(CredentialKind kind, const PlayerId& player);
    // Replaces the player's credential of that kind, and takes this one from whoever had it.
    void LinkCredential(CredentialKind kind, const std::string& credential, const PlayerId& player);
    // False when the value has been used before.
    bool UseOnce(OneTimeKind kind, const std::string& value);

    // Beyond `mostPerPlayer` of the player's, the oldest go, but never the one that holds the account.
    void AddTicket(const std::string& ticket, const PlayerId& player, std::int64_t now, std::int64_t expires,
                   std::int64_t mostPerPlayer);
    std::optional<PlayerId> FindByTicket(const std::string& ticket, std::int64_t now);
    // Names the session of the ticket as the one that holds the player's account, or none.
    void HoldAccount(const PlayerId& player, const std::optional<std::string>& ticket);

    std::optional<std::string> Record(const PlayerId& player, RecordArea area, const std::string& key);
    std::vector<std::pair<std::string, std::string>> Records(const PlayerId& player, RecordArea area);
    void SaveRecord(const PlayerId& player, RecordArea area, const std::string& key, const std::string& value);

    std::vector<OwnedItem> Items(const PlayerId& player);
    std::optional<OwnedItem> FindItem(const PlayerId& player, const std::string& category, const std::string& key);
    // An item saved into a slot displaces the one that was there.
    void SaveItem(const PlayerId& player, const OwnedItem& item);

    std::int32_t Statistic(const PlayerId& player, const std::string& name);
    void SaveStatistic(const PlayerId& player, const std::string& name, std::int32_t value);
    // Highest first; ties by id.
    std::vector<BoardRow> Board(const std::string& statistic, std::int32_t start, std::int32_t maxRows);
    std::int32_t BoardPosition(const std::string& statistic, const PlayerId& player);

    std::vector<FriendLink> Friends(const PlayerId& player);
    std::optional<std::string> FriendTag(const PlayerId& player, const PlayerId& other);
    void SaveFriendTag(const PlayerId& player, const PlayerId& other, const std::string& tag);
    void RemoveFriendship(const PlayerId& player, const PlayerId& other);

    // `game` is the key of one hosted match.
    std::optional<Proof> FindProof(const std::string& game, const PlayerId& player);
    void SaveProof(const std::string& game, const PlayerId& player, Proof proof);

    // The matches that the room service hosted, by their ids in the record, so that results are paid across restarts.
    std::vector<std::pair<MatchRecord::MatchId, HostedMatch>> Matches();
    void SaveMatch(MatchRecord::MatchId id, const HostedMatch& match);
    void ForgetMatch(MatchRecord::MatchId id);
    // When the server last saw the matches as they are written down; none before it first wrote that.
    std::optional<MatchRecord::Seen> MatchesSeen();
    void SaveMatchesSeen(const MatchRecord::Seen& seen);

    void SavePushToken(const PlayerId& player, const std::string& token);
    // Dropped when the player has registered no device; only the latest few wait.
    void QueuePush(const PlayerId& player, const std::string& message);
    std::vector<std::string> TakePushes(const PlayerId& player, const std::string& token);

private:
    Database _database;
};

}  // namespace Server
