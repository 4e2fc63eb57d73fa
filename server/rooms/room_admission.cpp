#include "server/rooms/room_admission.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>
#include <utility>

#include "platform/base/address.h"
#include "server/rooms/room.h"
#include "server/rooms/room_service.h"

namespace Server {

namespace {

const RoomAdmission::CacheHoldings NoHoldings;

}

RoomAdmission::RoomAdmission(const RoomLimits& limits)
    : _limits(limits),
      _waiting({.Table = static_cast<double>(limits.MaxConnections),
                .PerBlock = static_cast<double>(limits.MaxStrangersPerBlock),
                .PerAddress = static_cast<double>(limits.MaxStrangersPerAddress),
                .PerAccount = static_cast<double>(limits.MaxConnectionsPerAccount)}),
      _connections{Engine::Admission({.Table = static_cast<double>(limits.MaxConnections),
                                      .PerBlock = static_cast<double>(limits.MaxConnectionsPerBlock),
                                      .PerAddress = static_cast<double>(limits.MaxConnectionsPerAddress),
                                      .PerAccount = static_cast<double>(limits.MaxConnectionsPerAccount)}),
                   {}},
      _roomSeats{Engine::Admission({.Table = static_cast<double>(limits.MaxRooms),
                                    .PerBlock = static_cast<double>(limits.MaxRoomsPerBlock),
                                    .PerAddress = static_cast<double>(limits.MaxRoomsPerAddress)}),
                 {}} {}

RoomAdmission::Connection& RoomAdmission::Connect(Online::PeerId id, std::string addressGroup) {
    Connection& connection =
        _connectionsById.insert_or_assign(id, Connection{id, std::move(addressGroup), {}}).first->second;
    if (!connection.Address.empty()) connection.Block = Engine::AddressBlock(connection.Address);
    connection.AtAddress = &_addressLoads[connection.Address];
    ++connection.AtAddress->Connections;
    connection.InBlock = &_blockLoads[connection.Block];
    ++connection.InBlock->Connections;
    return connection;
}

// Connections that never authenticate would otherwise keep out those that do. The oldest go first, so that one that
// authenticates late, over a slow link, stays while its block holds no more than the others; and one whose link named
// a sign-in with its handshake waits as its account's, so that at its own address it gives way only where that
// account holds the most, and connections that name none make room from each other. An account beyond its
// connections waits as one that named none. A full table of authenticated ones makes its room as the newcomer
// authenticates.
RoomAdmission::Verdict RoomAdmission::AdmitStranger(Connection& connection, const std::string& signedInAs, double now) {
    Engine::Claimant who = Engine::Claimant::At(connection.Address, signedInAs);
    Verdict verdict = _waiting.VerdictFor(who);
    if (!verdict && verdict.Full == Engine::AdmissionLevel::Account) {
        who.Account.clear();
        verdict = _waiting.VerdictFor(who);
    }
    if (!verdict) return verdict;
    for (const Place place : verdict.GiveWay) _waiting.Remove(place);
    _waiting.Add(connection.Id, who, 1, Rank(0, now));
    connection.WaitingSince = now;
    return verdict;
}

std::vector<Online::PeerId> RoomAdmission::VerdictForStrangersPastTheirTime(double now) const {
    const double deadline = now - _limits.SecondsToAuthenticate;
    std::vector<Online::PeerId> late;
    for (const auto& [id, connection] : _connectionsById) {
        if (connection.Account.empty() && connection.WaitingSince < deadline) late.push_back(id);
    }
    return late;
}

RoomAdmission::Verdict RoomAdmission::Authenticate(Connection& connection, const std::string& account, double now) {
    const Engine::Claimant who = Engine::Claimant::At(connection.Address, account);
    Recall(_connections, who, now);
    const auto isInPlay = [&](Place place) { return IsInPlay(_connectionsById.at(place), now); };
    Verdict verdict = _connections.Table.VerdictFor(who, 1, {}, isInPlay);
    if (!verdict) return verdict;
    for (const Place place : verdict.GiveWay) {
        GiveWayIn(_connections, place, now);
        _connections.Table.Remove(place);
    }
    _waiting.Remove(connection.Id);
    _connections.Table.Add(connection.Id, who, 1, RankIn(_connections, who, now));
    connection.Account = account;
    _byAccount.emplace(account, &connection);
    return verdict;
}

void RoomAdmission::Forget(Online::PeerId id) {
    const auto found = _connectionsById.find(id);
    if (found == _connectionsById.end()) return;
    Connection& connection = found->second;
    if (connection.Account.empty()) {
        for (Load* load : {connection.AtAddress, connection.InBlock}) {
            load->Work = std::max(load->Work - connection.Work, 0.0);
            load->LastWork = std::max(load->LastWork - connection.LastWork, 0.0);
        }
        _unwelcomedWork += connection.Work;
        _lastUnwelcomedWork += connection.LastWork;
    }
    _waiting.Remove(id);
    _connections.Table.Remove(id);
    const auto [first, end] = _byAccount.equal_range(connection.Account);
    for (auto each = first; each != end; ++each) {
        if (each->second != &connection) continue;
        _byAccount.erase(each);
        break;
    }
    if (--connection.AtAddress->Connections == 0) _addressLoads.erase(connection.Address);
    if (--connection.InBlock->Connections == 0) _blockLoads.erase(connection.Block);
    _connectionsById.erase(found);
}

RoomAdmission::Shedding RoomAdmission::EndSecond(double busyShare, double seconds) {
    _busyShare = busyShare;
    for (auto* loads : {&_addressLoads, &_blockLoads}) {
        for (auto& [group, load] : *loads) load.LastWork = std::exchange(load.Work, 0);
    }
    for (auto& [id, connection] : _connectionsById) connection.LastWork = std::exchange(connection.Work, 0);
    _lastUnwelcomedWork = std::exchange(_unwelcomedWork, 0);
    if (_busyShare <= _limits.MostBusyShareForNewRooms) return {};

    double total = _lastUnwelcomedWork;
    for (const auto& [group, load] : _addressLoads) total += load.LastWork;
    const double capacity = total / _busyShare;
    const double target = capacity * _limits.BusyShareAfterShedding;
    _evenShare = EvenShare(_addressLoads, target);
    _blockEvenShare = EvenShare(_blockLoads, target);
    double perAddress = std::max(_evenShare, _limits.WorkThatAnAddressKeeps * seconds);
    auto [shed, remaining] = ShedDownTo(std::max(_blockEvenShare, _limits.WorkThatABlockKeeps * seconds), perAddress);
    // Strangers at enough addresses, each within what an address keeps, would otherwise keep every newcomer out.
    const double busyFrom = capacity * _limits.MostBusyShareForNewRooms;
    if (remaining > busyFrom) {
        perAddress = std::max(_evenShare, _limits.WorkThatAnAddressAlwaysKeeps * seconds);
        std::tie(shed, remaining) =
            ShedDownTo(std::max(_blockEvenShare, _limits.WorkThatABlockAlwaysKeeps * seconds), perAddress);
    }
    _staysBusy = remaining > busyFrom;
    std::map<std::string, int, std::less<>> kept;
    for (const Online::PeerId id : shed) {
        const Connection& connection = _connectionsById.at(id);
        connection.AtAddress->LastWork -= connection.LastWork;
        connection.InBlock->LastWork -= connection.LastWork;
        kept.try_emplace(connection.Address, connection.AtAddress->Connections);
        --kept[connection.Address];
    }
    // What connections that have gone asked of an address beyond its share sheds none of those there, who did not ask
    // it; but the address connects no more than it holds, as one that was shed, so that it does not come back.
    for (const auto& [group, load] : _addressLoads) {
        if (!group.empty() && load.LastWork > perAddress) kept.try_emplace(group, load.Connections);
    }
    return {std::move(shed), {kept.begin(), kept.end()}};
}

// By the rule of Engine::Admission: a block over its share loses the connections of its address that asks the most, of
// the account there that asks the most, the one that asks the most first; then so does each address over its own.
// Only what the connections there ask counts, those waiting to authenticate among them, of no account: what those that
// have gone asked in that second, like what was refused, frees nothing, and sheds nobody who did not ask it.
std::pair<std::vector<Online::PeerId>, double> RoomAdmission::ShedDownTo(double perBlock, double perAddress) const {
    Engine::Admission work({.PerBlock = perBlock, .PerAddress = perAddress});
    std::vector<const Connection*> connections;  // By their places in `work`.
    for (const auto& [id, connection] : _connectionsById) {
        if (connection.Address.empty()) continue;
        work.Add(connections.size(), Engine::Claimant::At(connection.Address, connection.Account), connection.LastWork,
                 connection.LastWork);
        connections.push_back(&connection);
    }
    double remaining = _lastUnwelcomedWork;
    for (const auto& [group, load] : _addressLoads) remaining += load.LastWork;
    std::vector<Online::PeerId> shed;
    for (const Place place : work.Overflow()) {
        shed.push_back(connections[place]->Id);
        remaining -= connections[place]->LastWork;
    }
    return {std::move(shed), remaining};
}

bool RoomAdmission::MayOpenWhileBusy(const Connection& connection) const {
    return !_staysBusy && connection.AtAddress->LastWork <= _evenShare &&
           connection.InBlock->LastWork <= _blockEvenShare;
}

double RoomAdmission::EvenShare(const std::map<std::string, Load, std::less<>>& loads, double target) {
    std::vector<double> works;
    for (const auto& [group, load] : loads) works.push_back(load.LastWork);
    std::ranges::sort(works);
    double left = target;
    for (size_t i = 0; i < works.size(); ++i) {
        const double others = static_cast<double>(works.size() - i);
        if (works[i] * others >= left) return left / others;
        left -= works[i];
    }
    return std::numeric_limits<double>::infinity();
}

RoomAdmission::ShutOuts RoomAdmission::Refused(const Connection& connection, double now) {
    if (!connection.Account.empty() || connection.Address.empty()) return {};
    return Charge(connection.Address, now);
}

RoomAdmission::ShutOuts RoomAdmission::RefusedAPlace(const Connection& connection, const std::string& account,
                                                     double now) {
    if (!connection.Account.empty() || connection.Address.empty()) return {};
    // Only as far as its pace allows: while the door is open, an account refused again and again owes no more for it
    // than its next one, and it passes the door again within one of its intervals.
    if (!account.empty()) {
        _placeRefusalPaces
            .try_emplace(account, _limits.RefusalBurstPerAccount, 1 / _limits.RefusalsPerSecondPerAccount, now)
            .first->second.Take(now);
    }
    return Charge(connection.Address, now);
}

RoomAdmission::DoorVerdict RoomAdmission::AdmitAtTheShutDoor(const std::string& addressGroup,
                                                             const std::string& account, double work, double now) {
    _unwelcomedWork += work;
    if (!account.empty()) {
        const auto pace = _placeRefusalPaces.find(account);
        if (pace == _placeRefusalPaces.end() || pace->second.Allows(now)) return {true};
    }
    if (addressGroup.empty()) return {};
    return {false, Charge(addressGroup, now, true)};
}

// Past the block's pace, only the refused address is shut, for as long as the block owes: the players at the block's
// other addresses, who were refused nothing, connect as before.
RoomAdmission::ShutOuts RoomAdmission::Charge(const std::string& address, double now, bool isAtTheDoor) {
    double wait = 0;
    const std::string block = Engine::AddressBlock(address);
    for (const auto& [groupOrBlock, burst, perSecond] :
         {std::tuple{&address, _limits.RefusalBurstPerAddress, _limits.RefusalsPerSecondPerAddress},
          std::tuple{&block, _limits.RefusalBurstPerBlock, _limits.RefusalsPerSecondPerBlock}}) {
        Engine::Pace& pace = _refusalPaces.try_emplace(*groupOrBlock, burst, 1 / perSecond, now).first->second;
        if (!isAtTheDoor || pace.AllowedFrom() - now < burst / perSecond) pace.Count(now);
        if (!pace.Allows(now)) wait = std::max(wait, pace.AllowedFrom() - now);
    }
    if (wait > 0) return {{address, wait}};
    return {};
}

RoomAdmission::OpeningVerdict RoomAdmission::AskToOpen(const Connection& opener, double now) {
    if (std::cmp_greater_equal(RoomCountOf(opener.Account), _limits.MaxRoomsPerAccount)) {
        return {Opening::AccountHasItsRooms};
    }
    const Engine::Claimant who = Engine::Claimant::At(opener.Address, opener.Account);
    Recall(_roomSeats, who, now);
    Verdict verdict = _roomSeats.Table.VerdictFor(who);
    if (!verdict.GiveWay.empty()) {
        RankRoomsByQuiet();
        // Asked only where some room must give way.
        std::optional<std::set<Place>> inPlay;
        const auto isInPlay = [&](Place place) {
            if (!inPlay) {
                inPlay.emplace();
                for (const auto& [each, seat] : _rooms) {
                    if (IsInPlay(seat, now)) inPlay->insert(each);
                }
            }
            return inPlay->contains(place);
        };
        verdict = _roomSeats.Table.VerdictFor(who, 1, {}, isInPlay);
    }
    if (!verdict) return {Opening::NoPlace, std::move(verdict)};
    if (_busyShare > _limits.MostBusyShareForNewRooms && !MayOpenWhileBusy(opener)) return {Opening::Busy};
    const auto pace = _openingPaces.find(opener.Account);
    if (pace != _openingPaces.end() && !pace->second.Allows(now)) return {Opening::TooOften};
    return {Opening::Allowed, std::move(verdict)};
}

bool RoomAdmission::RoomGivesWay(Place room, double now) {
    if (!_roomSeats.Table.Holds(room)) return false;
    GiveWayIn(_roomSeats, room, now);
    _roomSeats.Table.Remove(room);
    return true;
}

RoomAdmission::RoomSeat& RoomAdmission::Opened(const Connection& opener, const Room& room, double now) {
    const Engine::Pace rested(_limits.RoomOpeningBurst, 1 / _limits.RoomOpeningsPerSecondPerAccount, now);
    _openingPaces.try_emplace(opener.Account, rested).first->second.Count(now);
    const Engine::Claimant who = Engine::Claimant::At(opener.Address, opener.Account);
    const Place place = ++_lastRoomPlace;
    RoomSeat& seat = _rooms[place];
    seat.Place = place;
    seat.Room = &room;
    seat.LastRaisedAt = now;
    seat.Rank = RoomRank(seat, who);
    _roomSeats.Table.Add(place, who, 1, seat.Rank);
    return seat;
}

void RoomAdmission::Closed(Place room) {
    _roomSeats.Table.Remove(room);
    for (auto holding = _cachesHolding.begin(); holding != _cachesHolding.end();) {
        holding->second.erase(room);
        if (!holding->second.empty()) {
            ++holding;
            continue;
        }
        const auto [first, end] = _byAccount.equal_range(holding->first);
        for (auto each = first; each != end; ++each) _connectionsById.at(each->second->Id).CachesHolding = nullptr;
        holding = _cachesHolding.erase(holding);
    }
    _rooms.erase(room);
}

void RoomAdmission::Caches(RoomSeat& seat, const Room& room, Connection& sender) {
    if (!sender.CachesHolding) sender.CachesHolding = &_cachesHolding[sender.Account];
    // As the account caches in one more room, those that no longer hold any of its events leave its holdings, so that
    // a stranger who passes through rooms does not make each of his events walk them all.
    if (CacheHoldings& rooms = *sender.CachesHolding; rooms.try_emplace(seat.Place, &seat).second) {
        std::erase_if(rooms, [&](const auto& held) {
            return held.second != &seat && held.second->Room->CachedBy(sender.Account).Held.Bytes == 0;
        });
    }
    // What accounts that hold nothing left behind goes now and then, since strangers can pass through without end.
    if (seat.CacheHolders.size() > 2 * (room.Cache().Entries().size() + room.MemberCount()) + 64) {
        std::erase_if(seat.CacheHolders, [&](const auto& holder) {
            const Room::CacheShare share = room.CachedBy(holder.first);
            return !share.IsMember && share.Held.Events == 0;
        });
        seat.LastCacheHolder.reset();
    }
    // A connection's account and address never change, so its account's holder stays as it wrote it until another
    // connection writes it or it goes. An event is cached many times a second, and nearly always from where it was
    // cached last, which a comparison finds for less than writing it again.
    if (seat.LastCacheHolder == sender.Id) return;
    Engine::Claimant& holder = seat.CacheHolders.try_emplace(sender.Account).first->second;
    const auto keep = [](std::string& kept, std::string_view value) {
        if (kept != value) kept.assign(value);
    };
    keep(holder.Block, sender.Block);
    keep(holder.Address, sender.Address);
    keep(holder.Account, sender.Account);
    seat.LastCacheHolder = sender.Id;
}

RoomAdmission::CacheVerdict RoomAdmission::CacheVerdictFor(const RoomSeat& seat, const Room& room,
                                                           const Connection& sender, size_t added) const {
    const EventCache& cache = room.Cache();
    const bool isCountFull = cache.Entries().size() >= _limits.MaxCachedEvents;
    if (!isCountFull && cache.SizeInBytes() + added <= _limits.MaxCachedBytes) return {.Fits = true};
    const auto limit = static_cast<double>(isCountFull ? _limits.MaxCachedEvents : _limits.MaxCachedBytes);
    const auto shares = room.CacheShares();
    const size_t members = room.MemberCount();
    size_t holders = members;
    for (const auto& [account, share] : shares) holders += !share.IsMember && share.Held.Events > 0;
    const double memberShare = limit / static_cast<double>(std::max<size_t>(members, 1));
    const double departedShare = limit / static_cast<double>(std::max<size_t>(holders, 1));
    std::vector<std::pair<double, double>> beyond(shares.size());  // Beyond its share, and in all.
    double total = 0;
    for (size_t place = 0; place < shares.size(); ++place) {
        const auto& [account, share] = shares[place];
        const bool isSender = account == sender.Account;
        const auto held =
            static_cast<double>(isCountFull ? share.Held.Events + isSender : share.Held.Bytes + (isSender ? added : 0));
        // Whole bytes or events, so that the table below tells one place from none.
        beyond[place] = {std::max(std::ceil(held - (share.IsMember ? memberShare : departedShare)), 0.0), held};
        total += beyond[place].first;
    }
    // Weighed only when the cache is full, from what each holds beyond its share now. One account at a time: the
    // table is full however little its places hold beyond their shares.
    Engine::Admission table({.Table = total - 0.5}, Engine::ProcessPlaces::LikeAnyOther);
    for (size_t place = 0; place < shares.size(); ++place) {
        const std::string& account = shares[place].first;
        if (beyond[place].second == 0) continue;
        const auto holder = seat.CacheHolders.find(account);
        table.Add(place, holder != seat.CacheHolders.end() ? holder->second : Engine::Claimant{{}, {}, account},
                  beyond[place].first, beyond[place].second);
    }
    const Verdict verdict = table.VerdictFor(seat.CacheHolders.at(sender.Account), 0);
    if (!verdict || verdict.GiveWay.empty()) return {};
    return {.GivesWay = shares[verdict.GiveWay.front()].first};
}

void RoomAdmission::EvictedFromCache(RoomSeat& seat, const std::string& account) {
    seat.CacheHolders.erase(account);
    seat.LastCacheHolder.reset();
    if (const auto holding = _cachesHolding.find(account); holding != _cachesHolding.end()) {
        holding->second.erase(seat.Place);
    }
}

RoomAdmission::AccountCacheVerdict RoomAdmission::AccountCacheVerdictFor(const Connection& sender, size_t added) const {
    const CacheHoldings* holdings = sender.CachesHolding;
    if (!holdings) {
        const auto found = _cachesHolding.find(sender.Account);
        holdings = found == _cachesHolding.end() ? &NoHoldings : &found->second;
    }
    const auto heldIn = [&](const RoomSeat& seat) { return seat.Room->CachedBy(sender.Account).Held.Bytes; };
    // Its own room counts, also before the account has cached there.
    size_t held = holdings->contains(sender.Seat->Place) ? 0 : heldIn(*sender.Seat);
    for (const auto& [place, seat] : *holdings) held += heldIn(*seat);
    const auto fits = [&] { return held + added <= _limits.MaxCachedBytesPerAccount; };
    AccountCacheVerdict verdict;
    for (auto left = holdings->begin(); left != holdings->end() && !fits(); ++left) {
        const Room& room = *left->second->Room;
        const size_t bytes = room.CachedBy(sender.Account).Held.Bytes;
        if (bytes == 0 || room.HasMember(sender.Account)) continue;
        held -= bytes;
        verdict.LetGo.push_back(left->first);
    }
    verdict.Fits = fits();
    return verdict;
}

size_t RoomAdmission::MostWaitingFor(const RoomSeat& seat, double timeoutSeconds) const {
    const auto members = static_cast<double>(std::max<size_t>(seat.Members.size(), 1));
    const double relayed = (_limits.RelayBurstPerRoom + _limits.RelayBytesPerSecondPerRoom * timeoutSeconds) / members;
    return static_cast<size_t>(relayed + _limits.CacheBurst + _limits.CacheBytesPerSecond * timeoutSeconds);
}

// What waits for a receiver would reach it later still, and hold the link's memory meanwhile. A sender is judged by
// what it sends, and a receiver by what it takes, whatever the others do.
std::vector<Online::PeerId> RoomAdmission::VerdictForReceiversBehind(const MeasureWaiting& measure,
                                                                     double timeoutSeconds) const {
    const auto isLate = [&](const Waiting& waiting) {
        return waiting.Seconds - waiting.SecondsTheServiceWasBehind >= timeoutSeconds;
    };
    std::vector<Online::PeerId> behind;
    for (const auto& [place, seat] : _rooms) {
        const size_t most = MostWaitingFor(seat, timeoutSeconds);
        for (const Connection* member : seat.Members) {
            const Waiting waiting = measure(member->Id);
            if (isLate(waiting) || waiting.Bytes > most) behind.push_back(member->Id);
        }
    }
    // Outside rooms, a connection is sent the answers to what it asks, as often as its allowance lets it ask, and the
    // lists of rooms: what it leaves waiting for the link's time-out is its own as much as a member's is.
    for (const auto& [id, connection] : _connectionsById) {
        if (!connection.Seat && isLate(measure(id))) behind.push_back(id);
    }
    return behind;
}

std::vector<Online::PeerId> RoomAdmission::VerdictForTheLinksBound(const MeasureWaiting& measure) const {
    Engine::Admission waiting({.Table = static_cast<double>(_limits.MaxBytesWaitingInTheLink)});
    for (const auto& [id, connection] : _connectionsById) {
        if (const Waiting each = measure(id); each.Bytes > 0) {
            waiting.Add(id, Engine::Claimant::At(connection.Address, connection.Account),
                        static_cast<double>(each.Bytes), each.Seconds);
        }
    }
    if (waiting.Held() <= waiting.Limits().Table) return {};
    return waiting.VerdictToFree(waiting.Held() - waiting.Limits().Table).GiveWay;
}

void RoomAdmission::Entered(Connection& connection, RoomSeat& seat) {
    connection.Seat = &seat;
    seat.Members.push_back(&connection);
}

void RoomAdmission::Left(Connection& connection) {
    std::erase(std::exchange(connection.Seat, nullptr)->Members, &connection);
}

// What it earned stays with it as it leaves: the game leaves its room at a match's result, and its player goes on to
// his next match from the menu.
void RoomAdmission::Raised(Connection& member, double now) {
    member.Seat->LastRaisedAt = now;
    if (std::isnan(member.LobbyUntil)) {
        auto& first = _connections.Standings.try_emplace({member.Address, member.Account}).first->second.FirstRaisedAt;
        if (std::isnan(first)) first = now;
        member.LobbyUntil = first + _limits.SecondsAFirstLobbyIsInPlay;
    }
    const double earned = std::max(member.PlaysUntil, now) + 1 / _limits.EventsPerSecondInPlay;
    member.PlaysUntil = std::min(earned, now + _limits.SecondsAMatchIsInPlay);
}

bool RoomAdmission::IsInPlay(const RoomSeat& seat, double now) {
    return std::ranges::any_of(seat.Members, [&](const Connection* each) { return IsInPlay(*each, now); });
}

size_t RoomAdmission::RoomCountOf(const std::string& account) const {
    std::vector<const RoomSeat*> rooms;
    const auto [first, end] = _byAccount.equal_range(account);
    for (auto each = first; each != end; ++each) {
        const RoomSeat* room = each->second->Seat;
        if (room && std::ranges::find(rooms, room) == rooms.end()) rooms.push_back(room);
    }
    return rooms.size();
}

void RoomAdmission::ForgetPaces(double now) {
    std::erase_if(_openingPaces, [&](const auto& entry) { return entry.second.IsRested(now); });
    std::erase_if(_refusalPaces, [&](const auto& entry) { return entry.second.IsRested(now); });
    std::erase_if(_placeRefusalPaces, [&](const auto& entry) { return entry.second.IsRested(now); });
}

void RoomAdmission::Recall(Seats& seats, const Engine::Claimant& who, double now) {
    const auto standing = seats.Standings.find({who.Address, who.Account});
    if (standing == seats.Standings.end()) return;
    if (standing->second.RememberedUntil == 0 || standing->second.RememberedUntil >= now) return;
    seats.Table.Remember(who, -seats.Table.Remembered(who));
    standing->second.RememberedUntil = 0;
}

// A newcomer makes room from those of its address (or block) whose places there gave way the most often, then from
// those that have held places there the longest, and of one account's places its newest connection, or room, goes.
// The stranger holds his places before the players who share his address come, so his go first, and players who come
// after each other do not take each other's; an account of his that comes back later comes back first in line. A
// place in play passes its turn to a newcomer that would hold as much with it (see RoomLimits::EventsPerSecondInPlay),
// so that the fresh accounts that he brings after the players take his own places, never those of players in a match.
double RoomAdmission::RankIn(Seats& seats, const Engine::Claimant& who, double now) {
    auto [standing, isNew] = seats.Standings.try_emplace({who.Address, who.Account});
    if (isNew) standing->second.Since = now;
    return Rank(standing->second.GaveWay, standing->second.Since);
}

void RoomAdmission::GiveWayIn(Seats& seats, Place place, double now) {
    const Engine::Claimant* who = seats.Table.HolderOf(place);
    if (!who || who->Account.empty()) return;
    Recall(seats, *who, now);
    auto [standing, isNew] = seats.Standings.try_emplace({who->Address, who->Account});
    if (isNew) standing->second.Since = now;
    ++standing->second.GaveWay;
    if (standing->second.RememberedUntil < now) seats.Table.Remember(*who, 1);
    standing->second.RememberedUntil = now + _limits.SecondsAPlaceThatGaveWayCounts;
}

void RoomAdmission::ForgetStandings(double now) {
    ForgetStandings(_connections, now);
    ForgetStandings(_roomSeats, now);
}

void RoomAdmission::ForgetStandings(Seats& seats, double now) {
    for (auto each = seats.Standings.begin(); each != seats.Standings.end();) {
        auto& [key, standing] = *each;
        const Engine::Claimant who = Engine::Claimant::At(key.first, key.second);
        if (standing.RememberedUntil > 0 && standing.RememberedUntil < now) {
            seats.Table.Remember(who, -seats.Table.Remembered(who));
            standing.RememberedUntil = 0;
        }
        if (seats.Table.Held(Engine::AdmissionLevel::Account, who) > 0 || standing.RememberedUntil > 0) {
            standing.KeptUntil = now + _limits.SecondsAStandingIsKept;
        }
        each = standing.KeptUntil < now ? seats.Standings.erase(each) : std::next(each);
    }
}

void RoomAdmission::RankRoomsByQuiet() {
    for (auto& [place, seat] : _rooms) {
        const Engine::Claimant* opener = _roomSeats.Table.HolderOf(place);
        if (!opener) continue;
        const double rank = RoomRank(seat, *opener);
        if (rank == seat.Rank) continue;
        seat.Rank = rank;
        _roomSeats.Table.Add(place, Engine::Claimant(*opener), 1, rank);
    }
}

double RoomAdmission::RoomRank(const RoomSeat& seat, const Engine::Claimant& opener) const {
    const auto standing = _roomSeats.Standings.find({opener.Address, opener.Account});
    const int gaveWay = standing == _roomSeats.Standings.end() ? 0 : standing->second.GaveWay;
    return Rank(gaveWay, seat.LastRaisedAt);
}

}
