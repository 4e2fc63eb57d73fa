// Taps at random through the menus and matches of Strandvoll, and says whether a screen could not be left or an error
// was logged.

#include <CLI/CLI.hpp>
#include <iostream>

#include "platform/base/large_pages.h"
#include "tests/support/game/player/tapper.h"
#include "tests/support/temporary_folder.h"

int main(int count, char** words) {
    Engine::UseLargePages(words);
    Testing::PlayerOptions options;
    // Game time on the virtual clock, not real time. Run is given it in seconds, so the default
    // becomes 3600.
    float minutes = 60;

    CLI::App app(
        "Taps at random on Strandvoll's screens, on the virtual clock. Fails on a logged error or a screen "
        "without a way out.");
    app.add_option("--seed", options.Seed, "One seed gives one run")->capture_default_str();
    app.add_option("--minutes", minutes, "Minutes of game time")->check(CLI::PositiveNumber)->capture_default_str();
    app.add_option("--seconds", options.Seconds, "Play one round of at most this length")->check(CLI::PositiveNumber);
    app.add_option("--shots", options.Shots, "Save a picture of a fault in this folder");
    // Returns from main at once when the arguments are bad or only help was asked for, so no
    // profile folder is made then.
    CLI11_PARSE(app, count, words);

    try {
        // Declared before the tapper, so the folder is removed only after the game that uses it
        // has gone.
        const Testing::TemporaryFolder profile;
        options.Game.Profile = profile.Path;
        Testing::Tapper tapper(options);
        const Testing::TapperReport report = tapper.Run(minutes * 60);

        std::cout << "Acted " << report.Actions << " times in " << report.GameSeconds << " game seconds, saw "
                  << report.Views.size() << " views, entered " << report.Matches << " matches and saw "
                  << report.Finished << " to their end\n";
        // The summary is printed either way. An empty fault means success; otherwise the trail of
        // actions comes before the fault, and the status is 1, as it is for an exception.
        if (report.Fault.empty()) return 0;
        std::cerr << "The last actions:\n";
        for (const std::string& action : tapper.Trail()) std::cerr << "  " << action << '\n';
        std::cerr << report.Fault << '\n';
        return 1;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
