#include "tests/support/game/player/match_watch.h"

#include "game/core/common/timer_tags.h"
#include "game/ecs/systems/system_helpers.h"
#include "game/gameplay/modes/configs/game_mode_info.h"
#include "game/gameplay/modes/sessions/i_game_manager.h"
#include "game/network/session/session_controller.h"
#include "game/network/session/session_data_context.h"
#include "platform/base/clock.h"
#include "tests/support/game/player/match_services.h"

namespace Testing {

using GameCore::Network::Sessions::Interfaces::ISessionDataContext;

namespace {

// The radius of the capture point's trigger.
constexpr float PointRadius = 8;

}

Json::Value MatchBalance::ToJson() const {
    Json::Value teams = Json::Value::Object(), points = Json::Value::Object();
    for (const auto& [team, kills] : TeamKills) teams[std::to_string(team)] = kills;
    for (const auto& [id, point] : Points) {
        points[std::to_string(id)] =
            Json::Value::Object({{"contests", point.Contests},
                                 {"bot_contests", point.BotContests},
                                 {"contested_seconds", std::round(point.ContestedSeconds * 10) / 10}});
    }
    return Json::Value::Object({{"rounds_by_time", RoundsByTime},
                                {"rounds_by_objective", RoundsByObjective},
                                {"team_kills", teams},
                                {"player_kills", PlayerKills},
                                {"bot_kills", BotKills},
                                {"sides_with_kills", SidesWithKills()},
                                {"points", points}});
}

int MatchBalance::SidesWithKills() const {
    if (!IsTeamMode) return (PlayerKills > 0) + (BotKills > 0);
    return static_cast<int>(std::ranges::count_if(TeamKills, [](const auto& team) { return team.second > 0; }));
}

MatchWatch::MatchWatch(ScriptedPlayer& player) { player.Stepped.Add(this, &MatchWatch::OnStepped); }

MatchBalance MatchWatch::Take(const MatchReport& report) {
    MatchBalance balance = std::exchange(_balance, {});
    balance.IsTeamMode = report.Mode != "deathmatch" && report.Mode != "simple";
    std::map<std::string, Participant> participants;
    for (const auto& [user, participant] : _participants) participants[user.ToString()] = participant;
    for (const auto& [user, kills] : report.Kills) {
        const auto participant = participants.find(user);
        if (participant == participants.end()) continue;
        balance.TeamKills[participant->second.Team] += kills;
        (participant->second.IsBot ? balance.BotKills : balance.PlayerKills) += kills;
    }
    _participants.clear();
    _contested.clear();
    _wasFinalizing = false;
    return balance;
}

void MatchWatch::OnStepped() {
    const float now = Engine::Time::Now(), step = now - std::exchange(_lastStep, now);
    MatchServices* match = MatchServices::Loaded();
    if (!match) return;

    std::vector<Engine::Vector3>& players = _players;
    players.clear();
    for (const GameEntity* character : match->Entities(MatchServices::Watched::Participants, _entities)) {
        const auto owner = character->owner().Id;
        const bool isBot = owner.Tag == GameCore::Network::UserTag::Bot;
        _participants[owner] = {character->teamIndex().Value, isBot};
        if (!isBot && character->hasPosition() && !character->isDied()) players.push_back(character->position().Value);
    }
    for (const GameEntity* point : match->Entities(MatchServices::Watched::ScoredPoints, _entities)) {
        const int id = point->sceneObjectId().Value;
        MatchBalance::PointWatch& watch = _balance.Points[id];
        const bool contested = point->isContesting(), wasContested = std::exchange(_contested[id], contested);
        if (contested && !wasContested) {
            ++watch.Contests;
            const auto isInside = [&](Engine::Vector3 place) {
                return glm::distance(place, point->position().Value) < PointRadius;
            };
            if (std::ranges::none_of(players, isInside)) ++watch.BotContests;
        }
        if (contested) watch.ContestedSeconds += step;
    }

    const bool finalizing = match->Game().StateManager().LocalState().IsInState(Common::GameState::RoundFinalizing);
    if (std::exchange(_wasFinalizing, finalizing) || !finalizing) return;
    const auto session = ScriptedPlayer::Get<ISessionDataContext>().SessionController();
    GameCore::Network::NetworkTime::TimerPtr round;
    const float limit = session->GameModeInfo().Config().MaxRoundsDuration();
    const bool timedOut =
        !session->NetworkTimeManager().TryGetTimer(Common::GameConst::RoundTimerTag, round) || round->Time() > limit;
    ++(timedOut ? _balance.RoundsByTime : _balance.RoundsByObjective);
}

}
