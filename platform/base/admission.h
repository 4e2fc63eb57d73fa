// Who may take a place in a table of the server that can fill, and whose place gives way to a newcomer: the one rule
// of every such table (connections, connections waiting to authenticate, handshakes, rooms, a room's cache, requests
// waiting for work), told at Engine::Admission below. A stranger may hold many accounts at an address, and many
// addresses of a block, so a table counts what each block of addresses, each address in it and each account at that
// holds.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Where a claim on a table comes from, from the widest to the narrowest: the block of addresses, the address group in
// it (as Engine::AddressBlock and Engine::AddressGroup count them), and the account, where the table knows it. An
// empty address stands for this process itself, whose places count in the table's total and, but for a table that
// weighs them like any other's (ProcessPlaces), never give way.
struct Claimant {
    std::string Block = {};
    std::string Address = {};
    std::string Account = {};

    // From an address group as a link reports it.
    static Claimant At(std::string_view addressGroup, std::string_view account = {});
    bool IsThisProcess() const { return Address.empty(); }
    bool operator==(const Claimant&) const = default;
};

// The levels at which a table is limited, from the widest.
enum class AdmissionLevel : uint8_t { Table, Block, Address, Account };

// Whether the places of this process in a table never give way and are limited only by the table's total, as in the
// tables of a server's connections and rooms, or are weighed like anybody's, as in a room's cache, which the members
// of a game's own service share.
enum class ProcessPlaces : uint8_t { NeverGiveWay, LikeAnyOther };

// What a table holds at most, in its own measure (places, bytes): in all, and of one block, one address and one
// account. An account is counted wherever it connects from; over its own limit it is refused, and makes nobody else
// give way.
struct AdmissionLimits {
    static constexpr double None = std::numeric_limits<double>::infinity();

    double Table = None;
    double PerBlock = None;
    double PerAddress = None;
    double PerAccount = None;

    double Of(AdmissionLevel level) const;
};

// The one rule of every table of the server that fills; the others point here. Where a table is full, the newcomer's
// place comes from whoever holds the most beyond an even share, level by level. Each level that the newcomer would
// overfill makes its room in turn, from the narrowest: its address, its block, the whole table. Within such a level,
// places give way one at a time until the newcomer fits. Each comes from the part of the level that holds the most (of
// a table its blocks, of a block its addresses, of an address its accounts), where that holds more than the newcomer's
// own part; then from the part of that one that holds the most, down to an account, whose highest-ranked place goes.
// Where the newcomer's own part holds the most, or as much as the most, room comes from within it: the heaviest share
// pays first, and what one holds within its share never gives way to one that holds as much. An account never makes
// room from itself; but where the table does not know accounts (connections that have not authenticated), the places of
// the newcomer's own address give way to it by rank, this process's included. Of parts that hold as much, the one whose
// next place to go has the highest rank gives way. So strangers of a few blocks who fill a table make room for a
// newcomer from elsewhere, a stranger's many accounts at a shared address make room for the players there, and no
// block, address or account takes the last place of one that holds as few. An account whose place at an address gave
// way may be remembered there for a while: as a newcomer there it counts as holding that place still, so that a
// stranger who comes straight back cannot take the place that his gave way to. A place in play (a player's in a match)
// gives way only where that evens the shares: where the part that it comes from holds more than the newcomer's would
// with it. So at an address of accounts that hold one place each, a newcomer that holds none takes the place of one
// that is not in play, or none: fresh accounts that a stranger brings there take each other's places, never those of
// the players in a match, while his accounts that hold places and play in none give way to the players who come after
// him. Of the newcomer's own block, no place in play gives way to even its addresses, since a stranger may hold many
// addresses of a block and each would make a shared address of it as light as his own: the place comes from one not in
// play anywhere in the block, or the newcomer is refused. The table's blocks are still evened, in play or not, so that
// strangers of a few blocks who play cannot fill the whole table against a newcomer of another.
//
// For example, a table of 10 places, 6 of a block and 4 of an address, holds 3 of account a and 1 of b at 10.0.0.1,
// 2 of c at 10.0.0.2 and 4 of d at 10.0.9.1 (tests/platform/base/admission_test.cpp plays it):
// - e at 10.0.5.1 fits its address and its block, but the table is full: the block 10.0.0 holds the most (6 to 4), in
//   it 10.0.0.1 (4 to 2), and there a (3 to 1), so a's highest-ranked place gives way.
// - f at 10.0.0.2 fits its address, but its block is full: 10.0.0.1 holds more than its own address (4 to 2), and a
//   the most there, so again a's place.
// - b at 10.0.0.1 finds its address full: a holds more than b (3 to 1), and gives way.
// - a at 10.0.0.1 finds its address full and holds the most there itself: it is refused.
//
// A value; not safe across threads.
class Admission {
public:
    // The table's own name of a place: a peer, a room, an event, a job.
    using Place = uint64_t;
    // False for a place that may not give way now. Choosing with such a test walks the places of the parts it weighs.
    using MayGiveWay = std::function<bool(Place)>;
    // True for a place in play, which gives way only where that evens the shares (see above).
    using IsInPlay = std::function<bool(Place)>;

    // Refused, or let in at the cost of the places named.
    struct Verdict {
        bool Admitted = false;
        // To be ended, in this order, for the newcomer to fit; the table removes each as it ends it.
        std::vector<Place> GiveWay = {};
        // The narrowest level that was full: where the newcomer was refused, or where the first room was made.
        AdmissionLevel Full = AdmissionLevel::Table;

        explicit operator bool() const { return Admitted; }
    };

    explicit Admission(AdmissionLimits limits = {}, ProcessPlaces processPlaces = ProcessPlaces::NeverGiveWay)
        : _limits(limits), _processPlaces(processPlaces) {}

    // `size` is what the place takes of the table, in its measure; `rank` which of one holder's places gives way
    // first, the highest: for a connection that has had its match the longest, or a handshake that has waited the
    // longest, its age. A place already held is held anew.
    void Add(Place place, const Claimant& who, double size = 1, double rank = 0);
    // The same place held as somebody else: as a connection that authenticates names its account.
    void Move(Place place, const Claimant& who);
    void Resize(Place place, double size);
    // A place not held is ignored.
    void Remove(Place place);

    bool Holds(Place place) const { return _places.contains(place); }
    // Null for a place not held.
    const Claimant* HolderOf(Place place) const;
    size_t PlaceCount() const { return _places.size(); }
    // What the whole table holds, or the claimant's block, its address, or its account at that address.
    double Held(AdmissionLevel level = AdmissionLevel::Table, const Claimant& who = {}) const;
    // What an account holds wherever it is, as its limit counts it.
    double HeldByAccount(std::string_view account) const;
    const AdmissionLimits& Limits() const { return _limits; }

    // What the account at that address counts as holding beyond its places where it is the newcomer, and nowhere
    // else: not in what its address, its block or the table hold. Remembering less than nothing forgets.
    void Remember(const Claimant& who, double size);
    double Remembered(const Claimant& who) const;
    // How many parts the claimant's part at that level has: at the widest, how many blocks hold places.
    size_t PartCount(AdmissionLevel level = AdmissionLevel::Table, const Claimant& who = {}) const;

    // Whether `who` may take `size` more now, and whose places give way for it. Changes nothing.
    Verdict VerdictFor(const Claimant& who, double size = 1, const MayGiveWay& mayGiveWay = {},
                       const IsInPlay& isInPlay = {}) const;
    // Whose places give way for the table to hold `size` less where no newcomer asks: a table whose places outgrow a
    // budget of their own, or that must give up places for want of what they stand on. They come by the same rule,
    // from whoever holds the most, as for a newcomer of nowhere, and never from this process. Where less may go, all
    // that may is named, and the verdict is not admitted. Changes nothing.
    Verdict VerdictToFree(double size = 1, const MayGiveWay& mayGiveWay = {}) const;
    // Whose places give way for the whole table, each block and each address to hold no more than its limit again,
    // where the limits were set below what they hold, as for a service that sheds its load: from each that is over, the
    // widest first, by the same rule as for a newcomer there who holds nothing. Never this process's. Changes nothing.
    std::vector<Place> Overflow(const MayGiveWay& mayGiveWay = {}) const;

private:
    // The table, a block, an address or an account: what its places take, and its parts. An account holds places.
    struct Part {
        double Held = 0;
        size_t Count = 0;
        std::map<std::string, Part, std::less<>> Parts = {};
        std::set<std::pair<double, Place>> Places = {};  // All that it holds, by rank.
    };

    struct Holding {
        Claimant Who;
        double Size;
        double Rank;
    };

    class Chooser;

    // The keys of the parts under the table, from the widest.
    static std::array<std::string_view, 3> PathOf(const Claimant& who);
    void Count(const Holding& holding, Place place, double sign);

    AdmissionLimits _limits;
    ProcessPlaces _processPlaces;
    Part _table;
    std::map<Place, Holding> _places;
    std::map<std::string, std::pair<double, size_t>, std::less<>> _accounts;  // What known accounts hold anywhere.
    std::map<std::pair<std::string, std::string>, double> _remembered;        // By address and account.
};

}
