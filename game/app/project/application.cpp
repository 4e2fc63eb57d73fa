/*
 * Puts one run of the game together and takes it apart. The options are checked, then the backend
 * and room clients are made, linked to services in this process or to the given server; after that
 * the project container binds them and the first scene loads. The clients must exist before the
 * container and outlive it, so the destructor and a failed constructor both reset the engine while
 * _services is still alive.
 */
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
#include "platform/online/http/http.h"
#include "platform/online/phone/phone.h"
#include "platform/online/rooms/room_client.h"
#include "server/backend/backend.h"
#include "server/rooms/room_hosts.h"

namespace GameLayer {

namespace {

// The server's "host:port", and the address of its backend.
struct ServerAddress {
    // Never carries the scheme, even when the option did.
    std::string HostAndPort;
    std::string Backend;
};

ServerAddress ParseServerAddress(const std::string& address) {
    std::smatch parts;
    const bool fits = std::regex_match(address, parts, std::regex(R"((https?://)?([\w.-]+:(\d{1,5})))"));
    // Five digits keep stoi from overflowing but still allow 0 and 65536 to 99999, which are
    // refused here. When nothing fits, the test ends before parts[3] is read.
    if (!fits || std::stoi(parts[3]) == 0 || std::stoi(parts[3]) > 65535)
        throw Engine::ArgumentError("The server must be given as HOST:PORT or https://HOST:PORT, not '" + address +
                                    "'");
    const std::string scheme = parts[1].matched ? parts[1].str() : "http://";
    return {parts[2], scheme + parts[2].str()};
}

void CheckServerCertificates(const ApplicationOptions& options) {
    if (options.ServerCertificates.empty()) return;
    // Without a server the parse itself throws, so certificates alone are refused too.
    if (!ParseServerAddress(options.Server).Backend.starts_with("https://"))
        throw Engine::ArgumentError("Certificates are for a server given as https://HOST:PORT");
    Online::RequireCertificates(options.ServerCertificates);
}

std::string FirstScene(const std::string& developmentScene) {
    if (developmentScene.empty()) return "Preloader";
    std::vector<std::string> names = Engine::Content::List("scenes/test");
    // Keeps what follows the last slash. A name without one stays whole, because npos + 1 wraps to
    // 0.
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
        // Stays first: members are built in this order, and both services below read it.
        const Server::BackendOptions Options =
            Server::BackendOptions::ForDataFolder(Engine::Profile::Folder() + "/server", /*testPurchases*/ true);
        Server::Backend Backend{Options};
        Server::EmbeddedRoomService Rooms{Options.Tokens, {}, Options.Matches};
    };

    // Own decides the rest: with it, the backend link and the dialer lead into this process,
    // without it to the server. The link's lambda captures this, so a Services object has to stay
    // where it was built.
    explicit Services(const ApplicationOptions& options)
        : Own(options.Server.empty() ? std::make_unique<Embedded>() : nullptr),
          Server(Own ? ServerAddress{} : ParseServerAddress(options.Server)),
          Backend(Own ? Online::MakeEmbeddedBackendLink(
                            [this](std::string_view request) { return Own->Backend.Handle(request); })
                      : Online::MakeHttpBackendLink(Server.Backend, options.ServerCertificates)),
          Dial(Own ? Own->Rooms.MakeDialer() : Online::MakeUdpDialer()),
          Rooms(Engine::Content::Load<GameCore::Network::RelayIntegration::RoomServiceSettings>("configs/room_service")
                    ->ForClient(Server.HostAndPort),
                Dial) {
        Rooms.PumpEveryFrame();
    }

    // Declared first and so destroyed last, after the clients that call into it.
    const std::unique_ptr<Embedded> Own;
    const ServerAddress Server;
    Online::BackendClient Backend;
    Online::Dialer Dial;
    Online::RoomClient Rooms;
};

void Application::Prepare(const ApplicationOptions& options) {
    // Called only for the error it throws; the result is parsed again in Services.
    if (!options.Server.empty()) ParseServerAddress(options.Server);
    CheckServerCertificates(options);
    // Follows the checks, so a bad option leaves the folder as it was, and precedes the write,
    // which must test the chosen folder.
    if (!options.Profile.empty()) Engine::Profile::SetFolder(options.Profile);
    CheckProfileIsWritable();
}

Application::Application(const ApplicationOptions& options) {
    Prepare(options);
    // Resolved before any service starts, so a mistyped scene name costs nothing to undo.
    const std::string firstScene = FirstScene(options.DevelopmentScene);

    // InstallBindings() dereferences _services, so it must be set before the container starts.
    _services = std::make_unique<Services>(options);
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

// Binds clients that _services goes on owning.
void Application::InstallBindings(Di::Container& container) {
    container.BindInstance(_services->Backend);
    container.BindInstance(_services->Dial);
    container.BindInstance(_services->Rooms);
    Online::BindPhoneServices(container);
    container.Install<GameCore::Logging::DebuggerInstaller>();
    Engine::Content::Load<GameInstaller>("game_installer")->InstallBindings(container);
}

}
