// The game, in a window.

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstring>
#include <iostream>

#include "game/app/project/application.h"
#include "platform/audio/audio_source.h"
#include "platform/base/clock.h"
#include "platform/base/digest.h"
#include "platform/base/errors.h"
#include "platform/base/large_pages.h"
#include "platform/base/loop.h"
#include "platform/base/random.h"
#include "platform/window/window.h"

namespace {

// A signal handler may portably write little more than a flag of this type.
volatile std::sig_atomic_t interrupted = 0;

// Only a scripted run repeats itself. A person's game draws afresh each time, or every new player would be given the
// same suggested name, and the second of them on a server would find it taken.
void SeedFromTheSystem() {
    const Engine::Bytes bytes = Engine::RandomBytes(2 * sizeof(int64_t));
    int64_t seeds[2] = {};
    // Copied rather than cast, so that the bytes need no particular alignment.
    std::memcpy(seeds, bytes.data(), sizeof seeds);
    Engine::Random::Shared() = Engine::Random(seeds[0]);
    Engine::Random::Shown() = Engine::Random(seeds[1]);
}

void Play(const GameLayer::ApplicationOptions& options, const Engine::WindowOptions& windowOptions) {
    // Comes first, so that whatever the steps below draw already uses the new seeds.
    SeedFromTheSystem();
    GameLayer::Application::Prepare(options);
    // Made before the application and so destroyed after it, also when an exception passes
    // through.
    const Engine::Window window(windowOptions);
    Engine::Audio::OpenDevice();
    Engine::Time::UseRealClock();

    const GameLayer::Application application(options);
    // The handler only sets a flag, which the loop tests between steps. The current step then
    // finishes, and the application and the window are destroyed in the normal way, which the
    // signal's default action would not allow.
    for (const int number : {SIGINT, SIGTERM}) std::signal(number, [](int) { interrupted = 1; });
    while (!Engine::Loop::IsQuitting() && !interrupted) Engine::Loop::Step();
}

}

int main(int count, char** words) {
    Engine::UseLargePages(words);
    GameLayer::ApplicationOptions options;
    Engine::WindowOptions window{.Title = "Strandvoll"};

    CLI::App app("Strandvoll. Without a server you play against bots, and your progress stays on this machine.");
    // The parser writes straight into the two option objects; what is not given keeps its default.
    app.add_option("--server", options.Server, "HOST:PORT, or https://HOST:PORT, of a Strandvoll server");
    app.add_option("--server-ca", options.ServerCertificates,
                   "PEM file of the certificates that vouch for an https server, in place of the system's");
    app.add_option("--profile", options.Profile, "Folder of your settings and progress");
    app.add_option("--scene", options.DevelopmentScene, "Open a development scene in place of the game");
    app.add_flag("--fullscreen", window.Fullscreen, "Cover the whole screen");
    app.failure_message([](const CLI::App*, const CLI::Error& error) { return std::string(error.what()) + '\n'; });
    // The macro returns from main itself on a bad command line, and also after --help, so Play is
    // then not reached.
    CLI11_PARSE(app, count, words);

    try {
        Play(options, window);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
