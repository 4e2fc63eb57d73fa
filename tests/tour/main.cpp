// Writes a picture of every screen, and says what is wrong with any.

#include <CLI/CLI.hpp>
#include <iostream>

#include "platform/base/large_pages.h"
#include "tests/support/game/player/tour.h"
#include "tests/support/temporary_folder.h"

int main(int count, char** words) {
    Engine::UseLargePagesForTheHeap(words);
    Testing::PlayerOptions options{.Seconds = 45};
    std::pair<int, int> size{1280, 720};
    std::string language = "en";

    CLI::App app(
        "Opens every screen of Strandvoll through its real controls. Fails on a logged error or a faulty view.");
    app.add_option("DIR", options.Shots, "Folder for the pictures")->required();
    app.add_option("--size", size, "WIDTHxHEIGHT of the screen")->delimiter('x')->check(CLI::Range(320, 8192));
    app.add_option("--language", language, "Code of the language")->capture_default_str();
    CLI11_PARSE(app, count, words);

    try {
        const Testing::TemporaryFolder profile;
        options.Game.Profile = profile.Path;
        options.ScreenSize = {size.first, size.second};
        Testing::Tour tour(options, language);
        tour.Run();

        for (const std::string& fault : tour.Faults()) std::cerr << fault << '\n';
        std::cout << "Saw " << tour.Seen().size() << " views and " << tour.Faults().size() << " faults\n";
        return tour.Faults().empty() ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
