// The matches that the room service hosts and has hosted: which room, who was in it, its mode, when it started and
// ended. The backend reads it to know whom a match result may pay, and keeps it in its database across restarts. The
// room service writes it from its one thread and the backend reads it from any; copies share one record.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace Json {
class Value;
}

namespace Server {

// The room property by which the game names a room's mode.
inline constexpr const char* MatchModeProperty = "_GameMode";

// Times are Unix milliseconds, on the clock that the backend pays by.
struct HostedMatch {
    struct Member {
        // From entering to leaving; the last one has no end while the player is in the room.
        struct Stay {
            std::int64_t From = 0;
            std::optional<std::int64_t> Until;

            // Kept as [from, until], or [from] while it lasts.
            Json::Value ToJson() const;
            void FromJson(const Json::Value& value);
        };

        std::string Player;
        std::int64_t EnteredAt = 0;  // The first time.
        bool IsPresent = false;
        std::vector<Stay> Stays;  // Those after the first `MostStaysPerMember` are not written down.

        // How long the player was in the room before `until`.
        std::int64_t MillisecondsIn(std::int64_t until) const;

        // As the backend's store keeps a member.
        void JsonFields(auto& field) {
            field("Player", Player);
            field("EnteredAt", EnteredAt);
            field("Present", IsPresent);
            field("Stays", Stays);
        }
    };

    const Member* FindMember(std::string_view player) const;
    bool HasOthersPresent(std::string_view player) const;

    std::string Key;  // This match's own, never that of another, also across restarts.
    std::string Room;
    std::string Mode;  // Empty when the room named none.
    std::int64_t StartedAt = 0;
    std::optional<std::int64_t> EndedAt;
    std::vector<Member> Members;  // In the order of their first entry.
    // How long the server had been stopped, in all, when the match ended: a closed match is kept for a time of the
    // server's running, and a stop is none of it.
    std::int64_t StoppedBeforeEnd = 0;
};

struct MatchRecordLimits {
    // How long a match stays known once its room has closed, for results that come after the last player left: of
    // the server's running, so that a stop of the server does not use it up.
    std::int64_t MillisecondsKeptAfterEnd = 600'000;
    // Each player keeps the last this many closed matches that he was in. A closed match is forgotten once each of its
    // players has this many later ones, so that one account's stream of rooms pushes out only its own matches. A
    // player ends a match every few minutes at most.
    std::size_t MostEndedMatchesPerPlayer = 100;
    // Beyond this many closed matches in all, or this many players and stays written down in them, the player who
    // keeps the most lets go of his oldest first. A full room of the game writes down 32 when each came in once;
    // strangers' accounts that come into their rooms again and again make 2,112.
    std::size_t MostEndedMatches = 20000;
    std::size_t MostEndedEntries = 2'000'000;
    // A room holds 16, and a stream of accounts through one room must not grow the record without end: once a match
    // has written down this many players, a newcomer takes the place of the one who has left and was in the room
    // the shortest time, so that strangers who pass through do not keep out those who play. While all are in the
    // room, or once it has closed, newcomers are not written down, and their results do not count.
    std::size_t MostMembersPerMatch = 64;
    // A player who comes back into the room more often than this is not counted as in it for the later times.
    std::size_t MostStaysPerMember = 32;
};

class MatchRecord {
public:
    using MatchId = std::uint64_t;

    using Clock = std::function<std::int64_t()>;

    // The last moment at which the server saw the record as it is written down, and how long the server had been
    // stopped, in all, before then. A match that the server's stop cut ends at that moment, and the time from it to
    // the restart is a stop, which no closed match counts as its time after the end.
    struct Seen {
        std::int64_t At = 0;
        std::int64_t Stopped = 0;
    };

    // What changed since the changes were last taken, at `Seen.At`: the matches changed, to be read with `Share`,
    // and those forgotten.
    struct Changes {
        std::vector<MatchId> Kept;
        std::vector<MatchId> Forgotten;
        MatchRecord::Seen Seen;

        bool IsEmpty() const { return Kept.empty() && Forgotten.empty(); }
    };

    // On the system's clock; or on `unixMilliseconds`, which only the room service's thread, and `Restore`'s, read.
    MatchRecord();
    explicit MatchRecord(Clock unixMilliseconds, MatchRecordLimits limits = {});

    // What the room service tells, as it happens, on its own thread, the only one that reads the clock (which may be
    // the game loop's, which no other thread may read). `See`, at each of its rounds, tells that it still sees the
    // record so at that moment, which `TakeChanges` hands over.
    MatchId Open(const std::string& room, const std::string& mode);
    void Enter(MatchId match, const std::string& player);
    void Leave(MatchId match, const std::string& player);
    void Close(MatchId match);
    void See();

    // The latest match in a room of that name that the player was in.
    std::optional<HostedMatch> Find(std::string_view room, std::string_view player) const;
    std::size_t Count() const;

    // For the one that keeps the record across restarts. `Restore` takes back the matches kept before, into a record
    // that has hosted none yet, and throws otherwise; their rooms are gone, so those still open end where the server
    // last saw them (`seen`, or now when no moment was written down). A moment after now, or not after the clock's
    // start, is damaged or of a clock that went back since: they then end at the latest moment that the matches tell
    // of, and no match ends after now. Whatever it mends it warns of. From then on the record gathers its changes for
    // `TakeChanges`.
    void Restore(std::vector<std::pair<MatchId, HostedMatch>> kept, std::optional<Seen> seen = std::nullopt);
    // Waits until there are changes to take, or until `most` has passed while a match is being played, so that the
    // moment at which the server saw it is written down, and where the server is killed the match ends at most
    // `most` before; false when `stop` was asked first, or when nothing changed and no match is being played. Closed
    // matches alone change only when their time is over and they are forgotten.
    bool AwaitChanges(std::stop_token stop, std::chrono::milliseconds most) const;
    // The changes, once the matches whose time after their end was over when the room service last told of a moment
    // are forgotten; `Seen.At` is that moment. It reads no clock, and may be taken from any thread.
    Changes TakeChanges();
    // The match as it is now, or none once it is forgotten. It is shared with the record, which copies it only if it
    // changes while it is held, so that nothing is copied under the lock that the room service waits for: let it go
    // soon.
    std::shared_ptr<const HostedMatch> Share(MatchId match) const;
    // Changes that could not be written down, to be taken again.
    void ReturnChanges(const Changes& changes);

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace Server
