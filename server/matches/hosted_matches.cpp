#include "server/matches/hosted_matches.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <set>

#include "platform/base/digest.h"
#include "platform/base/errors.h"
#include "platform/base/format.h"
#include "platform/base/json/value.h"
#include "platform/base/log.h"

namespace Server {

namespace {

constexpr std::size_t KeyBytes = 16;

// The latest moment that the match tells of.
std::int64_t LastMoment(const HostedMatch& match) {
    std::int64_t last = match.StartedAt;
    for (const HostedMatch::Member& member : match.Members) {
        for (const HostedMatch::Member::Stay& stay : member.Stays)
            last = std::max({last, stay.From, stay.Until.value_or(last)});
    }
    return last;
}

}  // namespace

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

Json::Value HostedMatch::Member::Stay::ToJson() const {
    return Until ? Json::Value::Array({From, *Until}) : Json::Value::Array({From});
}

void HostedMatch::Member::Stay::FromJson(const Json::Value& value) {
    const std::vector<Json::Value>& times = value.Items();
    From = times.at(0).AsInt64();
    Until = times.size() > 1 ? std::optional(times[1].AsInt64()) : std::nullopt;
}

bool HostedMatch::HasOthersPresent(std::string_view player) const {
    return std::ranges::any_of(Members,
                               [&](const Member& member) { return member.IsPresent && member.Player != player; });
}

struct MatchRecord::State {
    struct Kept {
        // Shared with whoever reads it, the one who writes the changes down or the backend; changed only when it is
        // not, and else copied first.
        std::shared_ptr<HostedMatch> Match;
        std::size_t Holders = 0;  // The players who keep it among their latest closed matches.
    };

    State(Clock now, MatchRecordLimits limits) : Now(std::move(now)), Limits(limits) {}

    const HostedMatch* Find(MatchId match) const {
        const auto found = Matches.find(match);
        return found == Matches.end() ? nullptr : found->second.Match.get();
    }

    // The match, to be changed now.
    HostedMatch& Change(MatchId match) {
        std::shared_ptr<HostedMatch>& held = Matches.at(match).Match;
        if (held.use_count() > 1) held = std::make_shared<HostedMatch>(*held);
        Changed(match);
        return *held;
    }

    // On the server's running time, which stands still while the server is stopped.
    std::int64_t Running(std::int64_t now) const { return now - Stopped; }
    static std::int64_t RunningEnd(const HostedMatch& match) { return *match.EndedAt - match.StoppedBeforeEnd; }

    // Every match that is kept and not among the closed ones is still being played.
    bool HasOpen() const { return Matches.size() > Ended.size(); }

    void Changed(MatchId match) {
        if (!IsJournaled) return;
        Journal.Kept.insert(match);
        Wake.notify_one();
    }

    void Forget(MatchId match) {
        const auto found = Matches.find(match);
        if (found == Matches.end()) return;
        const HostedMatch& hosted = *found->second.Match;
        const auto [first, last] = ByRoom.equal_range(hosted.Room);
        for (auto each = first; each != last; ++each) {
            if (each->second == match) {
                ByRoom.erase(each);
                break;
            }
        }
        if (hosted.EndedAt) {
            Ended.erase({RunningEnd(hosted), match});
            EndedEntries -= Entries(hosted);
            for (const HostedMatch::Member& member : hosted.Members) {
                const auto held = Held.find(member.Player);
                if (held == Held.end()) continue;
                const auto place = std::ranges::find(held->second, match);
                if (place == held->second.end()) continue;
                BySize.erase({held->second.size(), held->first});
                held->second.erase(place);
                Resized(held);
            }
        }
        Matches.erase(found);
        if (IsJournaled) {
            Journal.Kept.erase(match);
            Journal.Forgotten.push_back(match);
            Wake.notify_one();
        }
    }

    // After a player's list of closed matches changed in size.
    void Resized(std::map<std::string, std::deque<MatchId>, std::less<>>::iterator held) {
        if (held->second.empty()) {
            Held.erase(held);
        } else {
            BySize.insert({held->second.size(), held->first});
        }
    }

    // The player lets go of the oldest closed match that he keeps, which is forgotten once nobody keeps it.
    void LetGoOldest(std::map<std::string, std::deque<MatchId>, std::less<>>::iterator held) {
        const MatchId oldest = held->second.front();
        BySize.erase({held->second.size(), held->first});
        held->second.pop_front();
        Resized(held);
        Kept& kept = Matches.at(oldest);
        if (--kept.Holders == 0) Forget(oldest);
    }

    static std::size_t Entries(const HostedMatch& match) {
        std::size_t entries = 0;
        for (const HostedMatch::Member& member : match.Members) entries += 1 + member.Stays.size();
        return entries;
    }

    static void EndStay(HostedMatch::Member& member, std::int64_t now) {
        if (member.IsPresent && !member.Stays.empty() && !member.Stays.back().Until) member.Stays.back().Until = now;
        member.IsPresent = false;
    }

    // Its players keep it among their latest closed matches, and it pushes out only what each of them kept before.
    void KeepEnded(MatchId match) {
        Kept& kept = Matches.at(match);
        Ended.insert({RunningEnd(*kept.Match), match});
        EndedEntries += Entries(*kept.Match);
        std::vector<std::string> players;
        for (const HostedMatch::Member& member : kept.Match->Members) players.push_back(member.Player);
        if (players.empty()) return Forget(match);  // Nobody can report on it.
        kept.Holders = players.size();
        for (const std::string& player : players) {
            auto held = Held.try_emplace(player).first;
            BySize.erase({held->second.size(), held->first});
            held->second.push_back(match);
            Resized(held);
            if (held->second.size() > std::max<std::size_t>(Limits.MostEndedMatchesPerPlayer, 1)) LetGoOldest(held);
        }
    }

    void ForgetOld(std::int64_t now) {
        const auto forgetFirst = [&] {
            const auto first = *Ended.begin();
            Forget(first.second);
            Ended.erase(first);
        };
        while (!Ended.empty() && Ended.begin()->first + Limits.MillisecondsKeptAfterEnd < Running(now)) forgetFirst();
        while (!Ended.empty() && (Ended.size() > Limits.MostEndedMatches || EndedEntries > Limits.MostEndedEntries)) {
            if (BySize.empty()) {
                forgetFirst();
            } else {
                LetGoOldest(Held.find(BySize.rbegin()->second));
            }
        }
    }

    struct Pending {
        std::set<MatchId> Kept;
        std::vector<MatchId> Forgotten;
    };

    const Clock Now;
    const MatchRecordLimits Limits;
    mutable std::mutex Lock;
    mutable std::condition_variable_any Wake;  // For the one that takes the changes.
    MatchId LastMatch = 0;
    std::map<MatchId, Kept> Matches;
    std::multimap<std::string, MatchId, std::less<>> ByRoom;
    std::set<std::pair<std::int64_t, MatchId>> Ended;  // In the order that they ended, on the running time.
    std::size_t EndedEntries = 0;                      // The players and stays that they hold.
    // Each player's closed matches, oldest first, and the players by how many they keep.
    std::map<std::string, std::deque<MatchId>, std::less<>> Held;
    std::set<std::pair<std::size_t, std::string>> BySize;
    bool IsJournaled = false;
    Pending Journal;
    std::int64_t Stopped = 0;  // How long the server has been stopped, in all, as far as the record knows.
    std::int64_t SeenAt = 0;   // The latest moment that the room service told of.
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
    _state->SeenAt = now;
    _state->ForgetOld(now);
    const MatchId id = ++_state->LastMatch;
    _state->Matches.emplace(id, State::Kept{std::make_shared<HostedMatch>(std::move(match))});
    _state->ByRoom.emplace(room, id);
    _state->Changed(id);
    return id;
}

void MatchRecord::Enter(MatchId match, const std::string& player) {
    const std::int64_t now = _state->Now();
    const std::scoped_lock lock(_state->Lock);
    _state->SeenAt = now;
    const HostedMatch* hosted = _state->Find(match);
    if (!hosted || hosted->EndedAt) return;
    const auto& members = hosted->Members;
    if (const auto known = std::ranges::find(members, player, &HostedMatch::Member::Player); known != members.end()) {
        if (known->IsPresent) return;
        const bool counts = known->Stays.size() < _state->Limits.MostStaysPerMember;
        // Before the change, which may leave `hosted` to whoever still holds it.
        const auto place = static_cast<std::size_t>(known - members.begin());
        HostedMatch::Member& member = _state->Change(match).Members[place];
        if (counts) member.Stays.push_back({now, std::nullopt});
        member.IsPresent = true;
        return;
    }
    std::optional<std::size_t> replaced;
    if (members.size() >= _state->Limits.MostMembersPerMatch) {
        const auto briefest = std::ranges::min_element(members, {}, [&](const HostedMatch::Member& member) {
            return member.IsPresent ? std::numeric_limits<std::int64_t>::max() : member.MillisecondsIn(now);
        });
        if (briefest == members.end() || briefest->IsPresent) return;
        replaced = static_cast<std::size_t>(briefest - members.begin());
    }
    HostedMatch& changed = _state->Change(match);
    if (replaced) changed.Members.erase(changed.Members.begin() + static_cast<std::ptrdiff_t>(*replaced));
    changed.Members.push_back({player, now, true, {{now, std::nullopt}}});
}

void MatchRecord::Leave(MatchId match, const std::string& player) {
    const std::int64_t now = _state->Now();
    const std::scoped_lock lock(_state->Lock);
    _state->SeenAt = now;
    const HostedMatch* hosted = _state->Find(match);
    if (!hosted) return;
    const auto& members = hosted->Members;
    const auto present = std::ranges::find_if(
        members, [&](const HostedMatch::Member& member) { return member.Player == player && member.IsPresent; });
    if (present == members.end()) return;
    const auto place = static_cast<std::size_t>(present - members.begin());
    _state->EndStay(_state->Change(match).Members[place], now);
}

void MatchRecord::Close(MatchId match) {
    const std::int64_t now = _state->Now();
    const std::scoped_lock lock(_state->Lock);
    _state->SeenAt = now;
    const HostedMatch* found = _state->Find(match);
    if (!found || found->EndedAt) return;
    HostedMatch& hosted = _state->Change(match);
    hosted.EndedAt = now;
    hosted.StoppedBeforeEnd = _state->Stopped;
    for (HostedMatch::Member& member : hosted.Members) _state->EndStay(member, now);
    _state->KeepEnded(match);
    _state->ForgetOld(now);
}

std::optional<HostedMatch> MatchRecord::Find(std::string_view room, std::string_view player) const {
    std::shared_ptr<const HostedMatch> latest;
    {
        const std::scoped_lock lock(_state->Lock);
        const auto [first, last] = _state->ByRoom.equal_range(room);
        std::optional<MatchId> id;
        for (auto each = first; each != last; ++each) {
            if (_state->Matches.at(each->second).Match->FindMember(player)) id = std::max(id.value_or(0), each->second);
        }
        if (!id) return std::nullopt;
        latest = _state->Matches.at(*id).Match;
    }
    return *latest;  // Copied outside the lock: the room service changes a copy meanwhile.
}

std::size_t MatchRecord::Count() const {
    const std::scoped_lock lock(_state->Lock);
    return _state->Matches.size();
}

void MatchRecord::Restore(std::vector<std::pair<MatchId, HostedMatch>> kept, std::optional<Seen> seen) {
    const std::int64_t now = _state->Now();
    const std::scoped_lock lock(_state->Lock);
    State& state = *_state;
    if (state.LastMatch != 0 || state.IsJournaled)
        throw Engine::InvalidOperationError("A match record takes back what it kept before it hosts any match");
    state.IsJournaled = true;
    state.SeenAt = now;
    // What was written down may be damaged, or come from a clock that has since gone back, as a virtual one does at
    // each start. A moment after now, or not after the clock's start, tells nothing of when the server stopped, and
    // taking it as now would pay a cut match for the whole stop: the stop then began at the latest moment that the
    // matches tell of. A stop is none or more, and no longer than the clock's whole count.
    Seen last = seen.value_or(Seen{now, 0});
    std::size_t mended = 0;
    const auto mend = [&](std::int64_t& value, std::int64_t least, std::int64_t most) {
        const std::int64_t within = std::clamp(value, least, std::max(least, most));
        mended += within != value;
        value = within;
    };
    if (last.At <= 0 || last.At > now) {
        last.At = kept.empty() ? now : 0;
        for (const auto& [id, match] : kept)
            last.At = std::max({last.At, std::min(LastMoment(match), now), std::min(match.EndedAt.value_or(0), now)});
        ++mended;
    }
    mend(last.Stopped, 0, now);
    state.Stopped = last.Stopped + (now - last.At);
    std::ranges::sort(kept, {}, [](const auto& each) { return each.first; });
    std::vector<std::pair<std::int64_t, MatchId>> ended;
    for (auto& [id, match] : kept) {
        if (!state.Matches.emplace(id, State::Kept{std::make_shared<HostedMatch>(std::move(match))}).second) continue;
        HostedMatch& restored = *state.Matches.at(id).Match;
        state.LastMatch = std::max(state.LastMatch, id);
        state.ByRoom.emplace(restored.Room, id);
        const std::size_t before = mended;
        const bool cut = !restored.EndedAt;
        if (cut) {
            // Its room went with the server, and nobody was in it after the server last saw it; what was written down
            // of it was so at some moment after its last entry or leave, and before now.
            restored.EndedAt = std::max(last.At, LastMoment(restored));
            restored.StoppedBeforeEnd = last.Stopped;
            for (HostedMatch::Member& member : restored.Members) state.EndStay(member, *restored.EndedAt);
        }
        // No match ended after now, and none lasts past its end: a match that did would be paid for time that nobody
        // played.
        mend(*restored.EndedAt, std::numeric_limits<std::int64_t>::min(), now);
        mend(restored.StartedAt, std::numeric_limits<std::int64_t>::min(), *restored.EndedAt);
        mend(restored.StoppedBeforeEnd, 0, last.Stopped);
        for (HostedMatch::Member& member : restored.Members) {
            for (HostedMatch::Member::Stay& stay : member.Stays) {
                mend(stay.From, std::numeric_limits<std::int64_t>::min(), *restored.EndedAt);
                if (stay.Until) mend(*stay.Until, stay.From, *restored.EndedAt);
            }
        }
        if (cut || mended != before) state.Changed(id);
        ended.emplace_back(State::RunningEnd(restored), id);
    }
    if (mended > 0) {
        Engine::Log::Warning(Engine::Format(
            "Set {0} moments of the hosted matches kept before within what the clock allows, now {1}", mended, now));
    }
    std::ranges::sort(ended);
    for (const auto& [at, id] : ended) state.KeepEnded(id);
    state.ForgetOld(now);
}

bool MatchRecord::AwaitChanges(std::stop_token stop, std::chrono::milliseconds most) const {
    std::unique_lock lock(_state->Lock);
    const bool changed = _state->Wake.wait_for(
        lock, stop, most, [&] { return !_state->Journal.Kept.empty() || !_state->Journal.Forgotten.empty(); });
    return !stop.stop_requested() && (changed || _state->HasOpen());
}

void MatchRecord::See() {
    const std::int64_t now = _state->Now();
    const std::scoped_lock lock(_state->Lock);
    _state->SeenAt = now;
    // A closed match whose time is over is a change to write down, with nothing else happening in the rooms.
    _state->ForgetOld(now);
}

MatchRecord::Changes MatchRecord::TakeChanges() {
    const std::scoped_lock lock(_state->Lock);
    State& state = *_state;
    state.ForgetOld(state.SeenAt);
    Changes changes{{state.Journal.Kept.begin(), state.Journal.Kept.end()},
                    std::move(state.Journal.Forgotten),
                    {state.SeenAt, state.Stopped}};
    state.Journal = {};
    return changes;
}

std::shared_ptr<const HostedMatch> MatchRecord::Share(MatchId match) const {
    const std::scoped_lock lock(_state->Lock);
    const auto found = _state->Matches.find(match);
    if (found == _state->Matches.end()) return nullptr;
    return found->second.Match;
}

void MatchRecord::ReturnChanges(const Changes& changes) {
    const std::scoped_lock lock(_state->Lock);
    if (!_state->IsJournaled) return;
    for (const MatchId id : changes.Kept) {
        if (_state->Matches.contains(id)) _state->Journal.Kept.insert(id);
    }
    for (const MatchId id : changes.Forgotten) {
        if (!_state->Matches.contains(id)) _state->Journal.Forgotten.push_back(id);
    }
}

}  // namespace Server
