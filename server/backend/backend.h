// The backend: accounts, belongings, rewards and friends. It knows no transport; the game calls Handle directly and
// the server program calls it from HTTP.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/online/http/http.h"
#include "server/matches/hosted_matches.h"
#include "server/token/room_tokens.h"

namespace Server {

struct BackendOptions {
    // The game's own documents, the database and the token key in `dataFolder`, and the player loop's wall clock.
    static BackendOptions ForDataFolder(const std::filesystem::path& dataFolder, bool testPurchases);

    std::filesystem::path DocumentsFolder;
    // Empty keeps everything in memory.
    std::filesystem::path DatabaseFile;
    // Whether receipts of the stand-in store count. They cost nothing and anybody can write one.
    bool TestPurchases = false;
    // Unix milliseconds.
    std::function<std::int64_t()> UtcNow;
    RoomTokens Tokens;  // The room service checks with a copy of these.
    // What one stranger may take of the server program's HTTP transport.
    Online::HttpLimits Http;
    // Written by the room service of this server: a result counts only for a match that it hosted. On the same
    // clock as `UtcNow`.
    MatchRecord Matches;
    // Accounts that one address may create at once; past this `LoginWithDevice` refuses to create another with
    // `TooManyNewAccounts` until the address has waited `NewAccountIntervalMilliseconds` for each one more. A
    // household makes a few in its life; behind a carrier's or a school's address, a newcomer waits minutes at most,
    // and a farm makes 12 an hour. Requests made in the process are not counted.
    int MaxNewAccountsPerAddress = 20;
    std::int64_t NewAccountIntervalMilliseconds = 5 * 60 * 1000;
    // The same for a block of addresses (the /24 of IPv4, the /48 of IPv6), of which a stranger may hold every
    // address: a few addresses' worth, so that a block makes 60 at once and then 36 an hour, and its newcomers wait
    // 100 s at most.
    int MaxNewAccountsPerBlock = 60;
    std::int64_t NewAccountIntervalMillisecondsPerBlock = 100 * 1000;
    // Each sign-in opens a session for a day; beyond this many of one account, its oldest ends. A player signs in at
    // every start of the game, on each of its devices.
    int MaxSessionsPerAccount = 16;
};

class Backend {
public:
    // Throws when a document or the database cannot be read.
    explicit Backend(BackendOptions options);
    ~Backend();

    // One request is one transaction: unless it succeeds, nothing changes. Safe from any thread; never throws.
    // `peer` is the address that the request came from, empty for one made in the process.
    std::string Handle(std::string_view request, std::string_view peer = {});

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace Server
