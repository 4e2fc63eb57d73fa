#include "bench/rooms/full_rooms.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/base/errors.h"
#include "platform/base/format.h"
#include "platform/base/random.h"
#include "platform/online/rooms/link/udp_link.h"
#include "platform/online/rooms/room_client.h"
#include "server/rooms/room_service.h"

namespace Bench {

namespace {

// What one player of a full room sends in a match, as the end-to-end test of sixteen player processes measured it:
// messages a second, and the mean size of their contents in bytes (58 with the event's header). The game gathers
// them and sends ten times a second.
constexpr double ReliablePerSecond = 36.8, UnreliablePerSecond = 32.6, ContentBytes = 50;
constexpr int SendsPerSecond = 10;

constexpr int RoomSize = 16;
constexpr double TargetMs = 10;
constexpr int TargetRooms = 20, MostRooms = 60;
constexpr double WarmingSeconds = 1, MeasuredSeconds = 4;
constexpr int DriverThreads = 4;
constexpr uint8_t EventCode = 101;
const std::string AppId = "strandvoll";

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::vector<int> AllowedProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    std::vector<int> processors;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set)) processors.push_back(cpu);
    }
    return processors;
}

void PinCallingThread(const std::vector<int>& processors) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int cpu : processors) CPU_SET(cpu, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

// The service alone on one processor, on a thread of its own, as strandvoll_server runs it. It notes how long each
// of its rounds of work takes, which is how long an event can wait in it.
class PinnedService {
public:
    PinnedService(Server::RoomTokens tokens, int processor) {
        _thread = std::jthread([this, tokens = std::move(tokens), processor](std::stop_token stop) {
            PinCallingThread({processor});
            pthread_setname_np(pthread_self(), "room service");
            // Every player comes from the one address, and they all connect at once.
            Server::RoomLimits limits;
            limits.MaxConnectionsPerAddress = limits.MaxHalfOpenConnections = limits.MaxConnections;
            limits.MaxConnectionsPerBlock = limits.MaxStrangersPerAddress = limits.MaxStrangersPerBlock =
                limits.MaxHalfOpenPerAddress = limits.MaxHalfOpenPerBlock = limits.MaxConnections;
            limits.MaxRoomsPerAddress = static_cast<int>(limits.MaxRooms);
            limits.WorkThatAnAddressKeeps = limits.WorkThatAnAddressAlwaysKeeps =
                std::numeric_limits<double>::infinity();
            const auto link = Online::ListenOnUdp("127.0.0.1", 0, limits.Admission());
            const double start = Now();
            Server::RoomService service(*link, tokens, {[start] { return Now() - start; }, UnixSeconds}, limits);
            _port = link->Port();
            // As ServedRoomService::ServeOnce does it.
            for (bool isBehind = false; !stop.stop_requested();) {
                if (!isBehind) link->Wait(0.01);
                const double before = Now();
                isBehind = service.Service();
                const double after = Now();
                const std::lock_guard lock(_mutex);
                if (_measures) _rounds.push_back(static_cast<float>((after - before) * 1000));
                _cpuSeconds = ThreadCpuSeconds();
            }
        });
        while (_port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    uint16_t Port() const { return _port; }
    double CpuSeconds() const { return _cpuSeconds; }

    void SetMeasuring(bool measures) {
        const std::lock_guard lock(_mutex);
        _measures = measures;
    }
    // Milliseconds.
    std::vector<float> TakeRounds() {
        const std::lock_guard lock(_mutex);
        return std::exchange(_rounds, {});
    }

private:
    static int64_t UnixSeconds() {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    std::atomic<uint16_t> _port = 0;
    std::atomic<double> _cpuSeconds = 0;
    std::mutex _mutex;
    bool _measures = false;
    std::vector<float> _rounds;
    std::jthread _thread;
};

// A player of a room who sends what a player of a match sends, stamped with the moment it leaves, and notes how long
// the others' events took to come.
class Player final : public Online::IConnectionCallbacks,
                     public Online::IMatchmakingCallbacks,
                     public Online::IEventCallback {
public:
    Player(uint16_t port, const Server::RoomTokens& tokens, int number, std::string room, bool creates)
        : _client({AppId, {{"Local", "bench", "127.0.0.1:" + std::to_string(port)}}}, Online::MakeUdpDialer(), &Now),
          _room(std::move(room)),
          _creates(creates) {
        char id[17];
        std::snprintf(id, sizeof id, "%X", number + 1);
        const auto expiry = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch() + std::chrono::hours(1))
                                .count();
        _client.SetAuthValues({{"username", id}, {"token", tokens.Issue(id, AppId, expiry)}});
        _client.SetNickName(std::string("Bench ") + id);
        // Every pump sends, so that an event leaves when it is stamped.
        _client.SetSendRate(1000);
        _client.AddCallbackTarget(*this);
        _client.ConnectToRegion("bench");
        _content.resize(static_cast<size_t>(ContentBytes));
        // Players send in step with their own frames, not with each other.
        _nextSend = Now() + Engine::Random(number).NextDouble() / SendsPerSecond;
    }

    bool IsReady() const { return _client.InRoom() && _client.CurrentRoom()->Players().size() == RoomSize; }

    void Pump(double now, bool measures) {
        if (now >= _retryAt && _retryAt > 0) Join();
        if (_client.InRoom() && now >= _nextSend) {
            _nextSend = std::max(_nextSend + 1.0 / SendsPerSecond, now);
            Raise(now, ReliablePerSecond, _reliableDue, true);
            Raise(now, UnreliablePerSecond, _unreliableDue, false);
        }
        _measures = measures;
        _client.Pump();
    }

    std::vector<float> Delays;  // Milliseconds.
    // While measuring. The service may drop these when it is behind.
    int64_t UnreliableSent = 0, UnreliableHeard = 0;
    std::atomic<bool> WasRefused = false;

private:
    void Join() {
        _retryAt = 0;
        if (_creates) {
            _client.CreateRoom(_room, {.MaxPlayers = static_cast<uint8_t>(RoomSize)});
        } else {
            _client.JoinRoom(_room);
        }
    }

    void Raise(double now, double perSecond, double& due, bool reliable) {
        for (due += perSecond / SendsPerSecond; due >= 1; --due) {
            const double stamp = Now();
            std::memcpy(_content.data(), &stamp, sizeof stamp);
            _content[sizeof stamp] = reliable ? 'r' : 'u';
            _client.RaiseEvent(EventCode, std::string_view(_content), {}, reliable);
            if (_measures && !reliable) ++UnreliableSent;
        }
    }

    void OnConnectedToMaster() override { Join(); }
    // The room's creator may not be there yet.
    void OnJoinRoomFailed(Online::MatchFailure) override { _retryAt = Now() + 0.05; }
    // A busy service refuses new rooms.
    void OnCreateRoomFailed(Online::MatchFailure failure) override {
        if (failure != Online::MatchFailure::ServerFull) {
            throw Engine::InvalidOperationError("The room was not made: " + std::to_string(static_cast<int>(failure)));
        }
        WasRefused = true;
    }
    void OnDisconnected(Online::DisconnectCause cause) override {
        std::cerr << "A player of the bench lost the service: " << static_cast<int>(cause) << '\n';
    }

    void OnEvent(const Online::RoomEvent& event) override {
        const auto* content = std::get_if<std::string_view>(&event.Content);
        if (!_measures || event.Code != EventCode || !content || content->size() <= sizeof(double)) return;
        double sent = 0;
        std::memcpy(&sent, content->data(), sizeof sent);
        Delays.push_back(static_cast<float>((Now() - sent) * 1000));
        if ((*content)[sizeof sent] == 'u') ++UnreliableHeard;
    }

    Online::RoomClient _client;
    std::string _room;
    bool _creates;
    bool _measures = false;
    double _retryAt = 0;
    double _nextSend = 0;
    double _reliableDue = 0, _unreliableDue = 0;
    std::string _content;
};

// Pumps its share of the players, as fast as it can, until stopped.
class Drivers {
public:
    Drivers(std::vector<std::vector<Player*>> shares, std::vector<int> processors, const std::atomic<bool>& measures)
        : _cpuSeconds(shares.size()) {
        for (size_t i = 0; i < shares.size(); ++i) {
            _threads.emplace_back([this, share = std::move(shares[i]), processors, &measures, i](std::stop_token stop) {
                PinCallingThread(processors);
                while (!stop.stop_requested()) {
                    const double now = Now();
                    for (Player* player : share) player->Pump(now, measures);
                    _cpuSeconds[i] = ThreadCpuSeconds();
                    // The processors are shared with the service's neighbours, and this costs the delays little.
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            });
        }
    }

    // Of all the threads together.
    double CpuSeconds() const {
        double sum = 0;
        for (const auto& seconds : _cpuSeconds) sum += seconds;
        return sum;
    }

private:
    std::vector<std::atomic<double>> _cpuSeconds;
    std::list<std::jthread> _threads;  // Last, so that they stop before what they use goes.
};

struct Level {
    int AskedRooms;
    int Rooms;            // That got in.
    double P99Ms;         // From one player to another.
    double ServiceP99Ms;  // Of the service's rounds of work.
    double ServiceCoreShare;
    double UnreliableHeardShare;  // Of what the other players of the room sent.
    double DriverCoreShare;       // Of one processor, for each of the players' threads.
};

class Load {
public:
    Load() : _tokens(Server::RoomTokens::WithRandomKey()) {
        std::vector<int> processors = AllowedProcessors();
        if (processors.size() < 2) throw Engine::InvalidOperationError("The bench needs two processors");
        _serviceProcessor = processors.back();
        processors.pop_back();
        _driverProcessors = processors;
        _service = std::make_unique<PinnedService>(_tokens, _serviceProcessor);
    }

    // Adds rooms up to that many, and measures those that got in: a busy service refuses new rooms. Nothing when the
    // players could not all get in otherwise.
    std::optional<Level> MeasureWith(int rooms) {
        while (static_cast<int>(_players.size()) < rooms * RoomSize) {
            const int number = static_cast<int>(_players.size());
            const std::string room = Engine::Format("bench-{0}", number / RoomSize);
            _players.push_back(
                std::make_unique<Player>(_service->Port(), _tokens, number, room, number % RoomSize == 0));
        }

        std::atomic<bool> measures = false;
        std::vector<std::vector<Player*>> shares(DriverThreads);
        for (size_t i = 0; i < _players.size(); ++i) shares[i % DriverThreads].push_back(_players[i].get());
        auto drivers = std::make_unique<Drivers>(shares, _driverProcessors, measures);

        constexpr double MostSecondsToJoin = 30;
        for (const double limit = Now() + MostSecondsToJoin;
             !std::ranges::all_of(_players, [](const auto& player) { return player->IsReady(); });) {
            if (Now() > limit) return std::nullopt;
            if (WasRefused()) {
                // For the rooms that were made to fill.
                std::this_thread::sleep_for(std::chrono::seconds(2));
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const auto ready = std::ranges::count_if(_players, [](const auto& player) { return player->IsReady(); });
        if (ready % RoomSize != 0) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::duration<double>(WarmingSeconds));

        const double cpuBefore = _service->CpuSeconds(), driverCpuBefore = drivers->CpuSeconds(), start = Now();
        measures = true;
        _service->SetMeasuring(true);
        std::this_thread::sleep_for(std::chrono::duration<double>(MeasuredSeconds));
        measures = false;
        _service->SetMeasuring(false);
        const double coreShare = (_service->CpuSeconds() - cpuBefore) / (Now() - start);
        const double driverShare = (drivers->CpuSeconds() - driverCpuBefore) / (Now() - start) / DriverThreads;
        drivers.reset();
        std::vector<float> delays;
        int64_t unreliableSent = 0, unreliableHeard = 0;
        for (const auto& player : _players) {
            delays.insert(delays.end(), player->Delays.begin(), player->Delays.end());
            player->Delays.clear();
            unreliableSent += std::exchange(player->UnreliableSent, 0);
            unreliableHeard += std::exchange(player->UnreliableHeard, 0);
        }
        const double heardShare = static_cast<double>(unreliableHeard) /
                                  static_cast<double>(std::max<int64_t>(unreliableSent, 1) * (RoomSize - 1));
        return Level{rooms,
                     static_cast<int>(ready / RoomSize),
                     P99(std::move(delays)),
                     P99(_service->TakeRounds()),
                     coreShare,
                     heardShare,
                     driverShare};
    }

    bool WasRefused() const {
        return std::ranges::any_of(_players, [](const auto& player) { return player->WasRefused.load(); });
    }

private:
    static float P99(std::vector<float> values) {
        if (values.empty()) return std::numeric_limits<float>::infinity();

        const auto rank = values.begin() + static_cast<ptrdiff_t>(values.size() * 99 / 100);
        std::nth_element(values.begin(), rank, values.end());
        return *rank;
    }

    Server::RoomTokens _tokens;
    int _serviceProcessor;
    std::vector<int> _driverProcessors;
    std::unique_ptr<PinnedService> _service;
    std::vector<std::unique_ptr<Player>> _players;
};

}

void MeasureServedRooms(const std::function<void(std::string_view name, double value)>& report) {
    constexpr double Unmeasured = std::numeric_limits<double>::infinity();
    Load load;
    int fullRooms = 0;
    double atTarget = Unmeasured;
    // Finer near the target.
    for (int rooms = 4; rooms <= MostRooms; rooms += rooms < 16 || rooms >= 24 ? 4 : 2) {
        const std::optional<Level> level = load.MeasureWith(rooms);
        if (!level) {
            std::cerr << rooms << " rooms: the players could not all get in\n";
            break;
        }
        const bool isRefused = level->Rooms < level->AskedRooms;
        if (isRefused) std::cerr << rooms << " rooms asked for, the service refused the rest: ";
        std::cerr << Engine::Format(
            "{0} rooms: p99 {1:F2} ms, of the service's rounds {2:F2} ms, its core {3:F0} % busy, {4:F1} % of the "
            "unreliable events heard, the players' threads {5:F0} % busy\n",
            level->Rooms, level->P99Ms, level->ServiceP99Ms, level->ServiceCoreShare * 100,
            level->UnreliableHeardShare * 100, level->DriverCoreShare * 100);
        if (level->Rooms == TargetRooms) atTarget = level->P99Ms;
        // On a shared machine one level can miss and the next one hold, so the ramp goes on until the service fails.
        if (level->P99Ms <= TargetMs) fullRooms = std::max(fullRooms, level->Rooms);
        if (isRefused) break;
    }
    report("full_rooms", fullRooms);
    report("relay_ms_p99", atTarget);
}

}
