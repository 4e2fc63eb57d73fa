#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/base/json/records.h"
#include "server/backend/belongings.h"
#include "server/backend/functions/functions.h"
#include "server/rules/result_hash.h"

namespace Server::Functions {
namespace {

constexpr const char* DailyRecord = "DRewards";
constexpr const char* LevelRecord = "Level";
constexpr const char* LastGameRecord = "LastGame";
constexpr const char* PaidPlayRecord = "PaidPlay";
constexpr std::int64_t MillisecondsPerSecond = 1000;
constexpr std::int64_t MillisecondsPerMinute = 60'000;
constexpr double KillDeathScale = 10'000;

struct DailyClaim {
    std::int64_t UpdateTime = 0;
    std::int32_t DayIdx = -1;
    void JsonFields(auto& field) {
        field("UpdateTime", UpdateTime);
        field("DayIdx", DayIdx);
    }
};

DailyClaim LastDailyClaim(const Call& call) {
    return Json::FromValue<DailyClaim>(ReadRecord(call, call.Caller, RecordArea::Internal, DailyRecord));
}

struct MatchResult {
    std::string ModeKey;
    std::int32_t TeamIdx, TeamPoints, TeamPlace;
    std::int32_t Kills, Deaths, Assists, ObjScore;

    bool Won() const { return TeamPlace == 1; }
    std::string Proof() const {
        return Rules::ResultProof({ModeKey, TeamIdx, TeamPoints, TeamPlace, Kills, Deaths, Assists, ObjScore});
    }
};

MatchResult ReadMatchResult(const Json::Value& stats) {
    const Json::Value& team = stats.At("TeamStat");
    return {stats.At("ModeKey").AsString(), team.At("Idx").AsInt(),      team.At("Points").AsInt(),
            team.At("Place").AsInt(),       stats.At("Kills").AsInt(),   stats.At("Deaths").AsInt(),
            stats.At("Assists").AsInt(),    stats.At("ObjScore").AsInt()};
}

// The time for which an account's matches have been paid: for each, the time in its room that it counted, and not the
// time between, which may be another match's. No later report counts that time again, for its figures or for its pay,
// so that one account in many rooms at once, or in many short ones, is paid no more than one player in one room.
// Records written before held a match's whole span, from the first moment counted to the last; they read the same.
struct PaidPlay {
    struct Span {
        std::int64_t From = 0;
        std::int64_t Until = 0;
        void JsonFields(auto& field) {
            field("From", From);
            field("Until", Until);
        }
    };
    // Beyond this many, the two earliest become one, and the time between them counts as paid. A match adds one for
    // each time that the player came into its room, and a report comes within minutes of its match, so this is
    // some hours of honest play.
    static constexpr std::size_t MostSpans = 64;

    std::int64_t Run = 0;     // The `Call::StartedAt` of the backend that wrote it.
    std::vector<Span> Spans;  // In order, and apart.

    void JsonFields(auto& field) {
        field("Run", Run);
        field("Spans", Spans);
    }

    // The parts of [from, until) that are not paid, in order.
    std::vector<Span> Unpaid(std::int64_t from, std::int64_t until) const {
        std::vector<Span> unpaid;
        for (const Span& span : Spans) {
            if (from >= until || span.From >= until) break;
            if (span.Until <= from) continue;
            if (span.From > from) unpaid.push_back({from, span.From});
            from = span.Until;
        }
        if (from < until) unpaid.push_back({from, until});
        return unpaid;
    }

    void Add(Span paid) {
        Spans.push_back(paid);
        std::ranges::stable_sort(Spans, {}, &Span::From);
        std::vector<Span> merged;
        for (const Span& span : Spans) {
            if (!merged.empty() && span.From <= merged.back().Until)
                merged.back().Until = std::max(merged.back().Until, span.Until);
            else
                merged.push_back(span);
        }
        if (merged.size() > MostSpans) {
            merged[1].From = merged[0].From;
            merged.erase(merged.begin());
        }
        Spans = std::move(merged);
    }
};

// What an earlier run wrote after this one started was written on a clock that has since gone back: its times say
// nothing of the rooms on this one.
PaidPlay ReadPaidPlay(const Call& call, const PlayerId& player) {
    auto paid = Json::FromValue<PaidPlay>(ReadRecord(call, player, RecordArea::Internal, PaidPlayRecord));
    if (paid.Run != call.StartedAt && !paid.Spans.empty() && paid.Spans.back().Until > call.StartedAt) paid.Spans = {};
    paid.Run = call.StartedAt;
    return paid;
}

// The time in a room that a report may count: its parts, in order and apart.
struct Stretch {
    std::vector<PaidPlay::Span> Parts;
    std::int64_t Milliseconds = 0;

    double Seconds() const { return static_cast<double>(Milliseconds) / MillisecondsPerSecond; }
};

// A match that the room service hosted, as one of its players sees it.
struct PlayedMatch {
    HostedMatch Match;
    const MatchMode* Mode = nullptr;

    // How long the player was in the room, as far as the mode allows, in the time that no other match paid for.
    Stretch Unpaid(const Call& call, const PlayerId& player, const PaidPlay& paid) const {
        const std::int64_t most = Match.StartedAt + std::int64_t{Mode->MostSeconds} * MillisecondsPerSecond;
        const std::int64_t end = std::min(Match.EndedAt.value_or(call.Now), most);
        Stretch stretch;
        for (const HostedMatch::Member::Stay& stay : Match.FindMember(player)->Stays) {
            for (const PaidPlay::Span& span : paid.Unpaid(stay.From, std::min(stay.Until.value_or(end), end))) {
                stretch.Milliseconds += span.Until - span.From;
                stretch.Parts.push_back(span);
            }
        }
        return stretch;
    }
};

// The caller's latest match in the room `GameId`.
PlayedMatch FindPlayedMatch(const Call& call) {
    std::optional<HostedMatch> match = call.Options.Matches.Find(call.Text("GameId"), call.Caller);
    if (!match) throw FunctionRefusal{FunctionCode::ItemNotFound};
    const auto mode = call.Documents.MatchRewards.Modes.find(match->Mode);
    if (mode == call.Documents.MatchRewards.Modes.end()) throw FunctionRefusal{FunctionCode::ItemNotFound};
    return {std::move(*match), &mode->second};
}

// What a match of that mode and length can bring; nothing beyond it is looked at.
void RequireWithinCaps(const MatchResult& result, const MatchMode& mode, const MatchRewards& rules, double seconds) {
    const auto cap = [&](const char* name) {
        const auto rate = mode.PerMinute.find(name);
        const double byLength = rate == mode.PerMinute.end() ? 0 : std::floor(rate->second * seconds / 60.0);
        const auto most = rules.Limits.find(name);
        return most == rules.Limits.end() ? byLength : std::min<double>(byLength, most->second);
    };
    const bool within =
        result.ModeKey == mode.ModeKey && result.TeamPlace >= 0 && result.TeamPlace <= mode.MostPlace &&
        std::ranges::all_of(
            std::initializer_list<std::pair<const char*, std::int32_t>>{{"Kills", result.Kills},
                                                                        {"Deaths", result.Deaths},
                                                                        {"Assists", result.Assists},
                                                                        {"ObjScore", result.ObjScore}},
            [&](const auto& figure) { return figure.second >= 0 && figure.second <= cap(figure.first); });
    if (!within) throw FunctionRefusal{FunctionCode::ItemNotFound};
}

struct Earnings {
    std::int32_t Score = 0;
    std::int32_t Money = 0;
    std::int32_t Exp = 0;
    std::array<std::pair<const char*, std::int32_t>, 4> ExpDetailed{};

    // The same share of the money and of each part of the experience.
    void Scale(double share) {
        Money = WholeAmount(Money * share);
        Exp = 0;
        for (auto& [name, exp] : ExpDetailed) Exp += exp = WholeAmount(exp * share);
    }
};

// A match shorter than the mode's full length for base pay earns that part of it.
Earnings Earn(const MatchResult& result, const ModeScore& mode, const MatchRewards& rules, float baseShare) {
    const float factor = result.Won() ? mode.WinMtp : 1;
    const float byKills = mode.KillMtp * static_cast<float>(result.Kills);
    const float byObjective = mode.ObjectiveSecMtp * static_cast<float>(result.ObjScore);
    const float byAssists = mode.AssistMtp * static_cast<float>(result.Assists);
    const float score = byKills + byObjective + byAssists;

    Earnings earnings;
    earnings.Score = WholeAmount(score);
    earnings.Money = WholeAmount((rules.BaseMoney * baseShare + score * rules.MoneyPerScore) * factor);
    const std::array<std::pair<const char*, float>, 4> parts{
        std::pair{"ExpBase", rules.BaseExp * baseShare}, std::pair{"ExpByKills", byKills},
        std::pair{"ExpByObjective", byObjective}, std::pair{"ExpByAssists", byAssists}};
    for (std::size_t part = 0; part < parts.size(); ++part) {
        earnings.ExpDetailed[part] = {parts[part].first, WholeAmount(parts[part].second * factor)};
        earnings.Exp += earnings.ExpDetailed[part].second;
    }
    return earnings;
}

// Holds the earnings to the pace of the best match: `MostPay` for each of its `Seconds` in the time that the match
// counts, which is then paid. An honest match is paid at no faster pace. The time between the player's stays in the
// room, and after the last one until the report comes, may be another match's: the report of either takes none of
// the other's.
void HoldToPace(Earnings& earnings, PaidPlay& paid, const PayPace& pace, const Stretch& stretch) {
    const double share =
        static_cast<double>(stretch.Milliseconds) / (static_cast<double>(pace.Seconds) * MillisecondsPerSecond);
    double held = 1;
    if (earnings.Money > share * pace.Money) held = std::min(held, share * pace.Money / earnings.Money);
    if (earnings.Exp > share * pace.Exp) held = std::min(held, share * pace.Exp / earnings.Exp);
    if (held < 1) earnings.Scale(held);
    for (const PaidPlay::Span& part : stretch.Parts) paid.Add(part);
}

// Answers the money due for the levels gained.
std::int32_t AddExperience(const Call& call, const PlayerId& player, std::int32_t gained) {
    const Json::Value record = ReadRecord(call, player, RecordArea::ReadOnly, LevelRecord);
    int level = record.IsNull() ? 1 : record.At("Level").AsInt();
    float exp = static_cast<float>(gained) + (record.IsNull() ? 0 : record.At("Exp").AsFloat());

    double money = 0;
    for (float needed; (needed = call.Documents.LevelExp.At(level)) >= 1 && exp >= needed;) {
        exp -= needed;
        money += WholeAmount(call.Documents.LevelRewards.At(++level));
    }
    call.Store.SaveRecord(player, RecordArea::ReadOnly, LevelRecord,
                          Json::Value::Object({{"Level", level}, {"Exp", exp}}).ToString());
    return WholeAmount(money);
}

void CountMatch(const Call& call, const PlayerId& player, const MatchResult& result, const Earnings& earnings) {
    const auto add = [&](const char* name, std::int32_t amount) {
        const std::int32_t total = WholeAmount(static_cast<double>(call.Store.Statistic(player, name)) + amount);
        call.Store.SaveStatistic(player, name, total);
        return total;
    };
    add("GamesPlayed", 1);
    add("Wins", result.Won() ? 1 : 0);
    add("Score", earnings.Score);
    add("Experience", earnings.Exp);
    const std::int32_t kills = add("Kills", result.Kills);
    const std::int32_t deaths = add("Deaths", result.Deaths);
    call.Store.SaveStatistic(player, "KillDeath", WholeAmount(KillDeathScale * kills / std::max(1, deaths)));
}

Json::Value DescribeMoney(std::int32_t amount) {
    return Json::Value::Array({Json::Value::Object({{"CurrencyKey", MoneyCode}, {"Amount", amount}})});
}

Json::Value DescribeGame(const std::string& game, const MatchResult& result, const Earnings& earnings,
                         std::int32_t levelMoney) {
    using Json::Value;
    const Value statistics = Value::Object({{"Score", earnings.Score},
                                            {"Kills", result.Kills},
                                            {"Deaths", result.Deaths},
                                            {"Assists", result.Assists},
                                            {"Objective", result.ObjScore}});
    Value detailed = Value::Object({});
    for (const auto& [name, exp] : earnings.ExpDetailed) detailed[name] = exp;
    const Value experience = Value::Object({{"Exp", earnings.Exp}, {"ExpDetailed", detailed}});
    const Value rewards = Value::Object({{"SessionCurrency", DescribeMoney(earnings.Money)},
                                         {"LevelCurrency", DescribeMoney(levelMoney)},
                                         {"Experience", experience},
                                         {"Doubled", false}});
    return Value::Object({{"SessionKey", game},
                          {"ModeKey", result.ModeKey},
                          {"TeamPlace", result.TeamPlace},
                          {"TeamIdx", result.TeamIdx},
                          {"TeamPoints", result.TeamPoints},
                          {"Statistics", statistics},
                          {"Rewards", rewards}});
}

void PayMatch(const Call& call, const PlayerId& player, const std::string& game, const MatchResult& result,
              float baseShare, const Stretch& stretch, PaidPlay paid) {
    const auto mode = call.Documents.Scores.find(result.ModeKey);
    if (mode == call.Documents.Scores.end()) throw FunctionRefusal{FunctionCode::ItemNotFound};

    Earnings earnings = Earn(result, mode->second, call.Documents.MatchRewards, baseShare);
    HoldToPace(earnings, paid, call.Documents.MatchRewards.MostPay, stretch);
    call.Store.SaveRecord(player, RecordArea::Internal, PaidPlayRecord, Json::Serialize(paid));

    const std::int32_t levelMoney = AddExperience(call, player, earnings.Exp);
    AddMoney(call, player, earnings.Money);
    AddMoney(call, player, levelMoney);
    CountMatch(call, player, result, earnings);
    call.Store.SaveRecord(player, RecordArea::ReadOnly, LastGameRecord,
                          DescribeGame(game, result, earnings, levelMoney).ToString());
}

}  // namespace

std::string GetDailyState(const Call& call) {
    const DailyClaim last = LastDailyClaim(call);
    return Json::Value::Object({{"UpdateTime", last.UpdateTime}, {"ServerTime", call.Now}, {"DayIdx", last.DayIdx}})
        .ToString();
}

std::string ClaimDaily(const Call& call) {
    const DailyRewards& rules = call.Documents.DailyRewards;
    const DailyClaim last = LastDailyClaim(call);
    const std::int64_t elapsed = call.Now - last.UpdateTime;
    const bool first = last.DayIdx < 0;
    if (!first && elapsed <= rules.NextMin * MillisecondsPerMinute) throw FunctionRefusal{FunctionCode::ItemNotFound};

    const bool restart = first || elapsed >= rules.ResetMin * MillisecondsPerMinute;
    const std::size_t day = restart ? 0 : static_cast<std::size_t>(last.DayIdx + 1) % rules.Days.size();
    AddMoney(call, call.Caller, rules.Days[day].Money);
    call.Store.SaveRecord(call.Caller, RecordArea::Internal, DailyRecord,
                          Json::Serialize(DailyClaim{call.Now, static_cast<std::int32_t>(day)}));
    return {};
}

std::string ProveResult(const Call& call) {
    if (call.Text("PlayerId") != call.Caller) throw Refusal{BackendError::NotAllowed};
    const PlayedMatch played = FindPlayedMatch(call);
    const std::string& proof = call.Text("Hash");
    if (!Rules::IsResultProof(proof)) throw Refusal{BackendError::InvalidRequest};
    const std::optional<Proof> earlier = call.Store.FindProof(played.Match.Key, call.Caller);
    if (!earlier || !earlier->Paid) call.Store.SaveProof(played.Match.Key, call.Caller, {proof});
    return {};
}

// The caller reports another player of its match, or itself when nobody else is left in the room. Whatever is refused
// changes nothing, so the honest report that comes after a false one still pays. Only the player's time in the room
// that no other match has been paid for counts, and too little of it holds no match.
std::string ReportResult(const Call& call) {
    const PlayedMatch played = FindPlayedMatch(call);
    const PlayerId& player = call.Text("PlayerId");
    const bool isOther = player != call.Caller;
    if (!played.Match.FindMember(player) || (!isOther && played.Match.HasOthersPresent(player)))
        throw FunctionRefusal{FunctionCode::ItemNotFound};

    const MatchResult result = ReadMatchResult(call.Parameters.At("GameStatistics"));
    const std::optional<Proof> proof = call.Store.FindProof(played.Match.Key, player);
    const std::string digest = result.Proof();
    if (!proof || proof->Hash != digest || call.Text("Hash") != digest)
        throw FunctionRefusal{FunctionCode::ItemNotFound};
    if (proof->Paid) return {};

    PaidPlay paid = ReadPaidPlay(call, player);
    const Stretch stretch = played.Unpaid(call, player, paid);
    const double seconds = stretch.Seconds();
    if (seconds < played.Mode->LeastSeconds) throw FunctionRefusal{FunctionCode::ItemNotFound};
    RequireWithinCaps(result, *played.Mode, call.Documents.MatchRewards, seconds);

    const auto baseShare = static_cast<float>(std::min(1.0, seconds / played.Mode->FullBaseSeconds));
    PayMatch(call, player, played.Match.Room, result, baseShare, stretch, paid);
    call.Store.SaveProof(played.Match.Key, player, {proof->Hash, true});
    return {};
}

std::string DoubleRewards(const Call& call) {
    Json::Value game = ReadRecord(call, call.Caller, RecordArea::ReadOnly, LastGameRecord);
    if (game["SessionKey"].AsText() != call.Text("SessionKey") || game["Rewards"]["Doubled"].AsBool())
        throw FunctionRefusal{FunctionCode::ItemNotFound};

    Json::Value& rewards = game["Rewards"];
    for (const char* kind : {"SessionCurrency", "LevelCurrency"}) {
        const std::int32_t paid = rewards[kind].Items().at(0)["Amount"].AsInt();
        AddMoney(call, call.Caller, paid);
        rewards[kind] = DescribeMoney(WholeAmount(2.0 * paid));
    }
    rewards["Doubled"] = true;
    call.Store.SaveRecord(call.Caller, RecordArea::ReadOnly, LastGameRecord, game.ToString());
    return game.ToString();
}

}  // namespace Server::Functions
