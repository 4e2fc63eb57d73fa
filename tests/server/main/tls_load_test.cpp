// Strangers who make TLS handshakes as fast as the server takes them, from a few addresses, while an honest request is
// timed. STRANDVOLL_LOAD_SCALE multiplies the honest requests and the time, and STRANDVOLL_HANDSHAKERS sets how many
// strangers there are (32 unless told).

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <iostream>
#include <thread>

#include "tests/server/main/served_backend.h"
#include "tests/support/certificate.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Testing::LoadScale;

// Threads that each make one handshake after another, every one on a new connection that goes as soon as it is made,
// until this goes or `longest` passes.
class HandshakeFlood {
public:
    HandshakeFlood(std::uint16_t port, const std::vector<std::string>& from, long threads, Clock::duration longest)
        : _context(SSL_CTX_new(TLS_client_method())) {
        std::signal(SIGPIPE, SIG_IGN);  // The server may close a connection in the middle of the handshake.
        SSL_CTX_set_verify(_context, SSL_VERIFY_NONE, nullptr);  // A stranger wants the server's work, not its name.
        const Clock::time_point end = Clock::now() + longest;
        for (long i = 0; i < threads; ++i) {
            _threads.emplace_back([this, port, end, address = from[i % from.size()]](std::stop_token stop) {
                while (!stop.stop_requested() && Clock::now() < end) {
                    if (Handshake(port, address))
                        ++_made;
                    else
                        ++_failed;
                }
            });
        }
    }
    HandshakeFlood(const HandshakeFlood&) = delete;
    ~HandshakeFlood() {
        Stop();
        SSL_CTX_free(_context);
    }

    void Stop() {
        for (std::jthread& thread : _threads) thread.request_stop();
        _threads.clear();
    }

    long Made() const { return _made; }
    long Failed() const { return _failed; }

private:
    bool Handshake(std::uint16_t port, const std::string& from) {
        int socket = -1;
        try {
            socket = Testing::RawConnection::ConnectFrom(from, port);
        } catch (const Engine::Error&) {
            return false;
        }
        // Reset rather than close, so that the ports are not held for a minute afterwards.
        const linger reset{.l_onoff = 1, .l_linger = 0};
        setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        const timeval patience{.tv_sec = 3, .tv_usec = 0};
        setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        SSL* tls = SSL_new(_context);
        SSL_set_fd(tls, socket);
        const bool made = SSL_connect(tls) == 1;
        SSL_free(tls);
        ERR_clear_error();
        close(socket);
        return made;
    }

    SSL_CTX* _context;
    std::atomic<long> _made = 0;
    std::atomic<long> _failed = 0;
    std::vector<std::jthread> _threads;
};

// On the real clock, so it runs alone.
TEST(Served, TlsHandshakesFromAFewAddressesKeepNoHonestRequestWaiting) {
    Testing::TemporaryFolder folder;
    const Testing::Certificate own = Testing::MakeCertificate(folder.Path);
    Testing::ServedBackend server({"--tls-cert", own.CertificateFile, "--tls-key", own.KeyFile});
    const std::string address = "https://127.0.0.1:" + std::to_string(server.Port);

    const long scale = LoadScale();
    const char* told = std::getenv("STRANDVOLL_HANDSHAKERS");
    const long strangers = told ? std::max(1L, std::strtol(told, nullptr, 10)) : 32;
    HandshakeFlood flood(server.Port, {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}, strangers, 10s * scale);
    std::this_thread::sleep_for(300ms);
    const long madeBefore = flood.Made();
    const Clock::time_point start = Clock::now();
    std::vector<std::chrono::milliseconds> took;
    for (long round = 0; round < 15 * scale; ++round) {
        const auto honest = Testing::TimeHonestRequest(address, own.CertificateFile);
        ASSERT_TRUE(honest) << "no answer while " << strangers << " strangers made handshakes";
        took.push_back(*honest);
        std::this_thread::sleep_for(100ms);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double rate = (flood.Made() - madeBefore) / seconds;
    flood.Stop();

    std::ranges::sort(took);
    const std::chrono::milliseconds median = took[took.size() / 2];
    std::cout << strangers << " strangers from 4 addresses made " << static_cast<long>(rate) << " handshakes a second ("
              << flood.Failed() << " failed); an honest request took " << median.count() << " ms at the median, "
              << took.front().count() << " to " << took.back().count() << " ms\n";
    EXPECT_LT(median, 100ms);
    EXPECT_GT(rate, 100) << "the strangers hardly reached the server";
}

}  // namespace
