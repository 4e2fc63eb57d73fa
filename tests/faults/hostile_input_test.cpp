// Real traffic of a real match, recorded as it happens and changed by a seeded mutator, fed to what reads it: the
// room-event handlers through the room client, the room service, the backend, the readers of the backend's answers,
// preferences and navigation bytes. None may crash, hang or trip a sanitizer; errors in the log are expected.
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>

#include "game/console/screen/command_history.h"
#include "game/core/common/network_codes.h"
#include "game/gameplay/bots/navigation/recast_manager.h"
#include "game/settings/local/serialized_user_settings.h"
#include "platform/base/preferences.h"
#include "platform/online/rooms/wire/messages.h"
#include "server/rooms/room_service.h"
#include "tests/faults/mutator.h"
#include "tests/support/game/world_rig.h"

namespace {

using RecastManager = Plugins::RecastNavigation::Recast::Vessin::RecastManager;

std::string Text(Online::Bytes bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

std::vector<uint8_t> Packet(const std::string& text) { return {text.begin(), text.end()}; }

// What crossed the links, a few of each kind: a match sends the same snapshots thousands of times.
struct Traffic {
    void Add(std::vector<std::string>& list, std::string packet) {
        const std::string kind = packet.substr(0, 2);
        if (++_counts[{&list, kind}] <= 40) list.push_back(std::move(packet));
    }

    std::vector<std::string> ToService, ToClients;
    std::map<std::pair<const void*, std::string>, int> _counts;
};

// A client's link that records both ways, and passes on the packets that a test slips in as if the service sent them.
// One device's links, one after another.
struct Tap {
    bool Recording = true;
    std::deque<std::vector<uint8_t>> Injected;
};

class TappedLink final : public Online::ILink {
public:
    TappedLink(std::unique_ptr<Online::ILink> inner, Traffic& traffic, std::shared_ptr<Tap> tap)
        : _inner(std::move(inner)), _traffic(traffic), _tap(std::move(tap)) {}

    std::optional<Online::LinkEvent> Poll() override {
        if (!_tap->Injected.empty()) {
            Online::LinkEvent event{.Type = Online::LinkEvent::Kind::Received,
                                    .Packet = std::move(_tap->Injected.front())};
            _tap->Injected.pop_front();
            return event;
        }
        std::optional<Online::LinkEvent> event = _inner->Poll();
        if (_tap->Recording && event && event->Type == Online::LinkEvent::Kind::Received)
            _traffic.Add(_traffic.ToClients, Text(event->Packet));
        return event;
    }

    void Send(Online::PeerId peer, Online::Bytes packet, bool reliable) override {
        if (_tap->Recording) _traffic.Add(_traffic.ToService, Text(packet));
        _inner->Send(peer, packet, reliable);
    }
    void Flush() override { _inner->Flush(); }
    void Close(Online::PeerId peer, Online::DisconnectCause cause) override { _inner->Close(peer, cause); }
    void SetKeepAlive(double seconds) override { _inner->SetKeepAlive(seconds); }

private:
    std::unique_ptr<Online::ILink> _inner;
    Traffic& _traffic;
    std::shared_ptr<Tap> _tap;
};

// A room service's end of a link, for a test that plays every peer: what it is given arrives, and what is sent goes.
class ScriptedPeers final : public Online::ILink {
public:
    std::optional<Online::LinkEvent> Poll() override {
        if (Events.empty()) return std::nullopt;
        Online::LinkEvent event = std::move(Events.front());
        Events.pop_front();
        return event;
    }
    void Send(Online::PeerId, Online::Bytes, bool) override { ++Sent; }
    void Close(Online::PeerId peer, Online::DisconnectCause) override { Closed.insert(peer); }

    std::deque<Online::LinkEvent> Events;
    std::set<Online::PeerId> Closed;
    long Sent = 0;
};

// A match of two players and six bots that ends its one round, with everything that crossed the links written down.
class RecordedMatch : public Testing::WorldRig {
protected:
    void SetUp() override {
        _host.Tap = [this](std::string_view request, Online::IBackendLink::Answer& answer) {
            if (Mutating && answer && _mutator.Below(3) == 0) {
                answer = _mutator.Mutate(*answer, _answers);
                ++MutatedAnswers;
            }
            if (!Mutating) {
                _requests.emplace_back(request);
                if (answer) _answers.push_back(*answer);
            }
        };
        Begin({.Players = 2, .FillUpTo = 8, .Config = _config, .RoundSeconds = _roundSeconds});
        Started();
        Engine::Loop::RunUntil([] { return false; }, 14);
        for (const auto& tap : _taps) tap->Recording = false;
        ASSERT_THAT(_log.Errors, testing::IsEmpty());
        ASSERT_FALSE(_traffic.ToService.empty());
        ASSERT_FALSE(_traffic.ToClients.empty());
    }

    // Hostile input is logged; that is what the log is for.
    void TearDown() override {
        _log.Errors.clear();
        Testing::WorldRig::TearDown();
    }

    virtual void Started() {}

    Online::Dialer Dial() override {
        const auto tap = _taps.emplace_back(std::make_shared<Tap>());
        return [this, tap, inner = Testing::WorldRig::Dial()](const std::string& address) {
            return std::make_unique<TappedLink>(inner(address), _traffic, tap);
        };
    }

    // The round ends within the recording, so that the results are reported too.
    int _roundSeconds = 8;
    std::string _config = "DeathMatchConfig";
    Traffic _traffic;
    std::vector<std::shared_ptr<Tap>> _taps;
    std::vector<std::string> _requests, _answers;
    Testing::Mutator _mutator{static_cast<std::uint64_t>(Testing::FuzzEnvironment("STRANDVOLL_FUZZ_SEED", 23))};
    bool Mutating = false;
    long MutatedAnswers = 0;
};

// A match whose round goes on, so that every handler of the round still listens.
class RunningMatch : public RecordedMatch {
protected:
    RunningMatch() { _roundSeconds = 600; }
};

// A capture point's round that ends within the recording, so that the clients' objective totals are in it too. A
// player stands in the point, which takes two seconds here, so that it is captured and reported. The handlers listen
// until the match is left.
class CapturePointMatch : public RecordedMatch {
protected:
    CapturePointMatch() {
        _config = "CapturePointConfig";
        Engine::Content::AddText("tables/game_objectives", R"(
type: GameObjectivesData
data:
  capture_point: {objectiveType: CapturePoint, name: A, maxObjectiveValue: 2}
)");
    }

    void Started() override { Place(Player(1).Avatar(), {0, 0, 0}); }
};

// Each event reaches a player's room client as if the service had relayed it, and so every room-event handler of its
// match: damage, entities, ownership, snapshots, inventory, objectives, the lobby and the game's states. The players
// take turns, so that the master's handlers hear them too. What the service would not relay, because it is no event,
// is the next test's part. The events of the `favoured` codes are rare in a match, so they come twenty times as
// often. Answers how many of the events fed had each code.
std::map<int, long> FeedHostileEvents(const Traffic& traffic, std::vector<std::shared_ptr<Tap>>& taps,
                                      const std::set<int>& favoured = {}, long shortForm = 4000,
                                      float secondsPerStep = Engine::Loop::DefaultFrame) {
    std::vector<std::string> events;
    for (const std::string& packet : traffic.ToClients) {
        if (static_cast<uint8_t>(packet[0]) != static_cast<uint8_t>(Online::Wire::Notice::Event)) continue;
        const std::vector<uint8_t> bytes = Packet(packet);
        MessagePack::Reader reader(bytes);
        reader.Read<Online::Wire::Notice>();
        const int code = Online::Wire::Decode<Online::Wire::Event>(reader).EventCode;
        events.insert(events.end(), favoured.contains(code) ? 20 : 1, packet);
    }
    Online::EventTable table;
    std::map<int, long> fed;
    long count = 0;
    Testing::Fuzz(
        events, shortForm,
        [&](const std::string& input) {
            const std::vector<uint8_t> packet = Packet(input);
            int code = 0;
            try {
                MessagePack::Reader reader(packet);
                if (reader.Read<Online::Wire::Notice>() != Online::Wire::Notice::Event) return false;
                code = Online::Wire::Decode<Online::Wire::Event>(reader).EventCode;
                Online::Wire::ReadContent(reader.Remaining(), table);
            } catch (const Engine::Error&) {
                return false;
            }
            ++fed[code];
            taps.at(static_cast<size_t>(count % 2))->Injected.push_back(packet);
            if (++count % 20 == 0) Engine::Loop::Step(secondsPerStep);
            return true;
        },
        5);
    Engine::Loop::StepFrames(10);
    return fed;
}

TEST_F(RunningMatch, RoomEventHandlersSurviveHostileEvents) {
    FeedHostileEvents(_traffic, _taps);
    for (Testing::Device& device : _devices)
        EXPECT_TRUE(device.Rooms.InRoom()) << "An event that can be read is no reason to leave";
}

// A match whose round outlasts an hour of the loop's clock.
class LongMatch : public RecordedMatch {
protected:
    LongMatch() { _roundSeconds = 36000; }
};

// Another player sends the recorded events, changed, for minutes of the clock (an hour with STRANDVOLL_FUZZ_SCALE=18):
// twenty every second. Whatever they make the game log, each kind's lines are written at a bounded rate, and the rest
// are counted in summaries.
TEST_F(LongMatch, HostileEventsWriteABoundedLog) {
    struct Written : Engine::Tracked {
        long Lines = 0, Bytes = 0, Summaries = 0, Counted = 0;
    } written;
    Engine::Log::Received().Add(&written, [&](const std::string& text, const std::string& context, Engine::LogType) {
        ++written.Lines;
        written.Bytes += std::ssize(text) + std::ssize(context) + 1;
        const size_t marker = text.find("caused by others: ");
        if (marker == text.npos) return;
        ++written.Summaries;
        written.Counted += std::strtol(text.c_str() + marker + 18, nullptr, 10);
    });
    const double start = Engine::Time::RealSeconds();
    std::map<int, long> fed = FeedHostileEvents(_traffic, _taps, {}, 4000, 1.0f);
    const double minutes = (Engine::Time::RealSeconds() - start) / 60;
    long events = 0;
    for (const auto& [code, count] : fed) events += count;
    std::printf(
        "%ld events in %.1f min wrote %ld lines, %ld bytes (%.0f bytes a minute), %ld more counted in %ld "
        "summaries\n",
        events, minutes, written.Lines, written.Bytes, written.Bytes / minutes, written.Counted, written.Summaries);
    EXPECT_GT(written.Summaries, 0) << "What is held back is counted";
    EXPECT_GT(written.Counted, written.Lines) << "Most of what hostile events cause is only counted";
    // No more than 3 MB in an hour.
    EXPECT_LT(written.Bytes / minutes, 50'000.0);
    for (Testing::Device& device : _devices) EXPECT_TRUE(device.Rooms.InRoom());
}

// The totals are only sent as a round ends, so this recording is the one that has them.
TEST_F(CapturePointMatch, ObjectiveHandlersSurviveHostileEvents) {
    using ::Common::Network::EventCode;
    const std::set<int> objectives{static_cast<int>(EventCode::CheckObjective),
                                   static_cast<int>(EventCode::ObjectiveTotals)};
    std::map<int, long> fed = FeedHostileEvents(_traffic, _taps, objectives);
    for (const EventCode code : {EventCode::CheckObjective, EventCode::ObjectiveTotals}) {
        EXPECT_GT(fed[static_cast<int>(code)], 0) << Engine::EnumName(code);
        std::printf("Fed %ld of %s\n", fed[static_cast<int>(code)], Engine::EnumName(code).c_str());
    }
    EXPECT_TRUE(_log.HasWarning("Objective time")) << "The changed totals reach the handler's checks";
    for (Testing::Device& device : _devices)
        EXPECT_TRUE(device.Rooms.InRoom()) << "An event that can be read is no reason to leave";
}

// A room client of its own reads every notice of the match, changed, and connects again whenever one broke the
// protocol.
TEST_F(RecordedMatch, TheRoomClientSurvivesHostileNotices) {
    struct ClientEnd final : Online::ILink {
        std::optional<Online::LinkEvent> Poll() override {
            if (Events.empty()) return std::nullopt;
            Online::LinkEvent event = std::move(Events.front());
            Events.pop_front();
            return event;
        }
        void Send(Online::PeerId, Online::Bytes, bool) override {}
        void Close(Online::PeerId, Online::DisconnectCause) override {}
        std::deque<Online::LinkEvent> Events;
    };
    struct Listener final : Online::IConnectionCallbacks,
                            Online::ILobbyCallbacks,
                            Online::IMatchmakingCallbacks,
                            Online::IInRoomCallbacks,
                            Online::IEventCallback {
        void OnEvent(const Online::RoomEvent&) override { ++Events; }
        long Events = 0;
    };

    ClientEnd* end = nullptr;
    Online::RoomClient client(_devices.front().Rooms.ServerSettings(), [&](const std::string&) {
        auto link = std::make_unique<ClientEnd>();
        end = link.get();
        link->Events.push_back({.Type = Online::LinkEvent::Kind::Connected});
        return link;
    });
    Listener listener;
    client.AddCallbackTarget(listener);
    int connections = 0;
    Testing::Fuzz(_traffic.ToClients, 6000, [&](const std::string& input) {
        if (client.State() == Online::ClientState::Disconnected) {
            EXPECT_TRUE(client.ConnectToRegion(client.ServerSettings().Regions.at(0).Code));
            ++connections;
        }
        client.Pump();
        if (end && client.State() != Online::ClientState::Disconnected)
            end->Events.push_back({.Type = Online::LinkEvent::Kind::Received, .Packet = Packet(input)});
        client.Pump();
        return true;
    });
    EXPECT_GT(listener.Events, 0);
    EXPECT_GT(connections, 1);
}

// Four peers that sign in with the match's own greetings, and then send whatever they like. Each connects with the
// sign-in of its greeting beside its handshake, as a client's link introduces itself, changed or not.
TEST_F(RecordedMatch, TheRoomServiceSurvivesHostilePeers) {
    std::vector<std::string> hellos, others;
    for (const std::string& packet : _traffic.ToService)
        (static_cast<uint8_t>(packet[0]) == static_cast<uint8_t>(Online::Wire::Request::Hello) ? hellos : others)
            .push_back(packet);
    ASSERT_FALSE(hellos.empty());
    std::vector<std::string> signIns;
    for (const std::string& hello : hellos) {
        const std::vector<uint8_t> bytes = Packet(hello);
        MessagePack::Reader reader(bytes);
        reader.Read<Online::Wire::Request>();
        const auto greeting = Online::Wire::Decode<Online::Wire::Hello>(reader);
        MessagePack::Buffer buffer;
        const Online::Bytes signIn =
            Online::Wire::EncodeFields(buffer, Online::Wire::SignIn{greeting.AppId, greeting.UserName, greeting.Token});
        signIns.emplace_back(signIn.begin(), signIn.end());
    }
    Testing::Mutator signInChanges(11);

    ScriptedPeers peers;
    double now = 0;
    Server::RoomService service(peers, _host.Options.Tokens, {[&] { return now; }, [] { return int64_t{1}; }},
                                {.MaxConnections = 64});
    Online::PeerId next = 1;
    std::vector<Online::PeerId> connected;
    const auto connect = [&] {
        const Online::PeerId id = next++;
        const std::string& signIn = signIns[id % signIns.size()];
        peers.Events.push_back({.Type = Online::LinkEvent::Kind::Connected,
                                .Peer = id,
                                .Packet = Packet(id % 2 == 0 ? signIn : signInChanges.Mutate(signIn, signIns))});
        peers.Events.push_back(
            {.Type = Online::LinkEvent::Kind::Received, .Peer = id, .Packet = Packet(hellos[id % hellos.size()])});
        connected.push_back(id);
    };
    for (int peer = 0; peer < 4; ++peer) connect();

    Testing::Mutator chooser(7);
    Testing::Fuzz(others, 20000, [&](const std::string& input) {
        const size_t which = static_cast<size_t>(chooser.Below(static_cast<int>(connected.size())));
        if (chooser.Below(500) == 0 || peers.Closed.contains(connected[which])) {
            peers.Events.push_back({.Type = Online::LinkEvent::Kind::Closed, .Peer = connected[which]});
            connected.erase(connected.begin() + static_cast<std::ptrdiff_t>(which));
            connect();
            return false;
        }
        peers.Events.push_back(
            {.Type = Online::LinkEvent::Kind::Received, .Peer = connected[which], .Packet = Packet(input)});
        now += 0.002;
        service.Service();
        return true;
    });
    now += 60;
    service.Service();
    EXPECT_GT(peers.Sent, 0);
}

TEST_F(RecordedMatch, TheBackendAnswersHostileRequests) {
    Testing::Fuzz(_requests, 4000, [&](const std::string& input) {
        const Json::Value answer = Json::Value::ParseObject(_host.Backend.Handle(input));
        EXPECT_TRUE(answer.Contains("Result") != answer.Contains("Error")) << answer.ToString();
        return true;
    });
}

// The player's data loads again and again, while a third of the backend's answers are changed on the way: the backend
// client and every data context read them.
TEST_F(RecordedMatch, ThePlayersDataSurvivesHostileAnswers) {
    Testing::Device& device = _devices.front();
    _worlds.clear();
    Engine::Loop::Step();
    Mutating = true;
    const long loads = Testing::FuzzCount(300);
    for (long load = 0; load < loads; ++load) {
        device.Use();
        device.LogOut();
        device.Root().Load();
        Engine::Loop::RunUntil([&] { return device.Root().IsInitialized() && device.Client.RequestsInFlight() == 0; },
                               3);
    }
    EXPECT_GT(MutatedAnswers, loads);
    std::printf("Fed %ld inputs\n", MutatedAnswers);
}

TEST_F(RecordedMatch, PreferencesSurviveAHostileFile) {
    std::vector<std::string> files;
    for (Testing::Device& device : _devices)
        files.push_back(Engine::ReadFile(device.Profile + "/preferences.txt").value());
    const std::string folder = _folder + "/hostile";
    std::filesystem::create_directories(folder);
    Testing::Fuzz(files, 4000, [&](const std::string& input) {
        std::ofstream(folder + "/preferences.txt", std::ios::binary | std::ios::trunc) << input;  // Unsynced: quick.
        Engine::Profile::SetFolder(folder + "/other");
        Engine::Preferences::Has("");
        Engine::Profile::SetFolder(folder);
        for (const char* key : {"_QualitySettings", "_LanguageKey_", "_PlayerLocalID_", "_UsingGuestAccount",
                                "_previousSessionTicket", "SoundSettings", "JoinedRoomName", "AssessmentKey",
                                "_DebugConsole_HistoryLimit", "_DebugConsole_History"}) {
            Engine::Preferences::GetInt(key);
        }
        try {
            GameCore::GameSettings::SerializedUserSettings::Parse(Engine::Preferences::GetString("_QualitySettings"));
        } catch (const Json::Error&) {
            // Its contract: the settings manager then takes the defaults.
        }
        GameCore::GameConsole::CommandHistory history;
        history.Load();
        return true;
    });
}

// Loads the bytes, and when they are taken asks what the bots ask of a mesh.
bool ExerciseNavigation(const std::string& input) {
    RecastManager::ClearNavMesh();
    try {
        RecastManager::LoadNavigation(Packet(input));
    } catch (const Engine::Error&) {
        return true;  // Its contract, for what is short or inconsistent.
    }
    if (!RecastManager::HasNavMesh()) return true;
    Plugins::RecastNavigation::RecastTypes::PolyPosition point;
    RecastManager::FindRandomPoint(point);
    RecastManager::FindNearestPoly({1, 0, 1}, point);
    const int id = RecastManager::RentAgent({0, 0, 0}, {});
    RecastManager::SetAgentTarget(id, {5, 0, 5});
    RecastManager::CrowdUpdate(0.1f);
    RecastManager::ReturnAgent(id);
    return true;
}

std::string YardNavigation() {
    return Text(
        Engine::Content::Load<Plugins::RecastNavigation::Recast::Vessin::NavMeshData>("yard_navigation")->RawData());
}

// The yard's own mesh, damaged, goes to the loader; what it takes must then answer queries and carry a crowd.
TEST_F(RecordedMatch, NavigationSurvivesHostileBytes) {
    const std::vector<std::string> meshes{YardNavigation()};
    _worlds.clear();
    Engine::Loop::Step();
    Testing::Fuzz(meshes, 3000, ExerciseNavigation);
}

}  // namespace
