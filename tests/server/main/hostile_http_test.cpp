// Strangers who try to keep the backend from answering, or to make it hold their memory, over loopback.

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <list>
#include <map>
#include <thread>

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
    std::this_thread::sleep_for(500ms);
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
// clock, alone; where the machine cannot attack faster than a throttle writes, it cannot tell, and says so.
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
    std::vector<std::unique_ptr<Online::ILink>> links;
    long dropped = 0, refused = 0;
    while (elapsed() < seconds) {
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
    const Engine::Log::ThrottleRate rate;
    const double allowed = rate.Burst + rate.LinesPerMinute * took / 60 + 1;
    if (dropped < 2 * allowed) {
        GTEST_SKIP() << "the attack dropped " << dropped << " peers in " << took
                     << " s, too few to tell a throttle from none";
    }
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

}  // namespace
