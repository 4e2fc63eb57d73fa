#include "tests/support/faulty_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <queue>
#include <tuple>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/random.h"

namespace Testing {

namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int Bound(int type, uint16_t port) {
    const int socket = ::socket(AF_INET, type, 0);
    const sockaddr_in address = Loopback(port);
    if (type == SOCK_STREAM) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    }
    if (socket < 0 || bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (socket >= 0) close(socket);
        return -1;
    }
    return socket;
}

uint16_t PortOf(int socket) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

int ConnectedTo(int type, uint16_t port) {
    const int socket = ::socket(AF_INET, type, 0);
    const sockaddr_in address = Loopback(port);
    if (socket < 0) return -1;
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

// A datagram on its way. To the server it leaves by the player's own socket; to a player, by the listening one.
struct Held {
    Clock::time_point Due;
    int64_t Order;
    int Socket;
    sockaddr_in To;
    std::vector<uint8_t> Bytes;

    bool operator>(const Held& other) const { return std::tie(Due, Order) > std::tie(other.Due, other.Order); }
};

}

FaultyRelay::FaultyRelay(uint16_t serverPort, LinkFaults faults, double mostSeconds)
    : _serverPort(serverPort), _faults(faults), _mostSeconds(mostSeconds) {
    // Both kinds on one number, as the players expect. A port that UDP took may be taken for TCP, so try a few.
    for (int attempt = 0; attempt < 50 && _streams < 0; ++attempt) {
        if (_datagrams >= 0) close(_datagrams);
        _datagrams = Bound(SOCK_DGRAM, 0);
        if (_datagrams >= 0) _streams = Bound(SOCK_STREAM, PortOf(_datagrams));
    }
    if (_streams < 0 || listen(_streams, 64) != 0) throw Engine::Error("The relay cannot listen on loopback");
    _port = PortOf(_datagrams);
    _thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

FaultyRelay::~FaultyRelay() {
    _thread.request_stop();
    if (_thread.joinable()) _thread.join();
    close(_datagrams);
    close(_streams);
}

void FaultyRelay::Stall(double seconds) {
    const auto until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    _stalledUntil = until.time_since_epoch().count();
}

std::string FaultyRelay::Address() const { return "127.0.0.1:" + std::to_string(_port); }

void FaultyRelay::Run(std::stop_token stop) {
    Engine::Random dice(_faults.Seed);
    std::priority_queue<Held, std::vector<Held>, std::greater<>> held;
    int64_t order = 0;
    // Each player gets a socket of its own towards the server, which tells the players apart by it.
    std::map<std::pair<uint32_t, uint16_t>, int> upstreamOf;
    std::map<int, sockaddr_in> playerOf;
    // Each TCP stream and its other end.
    std::map<int, int> streamPeer;
    std::vector<uint8_t> buffer(1 << 16);
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(_mostSeconds));

    // When the slow line towards the players is free again.
    Clock::time_point lineFree{};
    // When the first datagram towards the players came that holds what is held.
    std::optional<Clock::time_point> firstHeld;
    const auto holdsHeld = [&](size_t size) {
        const std::string& held = _faults.HeldToPlayersHolding;
        const auto bytes = buffer.begin() + static_cast<ptrdiff_t>(size);
        return !held.empty() && std::search(buffer.begin(), bytes, held.begin(), held.end()) != bytes;
    };
    int64_t toServerCount = 0, toPlayersCount = 0;
    const auto hold = [&](int socket, const sockaddr_in& to, size_t size, bool toServer) {
        const int64_t number = ++(toServer ? toServerCount : toPlayersCount);
        if (std::ranges::count(toServer ? _faults.LostToServer : _faults.LostToPlayers, number) > 0) {
            ++_counts.Lost;
            return;
        }
        if (dice.NextDouble() < _faults.LossShare) {
            ++_counts.Lost;
            return;
        }
        const auto now = Clock::now();
        const double delay = _faults.DelaySeconds + _faults.JitterSeconds * (2 * dice.NextDouble() - 1);
        auto due =
            now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(delay, 0.0)));
        if (const double rate = _faults.BytesPerSecondToPlayers; !toServer && rate > 0) {
            lineFree = std::max(lineFree, now);
            const double queued = std::chrono::duration<double>(lineFree - now).count() * rate;
            if (_faults.QueueBytesToPlayers > 0 && queued + static_cast<double>(size) > _faults.QueueBytesToPlayers) {
                ++_counts.Lost;
                return;
            }
            lineFree += std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(static_cast<double>(size) / rate));
            due = std::max(due, lineFree);
        }
        due = std::max(due, Clock::time_point(Clock::duration(_stalledUntil.load())));
        if (!toServer && holdsHeld(size)) {
            if (!firstHeld) firstHeld = now;
            due = std::max(due, *firstHeld + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(_faults.HoldingSeconds)));
        }
        held.push({due, order++, socket, to, {buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(size)}});
        ++_counts.Datagrams;
        _counts.Bytes += static_cast<int64_t>(size);
        if (toServer) {
            ++_counts.DatagramsToServer;
            _counts.BytesToServer += static_cast<int64_t>(size);
        }
    };
    const auto closeStream = [&](int socket) {
        const int other = streamPeer[socket];
        for (const int each : {socket, other}) {
            streamPeer.erase(each);
            close(each);
        }
    };

    while (!stop.stop_requested() && Clock::now() < end) {
        for (auto now = Clock::now(); !held.empty() && held.top().Due <= now; held.pop()) {
            const Held& next = held.top();
            sendto(next.Socket, next.Bytes.data(), next.Bytes.size(), MSG_DONTWAIT,
                   reinterpret_cast<const sockaddr*>(&next.To), sizeof next.To);
        }

        std::vector<pollfd> watched{{_datagrams, POLLIN, 0}, {_streams, POLLIN, 0}};
        for (const auto& [socket, player] : playerOf) watched.push_back({socket, POLLIN, 0});
        for (const auto& [socket, other] : streamPeer) watched.push_back({socket, POLLIN, 0});
        int waitMs = 20;
        if (!held.empty()) {
            const auto untilDue = std::chrono::duration_cast<std::chrono::milliseconds>(held.top().Due - Clock::now());
            waitMs = std::clamp(static_cast<int>(untilDue.count()), 0, waitMs);
        }
        if (poll(watched.data(), watched.size(), waitMs) <= 0) continue;

        for (const pollfd& each : watched) {
            if (!(each.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (each.fd == _datagrams) {
                sockaddr_in from{};
                socklen_t size = sizeof from;
                const ssize_t got = recvfrom(_datagrams, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                             reinterpret_cast<sockaddr*>(&from), &size);
                if (got < 0) continue;
                int& upstream = upstreamOf[{from.sin_addr.s_addr, from.sin_port}];
                if (upstream <= 0) {
                    upstream = ConnectedTo(SOCK_DGRAM, _serverPort);
                    if (upstream < 0) continue;
                    playerOf[upstream] = from;
                }
                hold(upstream, Loopback(_serverPort), static_cast<size_t>(got), true);
            } else if (each.fd == _streams) {
                const int player = accept(_streams, nullptr, nullptr);
                const int server = player < 0 ? -1 : ConnectedTo(SOCK_STREAM, _serverPort);
                if (server < 0) {
                    if (player >= 0) close(player);
                    continue;
                }
                streamPeer[player] = server;
                streamPeer[server] = player;
            } else if (const auto player = playerOf.find(each.fd); player != playerOf.end()) {
                const ssize_t got = recv(each.fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
                if (got >= 0) hold(_datagrams, player->second, static_cast<size_t>(got), false);
            } else if (const auto stream = streamPeer.find(each.fd); stream != streamPeer.end()) {
                const ssize_t got = recv(each.fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
                if (got <= 0) {
                    closeStream(each.fd);
                    continue;
                }
                // The backend's answers are small, so a blocking send of them does not hold the relay up for long.
                if (send(stream->second, buffer.data(), static_cast<size_t>(got), MSG_NOSIGNAL) != got)
                    closeStream(each.fd);
            }
        }
    }
    for (const auto& [socket, player] : playerOf) close(socket);
    for (const auto& [socket, other] : streamPeer) close(socket);
}

}
