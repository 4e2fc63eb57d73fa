// The backend over HTTPS, and clients that check whom they speak to.

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <iostream>
#include <list>
#include <map>
#include <numeric>
#include <thread>

#include "platform/online/backend/backend_link.h"
#include "tests/server/main/served_backend.h"
#include "tests/support/certificate.h"

namespace {

using namespace std::chrono_literals;
using Testing::RawConnection;
using Testing::TimeHonestRequest;

class Tls : public testing::Test {
protected:
    Testing::TemporaryFolder Folder;
    const Testing::Certificate Own = Testing::MakeCertificate(Folder.Path);
};

TEST_F(Tls, AServerGivenACertificateAnswersOnlyClientsThatTrustIt) {
    Testing::ServedBackend server({"--tls-cert", Own.CertificateFile, "--tls-key", Own.KeyFile});
    const std::string port = std::to_string(server.Port);
    EXPECT_TRUE(TimeHonestRequest("https://127.0.0.1:" + port, Own.CertificateFile));
    EXPECT_TRUE(TimeHonestRequest("https://localhost:" + port, Own.CertificateFile));

    EXPECT_FALSE(TimeHonestRequest("https://127.0.0.1:" + port)) << "the system's authorities vouch for no test";
    const Testing::Certificate other = Testing::MakeCertificate(Folder.Path, "other");
    EXPECT_FALSE(TimeHonestRequest("https://127.0.0.1:" + port, other.CertificateFile));
    EXPECT_FALSE(TimeHonestRequest("http://127.0.0.1:" + port)) << "plain HTTP on the TLS port";
}

// What the game uses when it is pointed at https://HOST:PORT.
TEST_F(Tls, TheGamesBackendLinkChecksTheCertificateItIsGiven) {
    Testing::ServedBackend server({"--tls-cert", Own.CertificateFile, "--tls-key", Own.KeyFile});
    const std::string address = "https://127.0.0.1:" + std::to_string(server.Port);
    const Testing::Certificate other = Testing::MakeCertificate(Folder.Path, "other");
    const auto ask = [&](const std::string& trusted) {
        const auto link = Online::MakeHttpBackendLink(address, trusted);
        link->Send(R"({"Operation":"GetTime"})");
        for (int wait = 0; wait < 500; ++wait) {
            std::vector<Online::IBackendLink::Reply> answers = link->TakeAnswers();
            if (!answers.empty()) return answers.front();
            std::this_thread::sleep_for(10ms);
        }
        return Online::IBackendLink::Reply{};
    };
    const auto trusted = ask(Own.CertificateFile).Text;
    ASSERT_TRUE(trusted);
    EXPECT_NE(trusted->find("\"Time\""), std::string::npos) << *trusted;
    for (const std::string& untrusted : {other.CertificateFile, std::string()}) {
        const Online::IBackendLink::Reply refused = ask(untrusted);
        EXPECT_FALSE(refused.Text);
        EXPECT_EQ(refused.Failure, Online::BackendError::UntrustedCertificate) << untrusted;
    }
}

TEST_F(Tls, ACertificateForAnotherHostIsRefused) {
    const Testing::Certificate elsewhere = Testing::MakeCertificate(Folder.Path, "elsewhere", "DNS:elsewhere.example");
    const Online::HttpServer server("127.0.0.1", 0, "/request", 1000,
                                    [](std::string_view, const std::string&) { return std::string(R"({"Time":1})"); },
                                    {}, {elsewhere.CertificateFile, elsewhere.KeyFile});
    const std::string port = std::to_string(server.Port());
    EXPECT_FALSE(TimeHonestRequest("https://127.0.0.1:" + port, elsewhere.CertificateFile));
    EXPECT_FALSE(TimeHonestRequest("https://localhost:" + port, elsewhere.CertificateFile));
}

TEST_F(Tls, AServerWillNotStartWithAKeyThatIsNotTheCertificates) {
    const Testing::Certificate other = Testing::MakeCertificate(Folder.Path, "other");
    const auto serve = [](const Online::TlsIdentity& identity) {
        Online::HttpServer(
            "127.0.0.1", 0, "/request", 1000, [](std::string_view, const std::string&) { return std::string(); }, {},
            identity);
    };
    EXPECT_THROW(serve({Own.CertificateFile, other.KeyFile}), Engine::FileError);
    EXPECT_THROW(serve({Own.CertificateFile, Folder.Path + "/absent.key"}), Engine::FileError);
    EXPECT_THROW(serve({Own.CertificateFile, ""}), Engine::ArgumentError);
}

// Strangers at one address who start handshakes and leave them: the newest stay, and nobody else's go.
TEST_F(Tls, EachAddressHasOnlySoManyHandshakesUnderWay) {
    const Online::HttpServer server("127.0.0.1", 0, "/request", 1000,
                                    [](std::string_view, const std::string&) { return std::string(R"({"Time":1})"); },
                                    {.MaxHandshakesPerAddress = 8}, {Own.CertificateFile, Own.KeyFile});
    std::list<RawConnection> stranger;
    std::list<RawConnection> neighbour;
    for (int i = 0; i < 24; ++i) {
        stranger.emplace_back(server.Port(), "127.0.0.2");
        if (i % 2) stranger.back().Send(std::string("\x16\x03\x01\x02\x00\x01", 6));  // Half a client's greeting.
    }
    for (int i = 0; i < 8; ++i) neighbour.emplace_back(server.Port(), "127.0.0.3");
    ASSERT_TRUE(TimeHonestRequest("https://127.0.0.1:" + std::to_string(server.Port()), Own.CertificateFile));
    std::this_thread::sleep_for(100ms);

    int open = 0;
    for (RawConnection& connection : stranger) open += !connection.ClosedByServer();
    EXPECT_EQ(open, 8);
    EXPECT_FALSE(stranger.back().ClosedByServer()) << "the newest stays";
    for (RawConnection& connection : neighbour) EXPECT_FALSE(connection.ClosedByServer());
}

// Strangers who fill the server's connections, from several addresses, each with handshakes or requests that they
// leave half made: the room for their next ones comes from the addresses that hold the most, so that a player's own,
// older than all of theirs, goes on.
TEST_F(Tls, StrangersWhoFillTheServerMakeRoomFromTheirOwn) {
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_verify(context, SSL_VERIFY_NONE, nullptr);
    const std::string request = "POST /request HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}";
    for (const bool tls : {true, false}) {
        const Online::HttpServer server(
            "127.0.0.1", 0, "/request", 1000,
            [](std::string_view, const std::string&) { return std::string(R"({"Time":1})"); },
            {.MaxConnections = 16, .MaxHandshakesPerAddress = 8},
            tls ? Online::TlsIdentity{Own.CertificateFile, Own.KeyFile} : Online::TlsIdentity{});
        const int player = RawConnection::ConnectFrom("127.0.0.1", server.Port());
        SSL* secure = SSL_new(context);
        SSL_set_fd(secure, player);
        if (!tls) {
            ASSERT_EQ(send(player, request.data(), 20, MSG_NOSIGNAL), 20);
        }
        std::list<RawConnection> strangers;
        for (int i = 0; i < 48; ++i) {
            strangers.emplace_back(server.Port(), "127.0.0." + std::to_string(2 + i % 4));
            if (i % 2) strangers.back().Send(tls ? std::string("\x16\x03\x01\x02\x00\x01", 6) : request.substr(0, 20));
        }
        // Answered only once the server has taken every connection before it.
        ASSERT_TRUE(
            TimeHonestRequest((tls ? "https" : "http") + std::string("://127.0.0.1:") + std::to_string(server.Port()),
                              Own.CertificateFile));

        const timeval patience{.tv_sec = 3, .tv_usec = 0};
        setsockopt(player, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        std::string answer(256, '\0');
        ssize_t read = 0;
        if (tls) {
            const bool sent =
                SSL_connect(secure) == 1 && SSL_write(secure, request.data(), static_cast<int>(request.size())) > 0;
            read = sent ? SSL_read(secure, answer.data(), static_cast<int>(answer.size())) : 0;
        } else if (send(player, request.data() + 20, request.size() - 20, MSG_NOSIGNAL) > 0) {
            read = recv(player, answer.data(), answer.size(), 0);
        }
        answer.resize(static_cast<std::size_t>(std::max<ssize_t>(read, 0)));
        EXPECT_NE(answer.find("\"Time\""), std::string::npos) << (tls ? "https" : "http") << ": " << answer;
        SSL_free(secure);
        ERR_clear_error();
        close(player);
        // Each newcomer's place came from the address that held the most: the four keep about as many each, and
        // together what the player left them, less the place that the honest request took. Over plain HTTP each keeps
        // its newest; over TLS a newcomer is refused instead while workers take every handshake of its address.
        std::map<int, std::vector<bool>> open;  // By address, oldest first.
        int stranger = 0;
        for (RawConnection& connection : strangers) open[stranger++ % 4].push_back(!connection.ClosedByServer());
        std::vector<std::ptrdiff_t> kept;
        for (const auto& [address, connections] : open) {
            EXPECT_TRUE(tls || std::ranges::is_sorted(connections))
                << testing::PrintToString(connections) << ": an older connection outlived a newer one at 127.0.0."
                << 2 + address;
            kept.push_back(std::ranges::count(connections, true));
        }
        EXPECT_LE(std::ranges::max(kept) - std::ranges::min(kept), 1) << testing::PrintToString(kept);
        EXPECT_EQ(std::accumulate(kept.begin(), kept.end(), std::ptrdiff_t{0}), 16 - 2) << testing::PrintToString(kept);
    }
    SSL_CTX_free(context);
}

// A stranger who holds a block of addresses (here 48 of 127.0.0.0/24; an IPv6 /48 counts alike, as its text says) fills
// the server with one connection, or one handshake, at each: the room for the next comes from that block, so that a
// player elsewhere keeps the oldest connection of all, and the block holds only a few addresses' handshakes.
TEST_F(Tls, StrangersAtManyAddressesOfOneBlockMakeRoomFromTheirBlock) {
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_verify(context, SSL_VERIFY_NONE, nullptr);
    const std::string request = "POST /request HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}";
    for (const bool tls : {true, false}) {
        const Online::HttpServer server(
            "127.0.0.1", 0, "/request", 1000,
            [](std::string_view, const std::string&) { return std::string(R"({"Time":1})"); },
            {.MaxConnections = 16, .MaxHandshakesPerAddress = 8, .MaxHandshakesPerBlock = 12},
            tls ? Online::TlsIdentity{Own.CertificateFile, Own.KeyFile} : Online::TlsIdentity{});
        const int player = RawConnection::ConnectFrom("127.0.1.1", server.Port());
        if (!tls) {
            ASSERT_EQ(send(player, request.data(), 20, MSG_NOSIGNAL), 20);
        }
        std::list<RawConnection> strangers;
        for (int i = 0; i < 48; ++i) {
            strangers.emplace_back(server.Port(), "127.0.0." + std::to_string(10 + i));
            strangers.back().Send(tls ? std::string("\x16\x03\x01\x02\x00\x01", 6) : request.substr(0, 20));
        }
        ASSERT_TRUE(
            TimeHonestRequest((tls ? "https" : "http") + std::string("://127.0.0.1:") + std::to_string(server.Port()),
                              Own.CertificateFile));

        const timeval patience{.tv_sec = 3, .tv_usec = 0};
        setsockopt(player, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        std::string answer(256, '\0');
        ssize_t read = 0;
        SSL* secure = SSL_new(context);
        SSL_set_fd(secure, player);
        if (tls) {
            const bool sent =
                SSL_connect(secure) == 1 && SSL_write(secure, request.data(), static_cast<int>(request.size())) > 0;
            read = sent ? SSL_read(secure, answer.data(), static_cast<int>(answer.size())) : 0;
        } else if (send(player, request.data() + 20, request.size() - 20, MSG_NOSIGNAL) > 0) {
            read = recv(player, answer.data(), answer.size(), 0);
        }
        answer.resize(static_cast<std::size_t>(std::max<ssize_t>(read, 0)));
        EXPECT_NE(answer.find("\"Time\""), std::string::npos) << (tls ? "https" : "http") << ": " << answer;
        SSL_free(secure);
        ERR_clear_error();
        close(player);
        int open = 0;
        for (RawConnection& connection : strangers) open += !connection.ClosedByServer();
        std::cout << (tls ? "https" : "http") << ": the block holds " << open << " of its 48 connections\n";
        EXPECT_LE(open, tls ? 12 : 15);
    }
    SSL_CTX_free(context);
}

// Handshakes that never finish hold no worker, and end with the request's time.
TEST_F(Tls, UnfinishedHandshakesHoldNothingForLong) {
    const Online::HttpServer server("127.0.0.1", 0, "/request", 1000,
                                    [](std::string_view, const std::string&) { return std::string(R"({"Time":1})"); },
                                    {.RequestTime = 800ms}, {Own.CertificateFile, Own.KeyFile});
    std::list<RawConnection> stalled;
    for (int i = 0; i < 64; ++i) {
        stalled.emplace_back(server.Port());
        if (i % 2) stalled.back().Send(std::string("\x16\x03\x01\x02\x00\x01", 6));  // Half a client's greeting.
    }
    const auto took = TimeHonestRequest("https://127.0.0.1:" + std::to_string(server.Port()), Own.CertificateFile);
    ASSERT_TRUE(took);
    EXPECT_LT(*took, 1000ms);
    for (RawConnection& connection : stalled) EXPECT_TRUE(connection.ReceiveUntilClosed(3s));
}

}  // namespace
