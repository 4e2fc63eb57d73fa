// The server: the room service on a UDP port and the backend on the TCP port of the same number.

#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <optional>

#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/large_pages.h"
#include "platform/base/log.h"
#include "platform/base/log_throttle.h"
#include "platform/online/backend/protocol.h"
#include "platform/online/http/http.h"
#include "server/backend/backend.h"
#include "server/rooms/room_hosts.h"

namespace {

struct Arguments {
    std::string Listen = "127.0.0.1";
    std::uint16_t Port = 7440;
    std::string Data = Engine::Profile::Folder() + "/server";
    bool TestPurchases = false;
    Online::TlsIdentity Tls;
};

std::atomic<bool> stopRequested = false;

constexpr int MaxPortAttempts = 20;

std::int64_t UnixMilliseconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

// Each connection is a descriptor, and the system's first limit is often below what the server allows.
void AllowEveryDescriptor() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

void Serve(const Arguments& arguments) {
    AllowEveryDescriptor();
    Server::BackendOptions options = Server::BackendOptions::ForDataFolder(arguments.Data, arguments.TestPurchases);
    options.UtcNow = UnixMilliseconds;  // There is no player loop here.
    options.Matches = Server::MatchRecord(UnixMilliseconds);
    Server::Backend backend(options);

    // When any port will do, TCP picks: its ports are the ones more often taken. The same number may still be taken
    // for UDP, and then TCP picks again.
    std::optional<Online::HttpServer> http;
    std::optional<Server::ServedRoomService> rooms;
    for (int attempt = 1; !rooms; ++attempt) {
        http.emplace(
            arguments.Listen, arguments.Port, Online::BackendRequestPath, Online::MaxBackendRequestBytes,
            [&backend](std::string_view request, const std::string& peer) { return backend.Handle(request, peer); },
            options.Http, arguments.Tls);
        try {
            rooms.emplace(arguments.Listen, http->Port(), options.Tokens, Server::RoomLimits{}, options.Matches);
        } catch (const Engine::Error&) {
            if (arguments.Port != 0 || attempt == MaxPortAttempts) throw;
            http.reset();
        }
    }

    std::cout << "Listening on " << arguments.Listen << ":" << http->Port() << std::endl;
    // What a peer sends may make a round fail, round after round.
    Engine::Log::Throttle failures("Failed rounds of the room service");
    while (!stopRequested) Engine::Guarded([&] { rooms->ServeOnce(); }, failures);
}

}  // namespace

int main(int count, char** words) {
    Engine::UseLargePages(words);
    Arguments arguments;
    CLI::App app(
        "The Strandvoll server: the room service and the backend. Beyond loopback and a local network, give it "
        "--tls-cert and --tls-key.");
    app.add_option("--listen", arguments.Listen, "Address to listen on")->capture_default_str();
    app.add_option("--port", arguments.Port, "UDP and TCP port; 0 takes a free one")->capture_default_str();
    app.add_option("--data", arguments.Data, "Folder of the database and the token key")->capture_default_str();
    app.add_flag("--test-purchases", arguments.TestPurchases,
                 "Accept the stand-in store's receipts, which cost nothing");
    app.add_option("--tls-cert", arguments.Tls.CertificateFile,
                   "PEM file of the certificate chain, the server's own first: the backend then speaks HTTPS")
        ->check(CLI::ExistingFile);
    app.add_option("--tls-key", arguments.Tls.KeyFile, "PEM file of the certificate's private key")
        ->check(CLI::ExistingFile);
    CLI11_PARSE(app, count, words);
    if (arguments.Tls.CertificateFile.empty() != arguments.Tls.KeyFile.empty()) {
        std::cerr << "--tls-cert and --tls-key go together\n";
        return 1;
    }

    for (const int number : {SIGINT, SIGTERM}) std::signal(number, [](int) { stopRequested = true; });
    Engine::Log::SetConsoleLevel(Engine::LogType::Log);
    try {
        Serve(arguments);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << Engine::Describe(error) << '\n';
        return 1;
    }
}
