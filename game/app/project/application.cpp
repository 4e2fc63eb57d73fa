#include "game/app/project/application.h"

#include <regex>

#include "game/app/project/game_installer.h"
#include "game/core/logging/debugger_installer.h"
#include "game/network/room/room_settings.h"
#include "platform/assets/content.h"
#include "platform/assets/instantiate.h"
#include "platform/assets/scene_loading.h"
#include "platform/base/files.h"
#include "platform/base/loop.h"
#include "platform/base/text.h"
#include "platform/di/project_context.h"
#include "platform/online/backend/backend_client.h"
#include "platform/online/phone/phone.h"
#include "platform/online/rooms/room_client.h"
#include "server/backend/backend.h"
#include "server/rooms/room_hosts.h"

namespace GameLayer {

namespace {

void CheckServerAddress(const std::string& address) {
    std::smatch parts;
    const bool fits = std::regex_match(address, parts, std::regex(R"([\w.-]+:(\d{1,5}))"));
    if (!fits || std::stoi(parts[1]) == 0 || std::stoi(parts[1]) > 65535)
        throw Engine::ArgumentError("The server must be given as HOST:PORT, not '" + address + "'");
}

std::string FirstScene(const std::string& developmentScene) {
    if (developmentScene.empty()) return "Preloader";
    std::vector<std::string> names = Engine::Content::List("scenes/test");
    for (std::string& name : names) name.erase(0, name.rfind('/') + 1);
    if (std::ranges::find(names, developmentScene) != names.end()) return "test/" + developmentScene;
    throw Engine::ArgumentError("There is no development scene '" + developmentScene +
                                "'. Choose from: " + Engine::Join(names, ", "));
}

// Better to say so now than to lose the player's progress later.
void CheckProfileIsWritable() {
    Engine::WriteFile(Engine::Profile::Folder() + "/README.txt",
                      "Strandvoll keeps one player's settings and progress here.\n");
}

}

struct Application::Services {
    // What a server does, for a player who has none.
    struct Embedded {
        const Server::BackendOptions Options =
            Server::BackendOptions::ForDataFolder(Engine::Profile::Folder() + "/server", /*testPurchases*/ true);
        Server::Backend Backend{Options};
        Server::EmbeddedRoomService Rooms{Options.Tokens};
    };

    explicit Services(const std::string& server)
        : Own(server.empty() ? std::make_unique<Embedded>() : nullptr),
          Backend(Own ? Online::MakeEmbeddedBackendLink(
                            [this](std::string_view request) { return Own->Backend.Handle(request); })
                      : Online::MakeHttpBackendLink("http://" + server)),
          Dial(Own ? Own->Rooms.MakeDialer() : Online::MakeUdpDialer()),
          Rooms(Engine::Content::Load<GameCore::Network::RelayIntegration::RoomServiceSettings>("configs/room_service")
                    ->ForClient(server),
                Dial) {
        Rooms.PumpEveryFrame();
    }

    const std::unique_ptr<Embedded> Own;
    Online::BackendClient Backend;
    Online::Dialer Dial;
    Online::RoomClient Rooms;
};

void Application::Prepare(const ApplicationOptions& options) {
    if (!options.Server.empty()) CheckServerAddress(options.Server);
    if (!options.Profile.empty()) Engine::Profile::SetFolder(options.Profile);
    CheckProfileIsWritable();
}

Application::Application(const ApplicationOptions& options) {
    Prepare(options);
    const std::string firstScene = FirstScene(options.DevelopmentScene);

    _services = std::make_unique<Services>(options.Server);
    try {
        Di::ProjectContext::Start(*this);
        Engine::KeepAcrossScenes(*Engine::InstantiateContent("views/console/performance_overlay"));
        Engine::LoadScene(firstScene);
    } catch (...) {
        // No destructor will run, and the containers must not outlive the clients.
        Engine::ResetAll();
        throw;
    }
}

// The containers' services talk to the clients until the very end, so those go last.
Application::~Application() { Engine::ResetAll(); }

void Application::InstallBindings(Di::Container& container) {
    container.BindInstance(_services->Backend);
    container.BindInstance(_services->Dial);
    container.BindInstance(_services->Rooms);
    Online::BindPhoneServices(container);
    container.Install<GameCore::Logging::DebuggerInstaller>();
    Engine::Content::Load<GameInstaller>("game_installer")->InstallBindings(container);
}

}
