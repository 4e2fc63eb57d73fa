// One run of the game: its services, in this process or on a server, the project's container, and the first scene.
// The program around it opens the window and steps the player loop.
#pragma once

#include <memory>
#include <string>

#include "platform/di/container.h"

namespace GameLayer {

struct ApplicationOptions {
    // "host:port", "http://host:port" or "https://host:port" of a Strandvoll server. Without one, the services run in
    // this process, with their data in the profile. Plain HTTP is for loopback and a local network.
    std::string Server;
    // The folder of this player's preferences; by default the one in the user's data folder.
    std::string Profile;
    // A scene of content/scenes/test to open in place of the game.
    std::string DevelopmentScene;
    // A PEM file of the certificates that vouch for an https server, in place of the system's authorities.
    std::string ServerCertificates;
};

class Application final : Di::Installer {
public:
    // Takes up the profile, or throws an error that says what is wrong with an option. The constructor does so too.
    static void Prepare(const ApplicationOptions& options);

    explicit Application(const ApplicationOptions& options);
    // Signs out, and leaves the engine as it was at start-up.
    ~Application() override;

private:
    struct Services;

    void InstallBindings(Di::Container& container) override;

    std::unique_ptr<Services> _services;
};

}
