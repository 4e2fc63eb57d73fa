// Lets the scripted player play whole matches, and prints one line of measurements for each: what the player saw, how
// the rounds ended, which sides scored and how often the capture points were contested. With --weapons it first times
// a kill with every weapon of the catalog.

#include <CLI/CLI.hpp>
#include <iostream>

#include "platform/base/format.h"
#include "platform/base/large_pages.h"
#include "tests/support/game/player/firing_range.h"
#include "tests/support/game/player/match_watch.h"
#include "tests/support/game/player/scripted_player.h"
#include "tests/support/temporary_folder.h"

namespace {

using Testing::FiringRange;
using Testing::KillTime;

std::string Seconds(float seconds) { return seconds == FiringRange::Never ? "-" : Engine::Format("{0:F2}", seconds); }

// One row for each weapon and target, its median seconds at each range, and the best of its slot at each range.
void PrintKillTimes(int trials) {
    const std::vector<KillTime> times = FiringRange::MeasureCatalog(trials);
    std::cout << Engine::Format("Seconds of fire to kill, median of {0} trials; - is no kill within {1} s\n", trials,
                                FiringRange::MostSeconds);
    std::cout << "weapon            target    5 m    15 m   30 m\n";
    const size_t ranges = FiringRange::Ranges.size();
    for (size_t row = 0; row < times.size(); row += ranges) {
        std::cout << Engine::Format("{0,-17} {1,-8}", times[row].Weapon, times[row].Moving ? "moving" : "standing");
        for (size_t range = 0; range < ranges; ++range)
            std::cout << Engine::Format(" {0,6}", Seconds(times[row + range].MedianSeconds));
        std::cout << '\n';
    }
    for (const bool primary : {true, false}) {
        for (const bool moving : {false, true}) {
            std::cout << (primary ? "best primary" : "best secondary") << (moving ? ", moving:" : ", standing:");
            for (const float range : FiringRange::Ranges) {
                const KillTime* best = nullptr;
                for (const KillTime& time : times) {
                    if (time.IsPrimary != primary || time.Moving != moving || time.Range != range) continue;
                    if (!best || time.MedianSeconds < best->MedianSeconds) best = &time;
                }
                std::cout << ' ' << (best->MedianSeconds == FiringRange::Never ? "none" : best->Weapon);
            }
            std::cout << '\n';
        }
    }
}

void Play(Testing::PlayerOptions options, const std::string& mode, int matches, int weaponTrials) {
    const Testing::TemporaryFolder freshProfile;
    if (options.Game.Profile.empty()) options.Game.Profile = freshProfile.Path;

    Testing::ScriptedPlayer player(options);
    // On a server, the last hits of a deathmatch may still wait for their echo when a player leaves: whoever was hit
    // may have left first, or the link lost time. The game logs that as it leaves, and it is no fault of this player.
    if (!options.Game.Server.empty()) {
        player.Excuses = [](const std::string& text) {
            return text.find("OnGamePlayExit: Damage has unhandled records") != std::string::npos;
        };
    }
    Testing::MatchWatch watch(player);
    player.ReachMenu();
    if (weaponTrials > 0) PrintKillTimes(weaponTrials);
    for (int match = 0; match < matches; ++match) {
        const Testing::MatchReport report = player.PlayMatch(mode);
        Json::Value line = Json::Value::ParseObject(report.ToJson());
        Json::Value balance = watch.Take(report).ToJson();
        for (auto& member : balance.Members()) line.Members().push_back(std::move(member));
        std::cout << line.ToString() << std::endl;
    }
}

}

int main(int count, char** words) {
    Engine::UseLargePages(words);
    const std::map<std::string, std::string> modes{
        {"deathmatch", "deathmatch"}, {"team", "team_deathmatch"}, {"capture", "capture_point"}};
    Testing::PlayerOptions options;
    std::string mode = "deathmatch";
    int matches = 1, weaponTrials = 0;

    CLI::App app("Plays Strandvoll through its real controls. Fails on a logged error or a stall.");
    app.add_option("--mode", mode, "The mode to play")->check(CLI::IsMember(modes))->capture_default_str();
    app.add_option("--matches", matches, "How many matches")->check(CLI::NonNegativeNumber)->capture_default_str();
    app.add_option("--participants", options.Participants, "Players and bots in a match")->check(CLI::Range(2, 16));
    app.add_option("--humans", options.Humans, "How many players the lobby waits for")->check(CLI::Range(1, 16));
    app.add_option("--seconds", options.Seconds, "Play one round of at most this length")->check(CLI::PositiveNumber);
    app.add_option("--seed", options.Seed, "One seed gives one result. Players on one server need different ones")
        ->capture_default_str();
    app.add_option("--profile", options.Game.Profile, "The player's folder; by default a fresh one");
    app.add_option("--server", options.Game.Server, "HOST:PORT, or https://HOST:PORT, of a Strandvoll server");
    app.add_option("--server-ca", options.Game.ServerCertificates,
                   "PEM file of the certificates that vouch for an https server, in place of the system's");
    app.add_flag("--realtime", options.RealTime, "Run on the real clock, as with a server");
    app.add_option("--shots", options.Shots, "Save pictures in this folder");
    app.add_option("--weapons", weaponTrials, "First time a kill with every weapon, over this many seeded trials")
        ->check(CLI::NonNegativeNumber);
    bool showsStages = false;
    app.add_flag("--stages", showsStages,
                 "Print a line as a match reaches the lobby, loading, the round and the result");
    CLI11_PARSE(app, count, words);
    if (showsStages) {
        options.Reached = [](std::string_view stage, bool isMaster) {
            std::cout << "stage " << stage << (isMaster ? " master" : " other") << std::endl;
        };
    }

    try {
        Play(options, modes.at(mode), matches, weaponTrials);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
