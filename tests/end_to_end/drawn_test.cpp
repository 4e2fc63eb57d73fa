// A whole seeded match, played once drawn and heard and once with nothing drawn, must go alike: what is skipped where
// nobody sees it may save time, and nothing else. Each second of the round is written down as where everybody stands,
// the kills, the next creation index and the state of the match's random stream, and the two runs are
// compared second by second.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/ecs/model/game/game_context.h"
#include "game/gameplay/modes/statistics/game_statistics.h"
#include "game/network/session/session_controller.h"
#include "platform/base/clock.h"
#include "platform/base/files.h"
#include "platform/base/format.h"
#include "platform/base/loop.h"
#include "platform/base/random.h"
#include "tests/support/game/player/match_services.h"
#include "tests/support/game/player/scripted_player.h"
#include "tests/support/temporary_folder.h"

namespace {

using Testing::MatchServices;
using Testing::ScriptedPlayer;

std::string Exact(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// What one second of the round holds, by what each value is of.
using Second = std::map<std::string, std::string>;

// Takes a second's record after the first frame of each second of game time while a round is on.
class MatchDigest : public Engine::Tracked {
public:
    explicit MatchDigest(ScriptedPlayer& player) { player.Stepped.Add(this, &MatchDigest::OnStepped); }

    // By whole seconds of game time.
    std::map<int, Second> Seconds;

private:
    void OnStepped() {
        MatchServices* match = MatchServices::RunningRound();
        if (!match) return;
        const int second = static_cast<int>(Engine::Time::Now());
        if (Seconds.contains(second)) return;
        Seconds[second] = Take(*match);
    }

    Second Take(MatchServices& match) {
        Second taken;
        for (const GameEntity* character : match.Entities(MatchServices::Watched::Participants, _entities)) {
            const std::string owner = character->owner().Id.ToString();
            if (character->hasPosition()) {
                const Engine::Vector3 at = character->position().Value;
                taken["position of " + owner] += Exact(at.x) + " " + Exact(at.y) + " " + Exact(at.z) + ";";
            }
            if (character->isDied()) taken["dead of " + owner] += "yes;";
        }
        const auto& statistics =
            ScriptedPlayer::Get<GameCore::CommonGameStatistics::GameStatistics::IUserStatisticsManager>();
        for (const auto& user : match.Session().Users()) {
            for (const auto key : {Common::GameStatisticKey::Kills, Common::GameStatisticKey::Deaths,
                                   Common::GameStatisticKey::Points}) {
                taken[Engine::Format("{0} of {1}", static_cast<int>(key), user.ToString())] =
                    std::to_string(static_cast<int>(statistics.GetById(user, key).Value));
            }
        }
        taken["next creation index"] = std::to_string(match.Context().NextCreationIndex());
        // The generator's next draw, which its state alone decides.
        Engine::Random stream = Engine::Random::Shared();
        taken["match's random stream"] = std::to_string(stream.NextBits());
        return taken;
    }

    std::vector<GameEntity*> _entities;
};

// The first second in which the two differ, and each value that differs then; empty where they agree.
std::string FirstDifference(const std::map<int, Second>& drawn, const std::map<int, Second>& undrawn) {
    auto seen = drawn.begin();
    auto unseen = undrawn.begin();
    for (; seen != drawn.end() && unseen != undrawn.end(); ++seen, ++unseen) {
        if (seen->first != unseen->first) {
            return Engine::Format("The round was on at second {0} drawn and at {1} undrawn", seen->first,
                                  unseen->first);
        }
        if (seen->second == unseen->second) continue;
        std::string differences = Engine::Format("At second {0} of game time:", seen->first);
        std::map<std::string, std::pair<std::string, std::string>> both;
        for (const auto& [what, value] : seen->second) both[what].first = value;
        for (const auto& [what, value] : unseen->second) both[what].second = value;
        for (const auto& [what, values] : both) {
            if (values.first == values.second) continue;
            differences +=
                Engine::Format("\n  {0}: drawn {1}, undrawn {2}", what, values.first.empty() ? "(none)" : values.first,
                               values.second.empty() ? "(none)" : values.second);
        }
        return differences;
    }
    if (seen != drawn.end() || unseen != undrawn.end()) {
        return Engine::Format("The round lasted {0} seconds drawn and {1} undrawn", drawn.size(), undrawn.size());
    }
    return "";
}

struct PlayedMatch {
    std::map<int, Second> Seconds;
    Testing::MatchReport Report;
};

PlayedMatch PlayOnce(bool drawn) {
    const Testing::TemporaryFolder shots;
    Testing::PlayerOptions options{.Game = {.Profile = Engine::Profile::Folder() + (drawn ? "/drawn" : "/undrawn")},
                                   .Seed = 3,
                                   .Participants = 16,
                                   .Seconds = 30};
    if (drawn) options.Shots = shots.Path;
    ScriptedPlayer player(options);
    MatchDigest digest(player);
    player.ReachMenu();
    PlayedMatch run{.Report = player.PlayMatch("deathmatch")};
    run.Seconds = std::move(digest.Seconds);
    return run;
}

TEST(Drawing, ASeededMatchGoesAlikeDrawnAndUndrawn) {
    const PlayedMatch drawn = PlayOnce(true);
    // The second run starts as the first did, from a fresh engine and the same seed.
    Engine::ResetAll();
    const PlayedMatch undrawn = PlayOnce(false);

    ASSERT_GE(drawn.Seconds.size(), 25u);
    EXPECT_EQ(FirstDifference(drawn.Seconds, undrawn.Seconds), "");
    EXPECT_EQ(drawn.Report.Kills, undrawn.Report.Kills);
    EXPECT_EQ(drawn.Report.Paid, undrawn.Report.Paid);
}

}
