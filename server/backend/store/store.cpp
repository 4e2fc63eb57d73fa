/*
 * Keeps the backend's lasting state in SQLite tables: players, sign-ins, belongings, rankings,
 * friends, pushes and hosted matches. The constructor brings the file to the current schema in one
 * transaction before anything else can run. The other methods are a few statements each and open
 * no transaction, so changes that must stand or fall together need one around the calls.
 * Credentials, tickets, push tokens and one-time values are stored and looked up only as digests.
 */
#include "server/backend/store/store.h"

#include "platform/base/digest.h"
#include "platform/base/errors.h"
#include "platform/base/format.h"
#include "platform/base/json/records.h"
#include "platform/base/log.h"

namespace Server {
namespace {

// Must equal the user_version set at the end of Schema and of the newest upgrade. Raising it takes
// a new upgrade script and a wider range for the steps in the constructor.
constexpr std::int64_t SchemaVersion = 5;
// Counted per player; QueuePush drops the oldest beyond it.
constexpr std::int64_t MaxWaitingPushes = 20;

// The tables of a new file, with rules the methods lean on. Names are unique without regard to
// ASCII letter case, but many players may have none, as the index skips empty names. Money cannot
// go below 0. A credential belongs to one player, and a player has at most one of each kind. The
// version is set by the same script, so a file has either all of this or version 0.
constexpr Sql Schema = R"(
CREATE TABLE players (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    language TEXT NOT NULL DEFAULT '',
    money INTEGER NOT NULL DEFAULT 0 CHECK (money >= 0),
    standing INTEGER NOT NULL DEFAULT 0, -- 1 banned, 2 deleted
    push_token TEXT NOT NULL DEFAULT '');
CREATE UNIQUE INDEX players_by_name ON players (name) WHERE name <> '';
CREATE TABLE credentials (
    kind INTEGER, digest TEXT, player TEXT NOT NULL REFERENCES players,
    PRIMARY KEY (kind, digest), UNIQUE (kind, player));
CREATE TABLE used_once (kind INTEGER, digest TEXT, PRIMARY KEY (kind, digest));
CREATE TABLE tickets (
    digest TEXT PRIMARY KEY, player TEXT NOT NULL REFERENCES players, expires INTEGER NOT NULL,
    holds INTEGER NOT NULL DEFAULT 0); -- 1 for the session that wrote the player's session record last
CREATE INDEX tickets_by_expiry ON tickets (expires);
CREATE INDEX tickets_by_player ON tickets (player, expires);
CREATE TABLE records (
    player TEXT REFERENCES players, area INTEGER, key TEXT, value TEXT NOT NULL, PRIMARY KEY (player, area, key));
CREATE TABLE items (
    player TEXT REFERENCES players, category TEXT, key TEXT,
    level INTEGER NOT NULL, slot INTEGER NOT NULL, colors TEXT NOT NULL, PRIMARY KEY (player, category, key));
CREATE TABLE statistics (
    player TEXT REFERENCES players, name TEXT, value INTEGER NOT NULL, PRIMARY KEY (player, name));
CREATE INDEX statistics_by_rank ON statistics (name, value DESC, player);
CREATE TABLE friends (
    player TEXT REFERENCES players, other TEXT REFERENCES players, tag TEXT NOT NULL, PRIMARY KEY (player, other));
CREATE TABLE proofs (
    game TEXT, player TEXT REFERENCES players, hash TEXT NOT NULL, paid INTEGER NOT NULL, PRIMARY KEY (game, player));
CREATE TABLE pushes (id INTEGER PRIMARY KEY, player TEXT NOT NULL REFERENCES players, message TEXT NOT NULL);
CREATE INDEX pushes_by_player ON pushes (player);
CREATE TABLE matches (
    id INTEGER PRIMARY KEY, key TEXT NOT NULL, room TEXT NOT NULL, mode TEXT NOT NULL, started INTEGER NOT NULL,
    ended INTEGER, -- NULL while the room is open
    members TEXT NOT NULL,
    stopped INTEGER NOT NULL DEFAULT 0); -- how long the server had been stopped, in all, when the match ended
CREATE TABLE matches_seen (id INTEGER PRIMARY KEY CHECK (id = 1), seen INTEGER NOT NULL, stopped INTEGER NOT NULL);
PRAGMA user_version = 5;
)";

// From the first schema: proofs were numbers, and were kept by the room's name alone. A proof only counts for a match
// that is being played, so those of the past are dropped. Each sign-in counts the account's sessions, by the index.
constexpr Sql FromFirstSchema = R"(
CREATE INDEX tickets_by_player ON tickets (player, expires);
DROP TABLE proofs;
CREATE TABLE proofs (
    game TEXT, player TEXT REFERENCES players, hash TEXT NOT NULL, paid INTEGER NOT NULL, PRIMARY KEY (game, player));
PRAGMA user_version = 2;
)";

// From the second schema: the matches that the room service hosted were kept in memory only.
constexpr Sql FromSecondSchema = R"(
CREATE TABLE matches (
    id INTEGER PRIMARY KEY, key TEXT NOT NULL, room TEXT NOT NULL, mode TEXT NOT NULL, started INTEGER NOT NULL,
    ended INTEGER, members TEXT NOT NULL);
PRAGMA user_version = 3;
)";

// From the third schema: a stop of the server counted as time after the end of the matches that it kept, and as play
// in those that it cut. Those kept so far ended on the clock alone, as before.
constexpr Sql FromThirdSchema = R"(
ALTER TABLE matches ADD COLUMN stopped INTEGER NOT NULL DEFAULT 0;
CREATE TABLE matches_seen (id INTEGER PRIMARY KEY CHECK (id = 1), seen INTEGER NOT NULL, stopped INTEGER NOT NULL);
PRAGMA user_version = 4;
)";

// From the fourth schema: a new session ended the account's oldest, whichever held the account. The sessions kept so
// far hold it for nobody until one writes the record again, as the game's menu does every 3 minutes.
constexpr Sql FromFourthSchema = R"(
ALTER TABLE tickets ADD COLUMN holds INTEGER NOT NULL DEFAULT 0;
PRAGMA user_version = 5;
)";

using Rows = std::vector<Database::Row>;

// Enums are stored by number, so changing the number of an existing value would change what the
// saved rows mean.
template <class Enum>
std::int64_t Stored(Enum value) {
    return static_cast<std::int64_t>(value);
}

std::int32_t Integer32(const Database::Row& row, std::size_t column) {
    return static_cast<std::int32_t>(row.Integer(column));
}

// The first column of the first row, or nothing when no row matched. Its callers search by a
// unique key, so there is at most one row. A stored empty text comes back as a text, not as
// nothing.
std::optional<std::string> FirstText(const Rows& rows) {
    if (rows.empty()) return std::nullopt;
    return rows[0].Text(0);
}

// Reads by position: category, key, level, slot, colors. The queries in Items and FindItem must
// select in that order.
OwnedItem ReadItem(const Database::Row& row) {
    return {row.Text(0), row.Text(1), Integer32(row, 2), Integer32(row, 3), row.Text(4)};
}

// Gives 64 hex digits of SHA-256. Equal secrets give equal digests, so a lookup can compare them
// without the file holding the secret.
std::string Digest(const std::string& secret) { return Engine::ToHex(Engine::Sha256(Engine::AsBytes(secret))); }

}  // namespace

Store::Store(const std::filesystem::path& file) : _database(file) {
    // Covers the reading of the version as well as the scripts. A failed upgrade leaves the file
    // at its old version, and two processes opening one file cannot both upgrade it.
    Database::Transaction transaction = Begin();
    // SQLite reports 0 for a new file, which is what selects the full schema below.
    const std::int64_t version = _database.Query("PRAGMA user_version").at(0).Integer(0);
    if (version < 0 || version > SchemaVersion)
        throw Engine::InvalidDataError(file.string() + " has the unknown schema version " + std::to_string(version));
    if (version == 0) _database.RunScript(Schema);
    if (version == 1) _database.RunScript(FromFirstSchema);
    // The steps test the version read at the start, which does not change as they run. A file at
    // version 2 takes this step and the next two, through 3 and 4 to 5; a new file takes none of
    // them. The order matters: the step from the third schema alters the matches table that this
    // one creates.
    if (version == 1 || version == 2) _database.RunScript(FromSecondSchema);
    if (version >= 1 && version <= 3) _database.RunScript(FromThirdSchema);
    if (version >= 1 && version <= 4) _database.RunScript(FromFourthSchema);
    transaction.Commit();
}

// The other columns take their defaults: no name, no money, standing 0. An id already in use
// throws.
void Store::AddPlayer(const PlayerId& id) { _database.Execute("INSERT INTO players (id) VALUES (?)", {id}); }

std::optional<Player> Store::FindPlayer(const PlayerId& id) {
    const Rows rows = _database.Query("SELECT name, language, money, standing FROM players WHERE id = ?", {id});
    if (rows.empty()) return std::nullopt;
    const Database::Row& row = rows[0];
    return Player{id, row.Text(0), row.Text(1), Integer32(row, 2), static_cast<Standing>(row.Integer(3))};
}

// The column ignores ASCII letter case, so "anna" finds "Anna". The test for an empty name keeps a
// blank search from finding the nameless, and lets SQLite use the index, which has the same
// condition.
std::optional<PlayerId> Store::FindByName(const std::string& name) {
    return FirstText(_database.Query("SELECT id FROM players WHERE name = ? AND name <> ''", {name}));
}

// Does not write the standing, so a change to that field of the Player is not kept. A name that
// another player has, or negative money, throws by the table's rules. An unknown id changes
// nothing and raises no error.
void Store::SavePlayer(const Player& player) {
    _database.Execute("UPDATE players SET name = ?, language = ?, money = ? WHERE id = ?",
                      {player.Name, player.Language, player.Money, player.Id});
}

std::optional<PlayerId> Store::FindByCredential(CredentialKind kind, const std::string& credential) {
    return FirstText(_database.Query("SELECT player FROM credentials WHERE kind = ? AND digest = ?",
                                     {Stored(kind), Digest(credential)}));
}

bool Store::HasCredential(CredentialKind kind, const PlayerId& player) {
    return !_database.Query("SELECT 1 FROM credentials WHERE kind = ? AND player = ?", {Stored(kind), player}).empty();
}

// REPLACE removes rows that clash on either key of the table. Linking a credential therefore takes
// it from the player who had it, and also drops this player's earlier one of the same kind: after
// device X, linking device Y leaves only Y.
void Store::LinkCredential(CredentialKind kind, const std::string& credential, const PlayerId& player) {
    _database.Execute("REPLACE INTO credentials VALUES (?, ?, ?)", {Stored(kind), Digest(credential), player});
}

// Test and mark are one statement: the first use inserts a row and counts 1, a repeat is ignored
// and counts 0. The kind is part of the key, so the same value can be used once under each kind.
bool Store::UseOnce(OneTimeKind kind, const std::string& value) {
    return _database.Execute("INSERT OR IGNORE INTO used_once VALUES (?, ?)", {Stored(kind), Digest(value)}) == 1;
}

void Store::AddTicket(const std::string& ticket, const PlayerId& player, std::int64_t now, std::int64_t expires,
                      std::int64_t mostPerPlayer) {
    // Expired tickets go first, so that they do not take up places in the count below.
    _database.Execute("DELETE FROM tickets WHERE expires <= ?", {now});
    _database.Execute("INSERT INTO tickets (digest, player, expires) VALUES (?, ?, ?)",
                      {Digest(ticket), player, expires});
    // Keeps the first mostPerPlayer tickets and deletes the rest, with the one that holds the
    // account in front, then those that expire last, then the newest. With a limit of 3 and four
    // tickets, an old one that holds the account stays, and of the others the one that expires
    // first goes. LIMIT -1 means no limit; SQLite accepts OFFSET only after a LIMIT.
    _database.Execute(
        "DELETE FROM tickets WHERE rowid IN (SELECT rowid FROM tickets WHERE player = ?1 "
        "ORDER BY holds DESC, expires DESC, rowid DESC LIMIT -1 OFFSET ?2)",
        {player, mostPerPlayer});
}

// One statement marks the given ticket and clears the player's others, so at most one holds the
// account. Without a ticket no digest matches and all are cleared. The last condition skips rows
// that are already right.
void Store::HoldAccount(const PlayerId& player, const std::optional<std::string>& ticket) {
    _database.Execute("UPDATE tickets SET holds = (digest = ?2) WHERE player = ?1 AND holds <> (digest = ?2)",
                      {player, ticket ? Digest(*ticket) : std::string()});
}

// The opposite of the test in AddTicket: a ticket that expires at 1000 is found at 999 and no
// longer at 1000.
std::optional<PlayerId> Store::FindByTicket(const std::string& ticket, std::int64_t now) {
    return FirstText(
        _database.Query("SELECT player FROM tickets WHERE digest = ? AND expires > ?", {Digest(ticket), now}));
}

std::optional<std::string> Store::Record(const PlayerId& player, RecordArea area, const std::string& key) {
    return FirstText(_database.Query("SELECT value FROM records WHERE player = ? AND area = ? AND key = ?",
                                     {player, Stored(area), key}));
}

// Sorted by key, so that the same records come back in the same order.
std::vector<std::pair<std::string, std::string>> Store::Records(const PlayerId& player, RecordArea area) {
    std::vector<std::pair<std::string, std::string>> records;
    for (const Database::Row& row : _database.Query(
             "SELECT key, value FROM records WHERE player = ? AND area = ? ORDER BY key", {player, Stored(area)}))
        records.emplace_back(row.Text(0), row.Text(1));
    return records;
}

// Writes a new record or overwrites the one with the same player, area and key.
void Store::SaveRecord(const PlayerId& player, RecordArea area, const std::string& key, const std::string& value) {
    _database.Execute("REPLACE INTO records VALUES (?, ?, ?, ?)", {player, Stored(area), key, value});
}

std::vector<OwnedItem> Store::Items(const PlayerId& player) {
    std::vector<OwnedItem> items;
    for (const Database::Row& row : _database.Query(
             "SELECT category, key, level, slot, colors FROM items WHERE player = ? ORDER BY category, key", {player}))
        items.push_back(ReadItem(row));
    return items;
}

std::optional<OwnedItem> Store::FindItem(const PlayerId& player, const std::string& category, const std::string& key) {
    const Rows rows = _database.Query(
        "SELECT category, key, level, slot, colors FROM items WHERE player = ? AND category = ? AND key = ?",
        {player, category, key});
    if (rows.empty()) return std::nullopt;
    return ReadItem(rows[0]);
}

void Store::SaveItem(const PlayerId& player, const OwnedItem& item) {
    // A slot other than 0 holds one item per player, whatever its category, so the present holder
    // is moved to 0 first. Saving a second item into slot 2 sends the first to 0. Slot 0 can be
    // shared by any number of items.
    if (item.Slot != 0)
        _database.Execute("UPDATE items SET slot = 0 WHERE player = ? AND slot = ?", {player, item.Slot});
    _database.Execute("REPLACE INTO items VALUES (?, ?, ?, ?, ?, ?)",
                      {player, item.Category, item.Key, item.Level, item.Slot, item.Colors});
}

// A player with no saved value counts as 0, which BoardPosition relies on too.
std::int32_t Store::Statistic(const PlayerId& player, const std::string& name) {
    const Rows rows = _database.Query("SELECT value FROM statistics WHERE player = ? AND name = ?", {player, name});
    return rows.empty() ? 0 : Integer32(rows[0], 0);
}

void Store::SaveStatistic(const PlayerId& player, const std::string& name, std::int32_t value) {
    _database.Execute("REPLACE INTO statistics VALUES (?, ?, ?)", {player, name, value});
}

// Equal values are ordered by player id, so pages do not overlap or shift between requests on
// unchanged data. BoardPosition repeats this order, and the two must change together.
std::vector<BoardRow> Store::Board(const std::string& statistic, std::int32_t start, std::int32_t maxRows) {
    std::vector<BoardRow> board;
    for (const Database::Row& row :
         _database.Query("SELECT s.player, p.name, s.value FROM statistics s JOIN players p ON p.id = s.player "
                         "WHERE s.name = ? ORDER BY s.value DESC, s.player LIMIT ? OFFSET ?",
                         {statistic, maxRows, start}))
        board.push_back({row.Text(0), row.Text(1), start++, Integer32(row, 2)});
    return board;
}

// Counts the players ahead: those with a higher value, or with the same value and a lower id. With
// 50 for a and 40 for both b and c, player c has two ahead and gets position 2; the leader gets 0.
std::int32_t Store::BoardPosition(const std::string& statistic, const PlayerId& player) {
    const Rows ahead = _database.Query(
        "SELECT count(*) FROM statistics WHERE name = ?1 AND (value > ?2 OR (value = ?2 AND player < ?3))",
        {statistic, Statistic(player, statistic), player});
    return Integer32(ahead.at(0), 0);
}

// Lists the links that start from this player. A link is kept per direction, each with its own
// tag.
std::vector<FriendLink> Store::Friends(const PlayerId& player) {
    std::vector<FriendLink> friends;
    for (const Database::Row& row : _database.Query("SELECT f.other, p.name, f.tag FROM friends f JOIN players p "
                                                    "ON p.id = f.other WHERE f.player = ? ORDER BY f.other",
                                                    {player}))
        friends.push_back({row.Text(0), row.Text(1), row.Text(2)});
    return friends;
}

std::optional<std::string> Store::FriendTag(const PlayerId& player, const PlayerId& other) {
    return FirstText(_database.Query("SELECT tag FROM friends WHERE player = ? AND other = ?", {player, other}));
}

// Writes one direction only; the link from the other player back needs its own call.
void Store::SaveFriendTag(const PlayerId& player, const PlayerId& other, const std::string& tag) {
    _database.Execute("REPLACE INTO friends VALUES (?, ?, ?)", {player, other, tag});
}

// Removes both directions at once, so neither player keeps a link to the other.
void Store::RemoveFriendship(const PlayerId& player, const PlayerId& other) {
    _database.Execute("DELETE FROM friends WHERE (player = ?1 AND other = ?2) OR (player = ?2 AND other = ?1)",
                      {player, other});
}

std::optional<Proof> Store::FindProof(const std::string& game, const PlayerId& player) {
    const Rows rows = _database.Query("SELECT hash, paid FROM proofs WHERE game = ? AND player = ?", {game, player});
    if (rows.empty()) return std::nullopt;
    return Proof{rows[0].Text(0), rows[0].Integer(1) != 0};
}

// A player has one proof per game, and a later one replaces it.
void Store::SaveProof(const std::string& game, const PlayerId& player, Proof proof) {
    _database.Execute("REPLACE INTO proofs VALUES (?, ?, ?, ?)", {game, player, proof.Hash, Stored(proof.Paid)});
}

// What is stored is a digest, which has 64 digits even for an empty token, so an empty push_token
// means that none was registered.
void Store::SavePushToken(const PlayerId& player, const std::string& token) {
    _database.Execute("UPDATE players SET push_token = ? WHERE id = ?", {Digest(token), player});
}

void Store::QueuePush(const PlayerId& player, const std::string& message) {
    // The row is selected from the player's own, so nothing is inserted for an unknown player or
    // one without a token.
    _database.Execute(
        "INSERT INTO pushes (player, message) SELECT id, ? FROM players WHERE id = ? AND push_token <> ''",
        {message, player});
    // Keeps the newest by id: with 20 already waiting, a new message pushes out the one with the
    // lowest id.
    _database.Execute(
        "DELETE FROM pushes WHERE player = ?1 AND id NOT IN "
        "(SELECT id FROM pushes WHERE player = ?1 ORDER BY id DESC LIMIT ?2)",
        {player, MaxWaitingPushes});
}

// A message is found only if the token matches the one registered last. With a different token the
// list is empty and nothing is deleted, so the messages keep waiting.
std::vector<std::string> Store::TakePushes(const PlayerId& player, const std::string& token) {
    std::vector<std::string> messages;
    for (const Database::Row& row : _database.Query("SELECT m.message FROM pushes m JOIN players p ON p.id = m.player "
                                                    "WHERE p.id = ? AND p.push_token = ? ORDER BY m.id",
                                                    {player, Digest(token)}))
        messages.push_back(row.Text(0));
    if (!messages.empty()) _database.Execute("DELETE FROM pushes WHERE player = ?", {player});
    return messages;
}

std::vector<std::pair<MatchRecord::MatchId, HostedMatch>> Store::Matches() {
    // A row that cannot be read, from a damaged file or a hand's edit, loses its own match and not the server's start.
    std::vector<std::pair<MatchRecord::MatchId, HostedMatch>> matches;
    std::size_t unreadable = 0;
    std::string firstFault;
    for (const Database::Row& row :
         _database.Query("SELECT id, key, room, mode, started, ended, members, stopped FROM matches ORDER BY id")) {
        try {
            // Tested while the number is still signed, before the cast to MatchId below.
            if (row.Integer(0) <= 0) throw Engine::InvalidDataError("the id " + std::to_string(row.Integer(0)));
            // Each member as `HostedMatch::Member` lists it, all of it: a row that lacks any of it is damaged.
            auto members = Json::FromValue<std::vector<HostedMatch::Member>>(Json::Value::Parse(row.Text(6)),
                                                                             Json::Reading::Strict);
            HostedMatch match{row.Text(1), row.Text(2), row.Text(3), row.Integer(4), std::nullopt, std::move(members)};
            // NULL is read as the empty text, and Integer would throw on it. Without this test
            // each match still open would count as unreadable and be lost.
            if (std::holds_alternative<std::int64_t>(row.Values.at(5))) match.EndedAt = row.Integer(5);
            match.StoppedBeforeEnd = row.Integer(7);
            matches.emplace_back(static_cast<MatchRecord::MatchId>(row.Integer(0)), std::move(match));
        } catch (const std::exception& fault) {
            // Only the first fault is kept, so a badly damaged table gives one warning and not one
            // for each row.
            if (unreadable++ == 0) firstFault = fault.what();
        }
    }
    if (unreadable > 0) {
        Engine::Log::Warning(Engine::Format("Left {0} unreadable hosted matches out of the record, the first for {1}",
                                            unreadable, firstFault));
    }
    return matches;
}

void Store::SaveMatch(MatchRecord::MatchId id, const HostedMatch& match) {
    const Database::Value ended = match.EndedAt ? Database::Value(*match.EndedAt) : Database::Value(nullptr);
    // The values go in by position. Upgraded files had the stopped column added at the end, which
    // is also its place in Schema, so the same statement fits both.
    _database.Execute("REPLACE INTO matches VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                      {static_cast<std::int64_t>(id), match.Key, match.Room, match.Mode, match.StartedAt, ended,
                       Json::Serialize(match.Members), match.StoppedBeforeEnd});
}

void Store::ForgetMatch(MatchRecord::MatchId id) {
    _database.Execute("DELETE FROM matches WHERE id = ?", {static_cast<std::int64_t>(id)});
}

// Nothing until SaveMatchesSeen has run for the first time on this file.
std::optional<MatchRecord::Seen> Store::MatchesSeen() {
    const Rows rows = _database.Query("SELECT seen, stopped FROM matches_seen");
    if (rows.empty()) return std::nullopt;
    // A value that a damaged row, or an edit by hand, left unreadable reads as 0, which tells the record nothing: it
    // checks what it is told against its clock.
    const auto read = [&](std::size_t column) {
        // Asks for the type instead of calling Integer, which would throw on a text and so fail
        // the whole read.
        const std::int64_t* value = std::get_if<std::int64_t>(&rows[0].Values.at(column));
        if (value) return *value;
        Engine::Log::Warning("An unreadable moment at which the server last saw its hosted matches is taken as 0");
        return std::int64_t{0};
    };
    return MatchRecord::Seen{read(0), read(1)};
}

// The table allows only the id 1, so REPLACE overwrites its single row.
void Store::SaveMatchesSeen(const MatchRecord::Seen& seen) {
    _database.Execute("REPLACE INTO matches_seen VALUES (1, ?, ?)", {seen.At, seen.Stopped});
}

}  // namespace Server
