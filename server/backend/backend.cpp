#include "server/backend/backend.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/base/clock.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/log_throttle.h"
#include "platform/base/turns.h"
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
          NewAccounts{{Options.MaxNewAccountsPerAddress, Options.NewAccountIntervalMilliseconds},
                      {Options.MaxNewAccountsPerBlock, Options.NewAccountIntervalMillisecondsPerBlock}} {
        // In memory, the record would go with the store anyway.
        if (Options.DatabaseFile.empty()) return;
        Matches.Restore(Store.Matches(), Store.MatchesSeen());
        WriteMatches();
        MatchWriter = std::jthread([this](std::stop_token stop) {
            while (!stop.stop_requested()) {
                if (Matches.AwaitChanges(stop, SeenInterval) && !WriteMatches(stop))
                    Pause(stop, std::chrono::seconds(1));
            }
            WriteMatches();
        });
    }

    Json::Value Run(const Json::Value& request, std::string_view peer);

    // A stranger can keep rooms of many players who came and went many times, and change them without end, while
    // the writer holds the turn that every request waits for. So each write takes a bounded part of what changed,
    // and the writer then leaves the turn to the requests for four times as long as it held it: it takes a fifth of
    // the backend's time at most, and what changes again meanwhile is written once.
    static constexpr std::size_t MostEntriesPerWrite = 4096;  // Players and their stays.
    static constexpr int PauseForEachTimeHeld = 4;
    // While a match is being played and nothing changes, the writer writes down this often that the server still
    // sees it so: a match that a kill cuts ends at most this long before it. One row, once a second. With only
    // closed matches, or none, nothing is written until something changes, so that an idle server leaves the disk
    // and the turn alone.
    static constexpr std::chrono::milliseconds SeenInterval{1000};

    // Writes down what the room service changed in the record, so that a restart between a match and its results
    // pays as if none happened, and with the last part of it that the record was so when the changes were taken.
    // Each match is written as it is when its part is written, and held only meanwhile. The room service only hands
    // its changes over, and waits for no disk. With a `pace` that can stop, the writer pauses between its writes as
    // above. False when the changes could not be written; they are then kept for the next time.
    bool WriteMatches(std::stop_token pace = {}) {
        const MatchRecord::Changes changes = Matches.TakeChanges();
        std::size_t next = 0;
        for (bool first = true; first || next < changes.Kept.size(); first = false) {
            const auto start = std::chrono::steady_clock::now();
            std::size_t end = next;
            const bool written = Engine::Guarded(
                [&] {
                    const std::scoped_lock lock(Turn);
                    Database::Transaction transaction = Store.Begin();
                    if (first) {
                        for (const MatchRecord::MatchId id : changes.Forgotten) Store.ForgetMatch(id);
                    }
                    for (std::size_t entries = 0; end < changes.Kept.size() && entries < MostEntriesPerWrite; ++end) {
                        const std::shared_ptr<const HostedMatch> match = Matches.Share(changes.Kept[end]);
                        if (!match) continue;  // Forgotten since, which the next changes write down.
                        for (const HostedMatch::Member& member : match->Members) entries += 1 + member.Stays.size();
                        Store.SaveMatch(changes.Kept[end], *match);
                    }
                    if (end == changes.Kept.size()) Store.SaveMatchesSeen(changes.Seen);
                    transaction.Commit();
                },
                MatchWriteFailures, "Writing down the hosted matches");
            if (!written) {
                MatchRecord::Changes left;
                left.Kept.assign(changes.Kept.begin() + static_cast<std::ptrdiff_t>(next), changes.Kept.end());
                if (first) left.Forgotten = changes.Forgotten;
                Matches.ReturnChanges(left);
                return false;
            }
            next = end;
            if (pace.stop_possible()) Pause(pace, PauseForEachTimeHeld * (std::chrono::steady_clock::now() - start));
        }
        return true;
    }

    // Before the next write, or before trying a full or failing disk again.
    static void Pause(std::stop_token stop, std::chrono::steady_clock::duration length) {
        std::mutex lock;
        std::unique_lock held(lock);
        std::condition_variable_any().wait_for(held, stop, length, [] { return false; });
    }

    const BackendOptions Options;
    const Server::Documents Documents;
    // Every request and every write of the record take it, one at a time; the requests waiting for it take turns by
    // their addresses' blocks, so that a stranger's many requests hold it once in each round of those that wait.
    Engine::TurnLock Turn;
    Server::Store Store;
    NewAccountLimits NewAccounts;  // Within the turn.
    std::int64_t StartedAt = 0;    // At the first request, within the turn.
    // Whoever finds a request that fails can send it again and again.
    Engine::Log::Throttle Failures{"Failed backend requests"};
    MatchRecord Matches = Options.Matches;
    Engine::Log::Throttle MatchWriteFailures{"Hosted matches not written"};
    std::jthread MatchWriter;  // Last, so that it ends first.
};

Json::Value Backend::State::Run(const Json::Value& request, std::string_view peer) {
    const Operation* operation = FindOperation(request.At("Operation").AsString());
    if (!operation) throw Refusal{BackendError::InvalidRequest};

    const std::string address = AddressGroup(peer);
    const Engine::TurnLock::Held turn(Turn, Engine::Claimant::At(address));
    Database::Transaction transaction = Store.Begin();
    const std::int64_t now = Options.UtcNow();
    if (StartedAt == 0) StartedAt = now;
    Call call{Store, Documents, Options, now, {}, request["Parameters"], NewAccounts, address, StartedAt};
    if (operation->Access == Access::Player) {
        call.Ticket = request["Ticket"].AsText();
        const std::optional<PlayerId> owner = Store.FindByTicket(call.Ticket, call.Now);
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
        _state->Failures.Error(std::string("Backend request failed: ") + error.what());
        return failure(BackendError::ServerFault);
    }
}

}  // namespace Server
