// The server program on a free loopback port, and the raw sockets with which a stranger reaches it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/online/backend/protocol.h"
#include "platform/online/http/http.h"
#include "tests/support/process.h"
#include "tests/support/temporary_folder.h"

namespace Testing {

// How many times the short form a load test runs at, from STRANDVOLL_LOAD_SCALE.
inline long LoadScale() {
    const char* text = std::getenv("STRANDVOLL_LOAD_SCALE");
    return text ? std::max(1L, std::strtol(text, nullptr, 10)) : 1;
}

class ServedBackend {
public:
    // Its log goes to the file `errorsTo`, or where this program's goes.
    explicit ServedBackend(std::vector<std::string> extra = {}, const std::string& errorsTo = "")
        : _process(Words(_folder.Path, std::move(extra)), errorsTo) {
        const std::string greeting = _process.ReadLine();
        if (!greeting.starts_with("Listening on ")) throw Engine::Error("The server did not start: " + greeting);
        Port = static_cast<std::uint16_t>(std::stoi(greeting.substr(greeting.rfind(':') + 1)));
    }

    // What the server's process holds in memory now, in bytes.
    std::size_t ResidentBytes() const {
        std::ifstream status("/proc/" + std::to_string(_process.Id()) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmRSS:")) return std::stoul(line.substr(6)) * 1024;
        }
        throw Engine::Error("The server has no memory to read");
    }

    pid_t ProcessId() const { return _process.Id(); }

    std::uint16_t Port = 0;

private:
    static std::vector<std::string> Words(const std::string& folder, std::vector<std::string> extra) {
        std::vector<std::string> words{"strandvoll_server", "--port", "0", "--data", folder};
        words.insert(words.end(), extra.begin(), extra.end());
        return words;
    }

    TemporaryFolder _folder;
    Process _process;
};

// A blocking TCP connection to 127.0.0.1 from the loopback address `from`, closed when this goes.
class RawConnection {
public:
    explicit RawConnection(std::uint16_t port, const std::string& from = "127.0.0.1")
        : _socket(ConnectFrom(from, port)) {}
    RawConnection(RawConnection&& other) noexcept : _socket(std::exchange(other._socket, -1)) {}
    RawConnection(const RawConnection&) = delete;
    ~RawConnection() {
        if (_socket >= 0) close(_socket);
    }

    // False once the server has closed the connection.
    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // Everything the server sends until it closes, or until `patience` passes; empty when nothing came.
    std::optional<std::string> ReceiveUntilClosed(std::chrono::milliseconds patience) {
        const timeval wait{static_cast<time_t>(patience.count() / 1000),
                           static_cast<suseconds_t>(patience.count() % 1000 * 1000)};
        setsockopt(_socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        std::string received;
        char buffer[4096];
        for (;;) {
            const ssize_t count = recv(_socket, buffer, sizeof buffer, 0);
            if (count > 0) {
                received.append(buffer, static_cast<std::size_t>(count));
                continue;
            }
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return std::nullopt;  // Still open.
            return received;
        }
    }

    // Whether the server has sent something that is not read yet, or has closed it, without waiting.
    bool HeardFromServer() {
        char byte = 0;
        const ssize_t count = recv(_socket, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        return count >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }

    // Whether the server has closed it, without waiting.
    bool ClosedByServer() {
        char byte = 0;
        const ssize_t count = recv(_socket, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        return count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }

    // A socket connected to 127.0.0.1:`port` from `from`; throws when it cannot connect.
    static int ConnectFrom(const std::string& from, std::uint16_t port) {
        const int connection = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in source{};
        source.sin_family = AF_INET;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Ports are taken by the whole address pair, so that many connections from few addresses do not run out.
        const int yes = 1;
        if (connection < 0 || inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1 ||
            setsockopt(connection, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes) != 0 ||
            bind(connection, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0 ||
            connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            if (connection >= 0) close(connection);
            throw Engine::Error("Cannot connect to port " + std::to_string(port) + " from " + from);
        }
        return connection;
    }

private:
    int _socket;
};

// How long one honest request takes, or nothing when it gets no answer.
inline std::optional<std::chrono::milliseconds> TimeHonestRequest(const std::string& address,
                                                                  const std::string& trusted = {}) {
    Online::HttpClient client(address, trusted);
    const auto start = std::chrono::steady_clock::now();
    const std::optional<std::string> answer = client.Post(Online::BackendRequestPath, R"({"Operation":"GetTime"})");
    const auto took = std::chrono::steady_clock::now() - start;
    if (!answer || answer->find("\"Time\"") == std::string::npos) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(took);
}

}  // namespace Testing
