// The real backend with its data in the test's folder, reached in the process or over loopback HTTP.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/base/clock.h"
#include "platform/base/files.h"
#include "platform/base/json/value.h"
#include "platform/base/loop.h"
#include "platform/online/backend/backend_link.h"
#include "platform/online/backend/protocol.h"
#include "platform/online/http/http.h"
#include "server/backend/backend.h"
#include "tests/support/device_code.h"

namespace Testing {

enum class BackendLink { Embedded, Http };

class BackendHost : public Engine::Tracked {
public:
    explicit BackendHost(BackendLink kind = BackendLink::Embedded, bool testPurchases = true)
        : Options(MakeOptions(testPurchases)), Backend(Options) {
        Engine::Loop::On(Engine::Phase::Input, this, [this] { _now = Engine::Time::UtcMilliseconds(); });
        if (kind == BackendLink::Embedded) return;
        _http.emplace(
            "127.0.0.1", 0, Online::BackendRequestPath, Online::MaxBackendRequestBytes,
            [this](std::string_view request, const std::string& peer) { return Backend.Handle(request, peer); },
            Options.Http);
        _address = "http://127.0.0.1:" + std::to_string(_http->Port());
    }

    std::unique_ptr<Online::IBackendLink> MakeLink() {
        if (!_address.empty()) return Online::MakeHttpBackendLink(_address);
        return Online::MakeEmbeddedBackendLink([this](std::string_view request) -> Online::IBackendLink::Answer {
            if (_down || (!Unreachable.empty() && request.find(Unreachable) != request.npos)) return std::nullopt;
            for (const auto& [part, answer] : Forged) {
                if (request.find(part) != request.npos) return answer;
            }
            Online::IBackendLink::Answer answer = Backend.Handle(request);
            if (Tap) Tap(request, answer);
            return answer;
        });
    }

    void ShutDown() {
        _down = true;
        _http.reset();
    }

    // Steps frames until `done`. Over HTTP the frames stand still in game time, and the limit is in real time.
    void Await(const std::function<bool()>& done) const {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!_address.empty() && !done() && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            Engine::Loop::Step(0);
        }
        if (!Engine::Loop::RunUntil(done)) throw Engine::Error("What the test waits for did not happen");
    }

    // The whole answer of a function that says `code` and `data`, for Forged.
    static std::string FunctionAnswer(int code, const std::string& data) {
        Json::Value answer;
        answer["Result"]["FunctionResult"] = Json::Value::Object({{"Code", code}, {"Data", data}});
        return answer.ToString();
    }

    // In the process only: requests that hold this text get no answer; those that hold a key get that answer.
    std::string Unreachable;
    std::vector<std::pair<std::string, std::string>> Forged;
    // In the process only: sees every request that the backend answered, and may change the answer.
    std::function<void(std::string_view request, Online::IBackendLink::Answer& answer)> Tap;

    const Server::BackendOptions Options;
    Server::Backend Backend;

private:
    Server::BackendOptions MakeOptions(bool testPurchases) {
        auto options = Server::BackendOptions::ForDataFolder(Engine::Profile::Folder() + "/server", testPurchases);
        options.UtcNow = [this] { return _now.load(); };
        return options;
    }

    std::atomic<std::int64_t> _now = Engine::Time::UtcMilliseconds();  // The game's clock, for the server's threads.
    std::string _address;
    bool _down = false;
    std::optional<Online::HttpServer> _http;
};

}
