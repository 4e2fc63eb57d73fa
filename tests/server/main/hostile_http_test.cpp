// Strangers who try to keep the backend from answering, or to make it hold their memory, over loopback.

#include <gtest/gtest.h>
#include <sys/epoll.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <list>
#include <map>
#include <mutex>
#include <thread>

#include "platform/base/json/value.h"
#include "platform/base/log_throttle.h"
#include "platform/base/loop.h"
#include "platform/online/rooms/link/udp_link.h"
#include "tests/server/main/served_backend.h"
#include "tests/support/log_capture.h"

namespace {

using namespace std::chrono_literals;
using Testing::LoadScale;
using Testing::RawConnection;
using Testing::ServedBackend;
using Testing::TimeHonestRequest;

constexpr auto HonestPatience = 1000ms;  // Generous for a loaded machine; it takes a millisecond or two when idle.

// The address checker keeps what was freed for a while, to catch late use of it.
#ifdef __SANITIZE_ADDRESS__
constexpr bool FreedMemoryGoesBack = false;
#else
constexpr bool FreedMemoryGoesBack = true;
#endif

std::string Address(std::uint16_t port) { return "http://127.0.0.1:" + std::to_string(port); }

// Sends one more byte on every connection at each beat, as a slow client does, until this goes.
class Dribbler {
public:
    Dribbler(std::list<RawConnection>& connections, std::chrono::milliseconds beat)
        : _thread([&connections, beat](std::stop_token stop) {
              while (!stop.stop_requested()) {
                  for (RawConnection& connection : connections) connection.Send("a");
                  std::this_thread::sleep_for(beat);
              }
          }) {}

private:
    std::jthread _thread;
};

TEST(HostileHttp, SlowSendersHoldNoWorkerFromAnHonestRequest) {
    ServedBackend server;
    std::list<RawConnection> slow;
    for (long i = 0; i < 64 * LoadScale(); ++i) {
        slow.emplace_back(server.Port).Send("POST /request HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
    }
    const Dribbler dribbler(slow, 400ms);

    std::chrono::milliseconds slowest{0};
    for (int round = 0; round < 5; ++round) {
        std::this_thread::sleep_for(500ms);
        const auto took = TimeHonestRequest(Address(server.Port));
        ASSERT_TRUE(took) << "no answer while " << slow.size() << " connections sent slowly";
        slowest = std::max(slowest, *took);
    }
    EXPECT_LT(slowest, HonestPatience);
    std::cout << slow.size() << " slow connections: the slowest honest request took " << slowest.count() << " ms\n";
}

TEST(HostileHttp, IdleConnectionsHoldNoWorkerFromAnHonestRequest) {
    ServedBackend server;
    std::list<RawConnection> idle;
    for (long i = 0; i < 400 * LoadScale(); ++i) idle.emplace_back(server.Port);

    std::chrono::milliseconds slowest{0};
    for (int round = 0; round < 5; ++round) {
        std::this_thread::sleep_for(200ms);
        const auto took = TimeHonestRequest(Address(server.Port));
        ASSERT_TRUE(took) << "no answer while " << idle.size() << " connections sat idle";
        slowest = std::max(slowest, *took);
    }
    EXPECT_LT(slowest, HonestPatience);
    std::cout << idle.size() << " idle connections: the slowest honest request took " << slowest.count() << " ms\n";
}

// Each sends a head without end, as fast as the server takes it.
TEST(HostileHttp, EndlessHeadsAreRefusedAndTheirMemoryGoesBack) {
    ServedBackend server;
    ASSERT_TRUE(TimeHonestRequest(Address(server.Port)));
    const std::size_t before = server.ResidentBytes();

    const long headers = 200'000 * LoadScale();
    std::string many;
    for (long i = 0; i < 1000; ++i) many += "X-" + std::to_string(i) + ": y\r\n";
    std::atomic<std::size_t> peak = before;
    std::vector<std::jthread> attackers;
    std::atomic<int> refused = 0;
    for (int i = 0; i < 8; ++i) {
        attackers.emplace_back([&] {
            RawConnection connection(server.Port);
            bool open = connection.Send("POST /request HTTP/1.1\r\nHost: 127.0.0.1\r\n");
            for (long sent = 0; open && sent < headers; sent += 1000) open = connection.Send(many);
            if (open) connection.Send("Content-Length: 2\r\n\r\n{}");
            const auto answer = connection.ReceiveUntilClosed(5s);
            if (!open || (answer && answer->starts_with("HTTP/1.1 431"))) ++refused;
            peak = std::max(peak.load(), server.ResidentBytes());
        });
    }
    attackers.clear();

    EXPECT_EQ(refused, 8);
    ASSERT_TRUE(TimeHonestRequest(Address(server.Port)));
    const std::size_t after = server.ResidentBytes();
    if (FreedMemoryGoesBack) {
        EXPECT_LT(after, before + (16 << 20)) << "held " << (after - before) / 1024 << " KB after the attack";
    }
    std::cout << "8 endless heads: " << before / 1024 << " KB before, at most " << peak / 1024 << " KB during, "
              << after / 1024 << " KB after\n";
}

// Connections that each sit on nearly a whole body: the server holds at most its budget for all of them.
TEST(HostileHttp, UnfinishedBodiesHoldNoMoreThanTheBudget) {
    ServedBackend server;
    ASSERT_TRUE(TimeHonestRequest(Address(server.Port)));
    const std::size_t before = server.ResidentBytes();

    const std::size_t body = Online::MaxBackendRequestBytes;
    const std::string head =
        "POST /request HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body) + "\r\n\r\n";
    const std::string almost(body - 1, ' ');
    std::list<RawConnection> holding;
    std::size_t peak = before;
    for (long i = 0; i < 256 * LoadScale(); ++i) {
        holding.emplace_back(server.Port).Send(head + almost);
        if (i % 64 == 63) peak = std::max(peak, server.ResidentBytes());
    }
    std::this_thread::sleep_for(200ms);
    peak = std::max(peak, server.ResidentBytes());
    const auto took = TimeHonestRequest(Address(server.Port));
    ASSERT_TRUE(took);
    EXPECT_LT(*took, HonestPatience);

    const std::size_t budget = Online::HttpLimits{}.MaxBufferedBytes;
    EXPECT_LT(peak, before + budget + (32 << 20)) << "held " << (peak - before) / 1024 << " KB";
    holding.clear();
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(TimeHonestRequest(Address(server.Port)));
    const std::size_t after = server.ResidentBytes();
    if (FreedMemoryGoesBack) {
        EXPECT_LT(after, before + (16 << 20)) << "held " << (after - before) / 1024 << " KB after the attack";
    }
    std::cout << 256 * LoadScale() << " unfinished bodies: " << before / 1024 << " KB before, at most " << peak / 1024
              << " KB during, " << after / 1024 << " KB after\n";
}

// The server in this process, with limits small enough to reach quickly, and answers `padding` bytes longer.
class SmallServer {
public:
    explicit SmallServer(const Online::HttpLimits& limits, std::size_t padding = 0)
        : Http(
              "127.0.0.1", 0, Online::BackendRequestPath, 1000,
              [padding](std::string_view, const std::string&) { return R"({"Time":1})" + std::string(padding, ' '); },
              limits) {}

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(Http.Port()); }

    Online::HttpServer Http;
};

std::string Request(std::string_view body, const std::string& extraHeaders = {}) {
    return "POST /request HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

TEST(HostileHttp, ARequestMustArriveWholeInTime) {
    SmallServer server({.RequestTime = 600ms});
    std::list<RawConnection> late;
    late.emplace_back(server.Http.Port());  // Silent.
    late.emplace_back(server.Http.Port()).Send("POST /request HTTP/1.1\r\nX-Slow: ");
    late.emplace_back(server.Http.Port()).Send("POST /request HTTP/1.1\r\nContent-Length: 100\r\n\r\n{");
    const auto start = std::chrono::steady_clock::now();
    const Dribbler dribbler(late, 100ms);

    for (RawConnection& connection : late) {
        const auto answer = connection.ReceiveUntilClosed(3s);
        ASSERT_TRUE(answer) << "still open after 3 s";
        EXPECT_TRUE(answer->empty() || answer->starts_with("HTTP/1.1 408")) << *answer;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);

    // A client that sends in time is answered.
    RawConnection honest(server.Http.Port());
    ASSERT_TRUE(honest.Send(Request("{}")));
    const auto answer = honest.ReceiveUntilClosed(3s);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->starts_with("HTTP/1.1 200")) << *answer;
}

TEST(HostileHttp, HeadsOutsideTheLimitsAreRefusedUnread) {
    SmallServer server({});
    std::string manyHeaders;
    for (int i = 0; i < 33; ++i) manyHeaders += "X-" + std::to_string(i) + ": y\r\n";
    const struct {
        std::string Request;
        const char* Status;
    } cases[] = {
        {Request("{}"), "200"},
        {Request("{}", "X-Long: " + std::string(9000, 'y') + "\r\n"), "431"},
        {Request("{}", manyHeaders), "431"},
        {"POST /request HTTP/1.1\r\nContent-Length: 1001\r\n\r\n", "413"},
        {"POST /request HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n", "411"},
        {"POST /request HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}", "400"},
        {"POST /request HTTP/1.1\r\nContent-Length: -2\r\n\r\n{}", "400"},
        {"POST /request HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", "400"},
        {"POST /request HTTP/1.1\r\nX-A: b\r\n folded\r\nContent-Length: 2\r\n\r\n{}", "400"},
        {"GET /request HTTP/1.1\r\n\r\n", "404"},
    };
    for (const auto& [request, status] : cases) {
        RawConnection connection(server.Http.Port());
        connection.Send(request);
        const auto answer = connection.ReceiveUntilClosed(3s);
        ASSERT_TRUE(answer) << request.substr(0, 80);
        EXPECT_TRUE(answer->starts_with(std::string("HTTP/1.1 ") + status)) << request.substr(0, 80) << "\n" << *answer;
    }
}

TEST(HostileHttp, NewConnectionsPushOutTheOldestUnfinishedOnes) {
    SmallServer server({.MaxConnections = 16});
    std::list<RawConnection> idle;
    for (int i = 0; i < 64; ++i) idle.emplace_back(server.Http.Port());
    ASSERT_TRUE(TimeHonestRequest(server.Address()));
    std::this_thread::sleep_for(100ms);
    int open = 0;
    for (RawConnection& connection : idle) open += !connection.ClosedByServer();
    EXPECT_LE(open, 16);
    EXPECT_TRUE(idle.back().Send(Request("{}")));  // The newest were kept.
    const auto answer = idle.back().ReceiveUntilClosed(3s);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->starts_with("HTTP/1.1 200")) << *answer;
}

// Four players behind one address of a school each have a request under way when a stranger fills the server with one
// connection, and then more, at each of many addresses of another block: the room comes from his block, which holds
// the most, and not from the school's address, though it holds more than any one of his.
TEST(HostileHttp, AStrangerAtManyAddressesOfABlockMakesRoomFromItAndNotFromASchool) {
    SmallServer server({.MaxConnections = 16});
    const std::string request = Request("{}");
    std::list<RawConnection> school;
    for (int i = 0; i < 4; ++i) school.emplace_back(server.Http.Port(), "127.0.1.1").Send(request.substr(0, 20));
    std::list<RawConnection> strangers;
    for (int i = 0; i < 48; ++i) {
        strangers.emplace_back(server.Http.Port(), "127.0.0." + std::to_string(10 + i)).Send(request.substr(0, 20));
    }
    // Answered only once the server has taken every connection before it.
    ASSERT_TRUE(TimeHonestRequest(server.Address()));
    int answered = 0;
    for (RawConnection& player : school) {
        player.Send(request.substr(20));
        const auto answer = player.ReceiveUntilClosed(3s);
        answered += answer && answer->starts_with("HTTP/1.1 200");
    }
    EXPECT_EQ(answered, 4);
}

TEST(HostileHttp, UnfinishedRequestsBeyondTheBudgetAreDropped) {
    SmallServer server({.MaxBufferedBytes = 10'000});
    std::list<RawConnection> holding;
    for (int i = 0; i < 40; ++i) {
        holding.emplace_back(server.Http.Port())
            .Send("POST /request HTTP/1.1\r\nContent-Length: 1000\r\n\r\n" + std::string(990, ' '));
    }
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(TimeHonestRequest(server.Address()));
    int open = 0;
    for (RawConnection& connection : holding) open += !connection.ClosedByServer();
    EXPECT_LE(open, 10);
    EXPECT_FALSE(holding.back().ClosedByServer()) << "the newest stays";
}

// Strangers who fill the budget from a few addresses drop their own requests; a player's, older than all of theirs,
// still arrives whole.
TEST(HostileHttp, StrangersWhoFillTheBudgetDropTheirOwn) {
    SmallServer server({.MaxBufferedBytes = 10'000});
    const std::string request = Request(std::string(990, ' '));
    RawConnection player(server.Http.Port());
    player.Send(request.substr(0, 500));
    ASSERT_TRUE(TimeHonestRequest(server.Address()));
    std::list<RawConnection> strangers;
    for (int i = 0; i < 40; ++i)
        strangers.emplace_back(server.Http.Port(), i % 2 ? "127.0.0.2" : "127.0.0.3").Send(request.substr(0, 1000));
    ASSERT_TRUE(TimeHonestRequest(server.Address()));
    int open = 0;
    for (RawConnection& connection : strangers) open += !connection.ClosedByServer();
    EXPECT_LE(open, 10);

    player.Send(request.substr(500));
    const auto answer = player.ReceiveUntilClosed(3s);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->starts_with("HTTP/1.1 200")) << *answer;
}

// Clients that ask for big answers and never read them.
TEST(HostileHttp, AnswersNobodyTakesAreDroppedBeyondTheBudget) {
    SmallServer server({.MaxBufferedBytes = 32 << 20}, 8 << 20);
    std::list<RawConnection> asking;
    for (int i = 0; i < 16; ++i) asking.emplace_back(server.Http.Port()).Send(Request("{}"));
    // Every answer that they asked for is made, and sent as far as their sockets take it or dropped, before the player
    // asks: the budget then finds his the newest of all, however long the workers took on a busy machine.
    for (const auto end = std::chrono::steady_clock::now() + 20s;
         !std::ranges::all_of(asking, &RawConnection::HeardFromServer);) {
        ASSERT_LT(std::chrono::steady_clock::now(), end) << "the server did not answer or drop every request";
        std::this_thread::sleep_for(10ms);
    }
    RawConnection honest(server.Http.Port());
    honest.Send(Request("{}"));
    const auto answer = honest.ReceiveUntilClosed(5s);
    ASSERT_TRUE(answer);
    EXPECT_GT(answer->size(), 8 << 20);
    int whole = 0;
    for (RawConnection& connection : asking) {
        const auto answer = connection.ReceiveUntilClosed(5s);
        whole += answer && answer->size() > (8 << 20);
    }
    EXPECT_GT(whole, 0);
    EXPECT_LT(whole, 16);
}

// Whoever finds a request that fails can send it again and again; each failure must not be a line of the log.
TEST(HostileHttp, RequestsThatFailWriteABoundedLogThatCountsThem) {
    Testing::LogCapture log;
    constexpr int Requests = 300;
    {
        Online::HttpServer failing(
            "127.0.0.1", 0, Online::BackendRequestPath, 1000,
            [](std::string_view, const std::string&) -> std::string { throw Engine::InvalidDataError("no answer"); },
            {});
        for (int i = 0; i < Requests; ++i) {
            RawConnection connection(failing.Port());
            connection.Send(Request("{}"));
            const auto answer = connection.ReceiveUntilClosed(5s);
            ASSERT_TRUE(answer && answer->starts_with("HTTP/1.1 500")) << i;
        }
        for (int i = 0; i < 10; ++i) Engine::Loop::Step();
    }
    int failures = 0, counted = 0;
    for (const std::string& line : log.Errors) {
        if (line.find("no answer") != line.npos) ++failures;
        int more = 0;
        if (std::sscanf(line.c_str(), "Failed HTTP requests: %d more", &more) == 1) counted += more;
    }
    EXPECT_LE(failures, 40);
    EXPECT_EQ(failures + counted, Requests);
}

// What strangers can make the server write, as fast as they can make it: peers that break the room protocol at once,
// and requests that the backend refuses. Each kind of line that they cause is written through a throttle, which lets
// its burst through and then its rate: so the log holds, of each kind, no more lines than that allows in the time that
// the attack took, however many it caused, and an hour of it holds at most the burst and an hour's rate. On the real
// clock, alone; the attack goes on until it has caused twice what a throttle lets through, and fails where a minute
// of it cannot.
TEST(Served, TheLoudestAttacksWriteOfEachKindOfLineNoMoreThanItsThrottleLetsThrough) {
    const Testing::TemporaryFolder folder;
    const std::string logFile = folder.Path + "/server.log";
    const ServedBackend server({}, logFile);
    const std::string address = "127.0.0.1:" + std::to_string(server.Port);
    const Online::Dialer dial = Online::MakeUdpDialer(2);
    const std::vector<std::uint8_t> garbage{0xC1, 0xC1, 0xC1, 0xC1};

    const double seconds = 3.0 * static_cast<double>(LoadScale());
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // At least that long, and until the attack has dropped twice as many peers as a throttle lets lines through
    // meanwhile, so that a throttle can be told from none whatever the machine's speed.
    const Engine::Log::ThrottleRate rate;
    const auto allowedIn = [&](double took) { return rate.Burst + rate.LinesPerMinute * took / 60 + 1; };
    constexpr double MostSeconds = 60;
    std::vector<std::unique_ptr<Online::ILink>> links;
    long dropped = 0, refused = 0;
    while ((elapsed() < seconds || dropped < 2 * allowedIn(elapsed())) && elapsed() < MostSeconds) {
        while (links.size() < 16) links.push_back(dial(address));
        std::erase_if(links, [&](const std::unique_ptr<Online::ILink>& link) {
            while (const auto event = link->Poll()) {
                if (event->Type == Online::LinkEvent::Kind::Connected) {
                    link->Send(Online::ServerPeer, garbage, true);
                    link->Flush();
                }
                if (event->Type == Online::LinkEvent::Kind::Closed) return ++dropped > 0;
            }
            return false;
        });
        RawConnection http(server.Port);
        http.Send(Request(R"({"Operation": "LoginWithDevice", "Parameters": {"DeviceId": "a", "Create": true}})"));
        refused += http.ReceiveUntilClosed(1s).has_value();
    }
    const double took = elapsed();

    // A kind is what a line says before its first figure, the counts of what was held back apart.
    std::map<std::string, int> lines;
    std::size_t longest = 0;
    std::ifstream log(logFile);
    for (std::string line; std::getline(log, line);) {
        ++lines[line.substr(0, line.find_first_of("0123456789"))];
        longest = std::max(longest, line.size());
    }
    const double allowed = allowedIn(took);
    ASSERT_GE(dropped, 2 * allowed) << "the attack dropped " << dropped << " peers in " << took
                                    << " s, too few to tell a throttle from none";
    for (const auto& [kind, count] : lines) {
        std::cout << count << " lines of \"" << kind << "\"\n";
        EXPECT_LE(count, allowed) << kind;
    }
    EXPECT_FALSE(lines.empty()) << "the drops were not written at all";
    EXPECT_LE(longest, Engine::Log::ThrottleRate::MaxLineBytes + 32);
    const double perHour = rate.Burst + rate.LinesPerMinute * 60 + 3600 / rate.SummarySeconds;
    std::cout << dropped << " peers dropped and " << refused << " requests refused in " << took << " s wrote "
              << lines.size() << " kinds of line, of at most " << longest << " bytes: an hour of it writes at most "
              << perHour << " lines of each, " << perHour * static_cast<double>(lines.size() * longest) / 1e6
              << " MB\n";
}

// Keeps `connections` requests in flight from `addresses`, each sent again on a new connection as soon as its answer
// has come, on a thread of its own until this goes; counts, from `StartCounting` on, what it made of the attack.
class RequestFlood {
public:
    struct Figures {
        double Seconds = 0;
        long Answers = 0;         // With 200.
        long Refused = 0;         // With another status.
        long Failures = 0;        // Connections that broke off without an answer, or could not be made.
        double MeanInFlight = 0;  // Requests sent and not yet answered, sampled every few milliseconds.
        double MedianWaitMs = 0;  // From a request's sending to its whole answer, of those answered with 200.
    };

    RequestFlood(std::uint16_t port, std::vector<std::string> addresses, std::size_t connections, std::string request)
        : _port(port),
          _addresses(std::move(addresses)),
          _request(std::move(request)),
          _slots(connections),
          _thread([this](std::stop_token stop) { Run(stop); }) {}

    void StartCounting() { _counting = true; }

    // What it made since `StartCounting`; the flood goes on.
    Figures Take() {
        const std::scoped_lock lock(_mutex);
        Figures figures = _figures;
        figures.Seconds = std::chrono::duration<double>(Clock::now() - _countingSince).count();
        figures.MeanInFlight = _samples ? _inFlightSum / static_cast<double>(_samples) : 0;
        std::vector<double> waits = _waits;
        if (!waits.empty()) {
            std::ranges::nth_element(waits, waits.begin() + static_cast<std::ptrdiff_t>(waits.size() / 2));
            figures.MedianWaitMs = waits[waits.size() / 2];
        }
        return figures;
    }

private:
    using Clock = std::chrono::steady_clock;

    struct Slot {
        int Socket = -1;
        bool Sent = false;
        bool Answered = false;  // Its status line has come.
        bool Served = false;    // With 200.
        Clock::time_point SentAt;
    };

    void Open(int epoll, std::size_t index) {
        Slot& slot = _slots[index];
        slot = {};
        const std::string& from = _addresses[index % _addresses.size()];
        slot.Socket = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in source{.sin_family = AF_INET};
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(_port)};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        inet_pton(AF_INET, from.c_str(), &source.sin_addr);
        const int yes = 1;
        setsockopt(slot.Socket, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
        bind(slot.Socket, reinterpret_cast<const sockaddr*>(&source), sizeof source);
        connect(slot.Socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        epoll_event event{.events = EPOLLOUT | EPOLLIN, .data = {.u64 = index}};
        epoll_ctl(epoll, EPOLL_CTL_ADD, slot.Socket, &event);
    }

    void Finish(int epoll, std::size_t index) {
        Slot& slot = _slots[index];
        if (_counting) {
            const std::scoped_lock lock(_mutex);
            if (slot.Served) {
                ++_figures.Answers;
                _waits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - slot.SentAt).count());
            } else if (slot.Answered) {
                ++_figures.Refused;
            } else {
                ++_figures.Failures;
            }
        }
        close(slot.Socket);
        Open(epoll, index);
    }

    void Run(std::stop_token stop) {
        const int epoll = epoll_create1(EPOLL_CLOEXEC);
        for (std::size_t i = 0; i < _slots.size(); ++i) Open(epoll, i);
        std::vector<epoll_event> events(1024);
        bool counted = false;
        while (!stop.stop_requested()) {
            const int count = epoll_wait(epoll, events.data(), static_cast<int>(events.size()), 5);
            for (int i = 0; i < count; ++i) {
                const std::size_t index = events[i].data.u64;
                Slot& slot = _slots[index];
                if (!slot.Sent && (events[i].events & EPOLLOUT)) {
                    int error = 0;
                    socklen_t size = sizeof error;
                    getsockopt(slot.Socket, SOL_SOCKET, SO_ERROR, &error, &size);
                    if (error != 0 || send(slot.Socket, _request.data(), _request.size(), MSG_NOSIGNAL) !=
                                          static_cast<ssize_t>(_request.size())) {
                        Finish(epoll, index);
                        continue;
                    }
                    slot.Sent = true;
                    slot.SentAt = Clock::now();
                    epoll_event event{.events = EPOLLIN, .data = {.u64 = index}};
                    epoll_ctl(epoll, EPOLL_CTL_MOD, slot.Socket, &event);
                    continue;
                }
                char buffer[4096];
                ssize_t read = 0;
                while ((read = recv(slot.Socket, buffer, sizeof buffer, 0)) > 0) {
                    if (slot.Answered) continue;
                    slot.Answered = std::string_view(buffer, read).starts_with("HTTP/1.1 ");
                    slot.Served = std::string_view(buffer, read).starts_with("HTTP/1.1 200");
                }
                if (read == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) Finish(epoll, index);
            }
            if (_counting) {
                const std::scoped_lock lock(_mutex);
                if (!counted) {
                    counted = true;
                    _countingSince = Clock::now();
                }
                _inFlightSum += static_cast<double>(
                    std::ranges::count_if(_slots, [](const Slot& slot) { return slot.Sent && !slot.Answered; }));
                ++_samples;
            }
        }
        for (Slot& slot : _slots) close(slot.Socket);
        close(epoll);
    }

    const std::uint16_t _port;
    const std::vector<std::string> _addresses;
    const std::string _request;
    std::vector<Slot> _slots;  // The thread's own.
    std::atomic<bool> _counting = false;
    std::mutex _mutex;
    Figures _figures;
    Clock::time_point _countingSince = Clock::now();
    double _inFlightSum = 0;
    long _samples = 0;
    std::vector<double> _waits;
    std::jthread _thread;  // Last, so that it ends first.
};

std::string SignIn(const std::string& device) {
    return R"({"Operation": "LoginWithDevice", "Parameters": {"DeviceId": ")" + device + R"(", "Create": true}})";
}

// A new or known account's sign-in, over a fresh client.
Json::Value SignedIn(const std::string& address, const std::string& device) {
    Online::HttpClient client(address);
    const std::optional<std::string> answer = client.Post(Online::BackendRequestPath, SignIn(device));
    if (!answer) throw Engine::Error("No answer to a sign-in");
    return Json::Value::ParseObject(*answer).At("Result");
}

// One address, or 64 addresses of one block, keep 1,024 sign-ins in flight, each sent again as soon as it is answered,
// while a player of another block signs in, reads his items and reports a result, one request after another. A
// first-come line would make the player wait as long as the strangers wait; each must come within 100 ms at the 99th
// percentile. The strangers must have held nearly all their requests in flight, and waited over that themselves: a
// machine on which they could not is told so, and fails.
TEST(Served, StrangersWhoKeepRequestsInFlightDelayNoPlayerOfAnotherBlock) {
    constexpr std::size_t InFlight = 1024;
    constexpr double MostHonestMs = 100;
    const std::string device(32, 'a');
    const std::string playerDevice(32, 'b');
    // The next request of the player `id`, with the ticket of his last sign-in.
    const auto honest = [&](std::size_t step, const std::string& id, const std::string& ticket) -> std::string {
        if (step == 0) return SignIn(playerDevice);
        if (step == 1) {
            return R"({"Operation": "CallFunction", "Ticket": ")" + ticket +
                   R"(", "Parameters": {"Name": "GetItmsInfo", "Parameter": {"PlayerRequest": "{\")" + id +
                   R"(\": 1}"}}})";
        }
        return R"({"Operation": "CallFunction", "Ticket": ")" + ticket +
               R"(", "Parameters": {"Name": "SetGameRslt", "Parameter": {"GameId": "none", "PlayerId": ")" + id +
               R"(", "Hash": "", "GameStatistics": {}}}})";
    };

    std::vector<std::string> block;
    for (int i = 1; i <= 64; ++i) block.push_back("127.0.5." + std::to_string(i));
    const struct {
        const char* Who;
        std::vector<std::string> From;
    } cases[] = {{"one address", {"127.0.5.1"}}, {"64 addresses of one block", block}};
    for (const auto& [who, from] : cases) {
        // A server of its own: what the last strangers left waiting would count for these.
        const ServedBackend server;
        const std::string address = Address(server.Port);
        const std::string id = SignedIn(address, playerDevice).At("PlayerId").AsString();
        SignedIn(address, device);  // The strangers' account, made beforehand.
        RequestFlood flood(server.Port, from, InFlight, Request(SignIn(device)));
        std::this_thread::sleep_for(1s);
        flood.StartCounting();
        std::vector<double> waits;
        for (long round = 0; round < 20 * LoadScale(); ++round) {
            std::string ticket;
            for (std::size_t step = 0; step < 3; ++step) {
                Online::HttpClient client(address);
                const auto start = std::chrono::steady_clock::now();
                const std::optional<std::string> answer =
                    client.Post(Online::BackendRequestPath, honest(step, id, ticket));
                waits.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                ASSERT_TRUE(answer && answer->starts_with(R"({"Result")")) << who << ": " << answer.value_or("none");
                if (step == 0) ticket = Json::Value::ParseObject(*answer).At("Result").At("Ticket").AsString();
            }
            std::this_thread::sleep_for(20ms);
        }
        const RequestFlood::Figures figures = flood.Take();
        std::ranges::sort(waits);
        const double median = waits[waits.size() / 2];
        const double p99 = waits[std::min(waits.size() - 1, waits.size() * 99 / 100)];
        std::cout << who << ": " << figures.Answers / figures.Seconds << " strangers' answers a second, "
                  << figures.MeanInFlight << " in flight, their median wait " << figures.MedianWaitMs << " ms, "
                  << figures.Refused << " refused, " << figures.Failures << " broken off; the player's median "
                  << median << " ms, 99th percentile " << p99 << " ms, slowest " << waits.back() << " ms\n";
        ASSERT_GT(figures.MeanInFlight, 0.9 * InFlight)
            << who << ": the strangers could not keep their requests in flight";
        ASSERT_GT(figures.MedianWaitMs, MostHonestMs) << who << ": the strangers could not make the server busy";
        EXPECT_LT(p99, MostHonestMs) << who;
    }
}

}  // namespace
