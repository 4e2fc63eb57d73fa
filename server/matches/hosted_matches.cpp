#include "server/matches/hosted_matches.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>

#include "platform/base/digest.h"

namespace Server {

namespace {

constexpr std::size_t KeyBytes = 16;

}

const HostedMatch::Member* HostedMatch::FindMember(std::string_view player) const {
    const auto found = std::ranges::find(Members, player, &Member::Player);
    return found == Members.end() ? nullptr : &*found;
}

std::int64_t HostedMatch::Member::MillisecondsIn(std::int64_t until) const {
    std::int64_t total = 0;
    for (const Stay& stay : Stays)
        total += std::max<std::int64_t>(std::min(stay.Until.value_or(until), until) - stay.From, 0);
    return total;
}

bool HostedMatch::HasOthersPresent(std::string_view player) const {
    return std::ranges::any_of(Members,
                               [&](const Member& member) { return member.IsPresent && member.Player != player; });
}

struct MatchRecord::State {
    State(Clock now, MatchRecordLimits limits) : Now(std::move(now)), Limits(limits) {}

    HostedMatch* Find(MatchId match) {
        const auto found = Matches.find(match);
        return found == Matches.end() ? nullptr : &found->second;
    }

    void Forget(MatchId match) {
        const auto found = Matches.find(match);
        if (found == Matches.end()) return;
        const auto [first, last] = ByRoom.equal_range(found->second.Room);
        for (auto each = first; each != last; ++each) {
            if (each->second == match) {
                ByRoom.erase(each);
                break;
            }
        }
        Matches.erase(found);
    }

    static void EndStay(HostedMatch::Member& member, std::int64_t now) {
        if (member.IsPresent && !member.Stays.empty() && !member.Stays.back().Until) member.Stays.back().Until = now;
        member.IsPresent = false;
    }

    void ForgetOld(std::int64_t now) {
        while (!Ended.empty() && (Ended.size() > Limits.MostEndedMatches ||
                                  Matches.at(Ended.front()).EndedAt.value() + Limits.MillisecondsKeptAfterEnd < now)) {
            Forget(Ended.front());
            Ended.pop_front();
        }
    }

    const Clock Now;
    const MatchRecordLimits Limits;
    mutable std::mutex Lock;
    MatchId LastMatch = 0;
    std::map<MatchId, HostedMatch> Matches;
    std::multimap<std::string, MatchId, std::less<>> ByRoom;
    std::deque<MatchId> Ended;  // In the order that they ended.
};

MatchRecord::MatchRecord()
    : MatchRecord([] {
          using namespace std::chrono;
          return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
      }) {}

MatchRecord::MatchRecord(Clock unixMilliseconds, MatchRecordLimits limits)
    : _state(std::make_shared<State>(std::move(unixMilliseconds), limits)) {}

MatchRecord::MatchId MatchRecord::Open(const std::string& room, const std::string& mode) {
    const std::int64_t now = _state->Now();
    HostedMatch match{Engine::ToHex(Engine::RandomBytes(KeyBytes)), room, mode, now, std::nullopt, {}};
    const std::scoped_lock lock(_state->Lock);
    _state->ForgetOld(now);
    const MatchId id = ++_state->LastMatch;
    _state->Matches.emplace(id, std::move(match));
    _state->ByRoom.emplace(room, id);
    return id;
}

void MatchRecord::Enter(MatchId match, const std::string& player) {
    const std::int64_t now = _state->Now();
    const std::scoped_lock lock(_state->Lock);
    HostedMatch* hosted = _state->Find(match);
    if (!hosted) return;
    for (HostedMatch::Member& member : hosted->Members) {
        if (member.Player == player) {
            if (!member.IsPresent && member.Stays.size() < _state->Limits.MostStaysPerMember)
                member.Stays.push_back({now, std::nullopt});
            member.IsPresent = true;
            return;
        }
    }
    if (hosted->Members.size() < _state->Limits.MostMembersPerMatch)
        hosted->Members.push_back({player, now, true, {{now, std::nullopt}}});
}

void MatchRecord::Leave(MatchId match, const std::string& player) {
    const std::int64_t now = _state->Now();
    const std::scoped_lock lock(_state->Lock);
    HostedMatch* hosted = _state->Find(match);
    if (!hosted) return;
    for (HostedMatch::Member& member : hosted->Members) {
        if (member.Player == player) _state->EndStay(member, now);
    }
}

void MatchRecord::Close(MatchId match) {
    const std::int64_t now = _state->Now();
    const std::scoped_lock lock(_state->Lock);
    HostedMatch* hosted = _state->Find(match);
    if (!hosted || hosted->EndedAt) return;
    hosted->EndedAt = now;
    for (HostedMatch::Member& member : hosted->Members) _state->EndStay(member, now);
    _state->Ended.push_back(match);
    _state->ForgetOld(now);
}

std::optional<HostedMatch> MatchRecord::Find(std::string_view room, std::string_view player) const {
    const std::scoped_lock lock(_state->Lock);
    const auto [first, last] = _state->ByRoom.equal_range(room);
    std::optional<MatchId> latest;
    for (auto each = first; each != last; ++each) {
        if (_state->Matches.at(each->second).FindMember(player)) latest = std::max(latest.value_or(0), each->second);
    }
    if (!latest) return std::nullopt;
    return _state->Matches.at(*latest);
}

std::size_t MatchRecord::Count() const {
    const std::scoped_lock lock(_state->Lock);
    return _state->Matches.size();
}

}  // namespace Server
