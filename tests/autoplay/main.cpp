// Lets the scripted player play whole matches, and prints one line of measurements for each.

#include <CLI/CLI.hpp>
#include <iostream>

#include "tests/support/game/player/scripted_player.h"
#include "tests/support/temporary_folder.h"

namespace {

void Play(Testing::PlayerOptions options, const std::string& mode, int matches) {
    const Testing::TemporaryFolder freshProfile;
    if (options.Game.Profile.empty()) options.Game.Profile = freshProfile.Path;

    Testing::ScriptedPlayer player(options);
    player.ReachMenu();
    for (int match = 0; match < matches; ++match) std::cout << player.PlayMatch(mode).ToJson() << std::endl;
}

}

int main(int count, char** words) {
    const std::map<std::string, std::string> modes{
        {"deathmatch", "deathmatch"}, {"team", "team_deathmatch"}, {"capture", "capture_point"}};
    Testing::PlayerOptions options;
    std::string mode = "deathmatch";
    int matches = 1;

    CLI::App app("Plays Strandvoll through its real controls. Fails on a logged error or a stall.");
    app.add_option("--mode", mode, "The mode to play")->check(CLI::IsMember(modes))->capture_default_str();
    app.add_option("--matches", matches, "How many matches")->check(CLI::NonNegativeNumber)->capture_default_str();
    app.add_option("--participants", options.Participants, "Players and bots in a match")->check(CLI::Range(2, 16));
    app.add_option("--humans", options.Humans, "How many players the lobby waits for")->check(CLI::Range(1, 16));
    app.add_option("--seconds", options.Seconds, "Play one round of at most this length")->check(CLI::PositiveNumber);
    app.add_option("--seed", options.Seed, "One seed gives one result. Players on one server need different ones")
        ->capture_default_str();
    app.add_option("--profile", options.Game.Profile, "The player's folder; by default a fresh one");
    app.add_option("--server", options.Game.Server, "HOST:PORT of a Strandvoll server");
    app.add_flag("--realtime", options.RealTime, "Run on the real clock, as with a server");
    app.add_option("--shots", options.Shots, "Save pictures in this folder");
    CLI11_PARSE(app, count, words);

    try {
        Play(options, modes.at(mode), matches);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
