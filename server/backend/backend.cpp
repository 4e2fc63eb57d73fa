#include "server/backend/backend.h"

#include <mutex>

#include "platform/base/clock.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "server/backend/operations/operations.h"

namespace Server {

BackendOptions BackendOptions::ForDataFolder(const std::filesystem::path& dataFolder, bool testPurchases) {
    std::filesystem::create_directories(dataFolder);
    return {.DocumentsFolder = std::filesystem::path(Engine::ContentFolder()) / "backend",
            .DatabaseFile = dataFolder / "backend.sqlite",
            .TestPurchases = testPurchases,
            .UtcNow = Engine::Time::UtcMilliseconds,
            .Tokens = RoomTokens::LoadOrCreate(dataFolder),
            .Matches = MatchRecord(Engine::Time::UtcMilliseconds)};
}

struct Backend::State {
    explicit State(BackendOptions options)
        : Options(std::move(options)),
          Documents(Documents::Load(Options.DocumentsFolder)),
          Store(Options.DatabaseFile),
          NewAccounts(Options.MaxNewAccountsPerAddress, Options.NewAccountIntervalMilliseconds) {}

    Json::Value Run(const Json::Value& request, std::string_view peer);

    const BackendOptions Options;
    const Server::Documents Documents;
    std::mutex Turn;
    Server::Store Store;
    NewAccountLimit NewAccounts;  // Within the turn.
};

Json::Value Backend::State::Run(const Json::Value& request, std::string_view peer) {
    const Operation* operation = FindOperation(request.At("Operation").AsString());
    if (!operation) throw Refusal{BackendError::InvalidRequest};

    const std::scoped_lock lock(Turn);
    Database::Transaction transaction = Store.Begin();
    Call call{Store, Documents, Options, Options.UtcNow(), {}, request["Parameters"], NewAccounts, AddressGroup(peer)};
    if (operation->Access == Access::Player) {
        const std::optional<PlayerId> owner = Store.FindByTicket(request["Ticket"].AsText(), call.Now);
        if (!owner) throw Refusal{BackendError::NotAuthenticated};
        RequireGoodStanding(call, *owner);
        call.Caller = *owner;
    }
    Json::Value result = operation->Run(call);
    transaction.Commit();
    return result;
}

Backend::Backend(BackendOptions options) : _state(std::make_unique<State>(std::move(options))) {}

Backend::~Backend() = default;

std::string Backend::Handle(std::string_view request, std::string_view peer) {
    const auto answer = [](const char* member, Json::Value value) {
        return Json::Value::Object({{member, std::move(value)}}).ToString();
    };
    const auto failure = [&](BackendError error) { return answer("Error", static_cast<std::int32_t>(error)); };

    if (request.size() > Online::MaxBackendRequestBytes) return failure(BackendError::InvalidRequest);
    try {
        return answer("Result", _state->Run(Json::Value::ParseObject(request), peer));
    } catch (const FunctionRefusal& refusal) {
        return answer("Result", FunctionAnswer(refusal.Code, refusal.Data));
    } catch (const Refusal& refusal) {
        return failure(refusal.Error);
    } catch (const Json::Error&) {
        return failure(BackendError::InvalidRequest);
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("Backend request failed: ") + error.what());
        return failure(BackendError::ServerFault);
    }
}

}  // namespace Server
