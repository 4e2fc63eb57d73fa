#include "platform/online/rooms/link/udp_link.h"

#include <enet/enet.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/base/errors.h"

namespace Online {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Everything shares one channel, which is what keeps unreliable packets behind the reliable ones sent earlier.
constexpr size_t ChannelCount = 1;
constexpr size_t MaxNoticeSize = 1 << 20;
constexpr size_t MaxWaitingBytesPerPeer = 4 << 20;
constexpr auto KeepAliveInterval = std::chrono::milliseconds(50);
// Some tens of milliseconds of a full service's traffic, for the moments when its thread is kept from the processor:
// what overflows is lost, and sent again, which makes the service still later. The system may grant less.
constexpr int ListenerSocketBytes = 4 << 20;

enet_uint32 ToMilliseconds(double seconds) { return static_cast<enet_uint32>(seconds * 1000); }

struct HostDeleter {
    void operator()(ENetHost* host) const { enet_host_destroy(host); }
};
using HostPointer = std::unique_ptr<ENetHost, HostDeleter>;

void StartLibrary() {
    static const bool started = enet_initialize() == 0;
    if (!started) throw Engine::InvalidOperationError("The network library could not be started");
}

HostPointer CreateHost(const ENetAddress* address, size_t peerCount, size_t maxPacketSize) {
    HostPointer host(enet_host_create(address, peerCount, ChannelCount, 0, 0));
    if (!host) return nullptr;
    host->maximumPacketSize = maxPacketSize;
    host->maximumWaitingData = MaxWaitingBytesPerPeer;
    return host;
}

void ConfigurePeer(ENetPeer& peer, double timeoutSeconds) {
    const enet_uint32 timeout = ToMilliseconds(timeoutSeconds);
    enet_peer_timeout(&peer, 0, timeout, timeout);
    enet_peer_ping_interval(&peer, std::min<enet_uint32>(ENET_PEER_PING_INTERVAL, timeout / 4));
}

// The library's throttle takes the jitter of frame times for congestion, and would throw snapshots away.
void DisableThrottle(ENetPeer& peer) {
    enet_peer_throttle_configure(&peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
}

void SendPacket(ENetPeer& peer, Bytes bytes, bool reliable) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (packet && enet_peer_send(&peer, 0, packet) < 0) enet_packet_destroy(packet);
}

std::vector<uint8_t> TakePacket(ENetPacket* packet) {
    std::vector<uint8_t> bytes(packet->data, packet->data + packet->dataLength);
    enet_packet_destroy(packet);
    return bytes;
}

// A close that the other end asked for carries its cause; silence carries none.
DisconnectCause CauseOf(const ENetEvent& event, DisconnectCause silence) {
    if (event.data == 0) return silence;
    const bool isKnown = event.data <= static_cast<enet_uint32>(DisconnectCause::DisconnectByDisconnectMessage);
    return isKnown ? static_cast<DisconnectCause>(event.data) : DisconnectCause::DisconnectByServerReasonUnknown;
}

// What the service relays in one round waits here, and goes to the library at the round's flush: the library would
// otherwise send it whenever it next reads the socket, in many small datagrams instead of a few full ones.
class UdpListener final : public IUdpListener {
public:
    UdpListener(HostPointer host, double timeoutSeconds) : _host(std::move(host)), _timeout(timeoutSeconds) {}

    ~UdpListener() override {
        HandOver();
        enet_host_flush(_host.get());
        for (size_t slot = 0; slot < _ids.size(); ++slot) {
            if (_ids[slot] == NoPeer) continue;
            enet_peer_disconnect_now(&_host->peers[slot],
                                     static_cast<enet_uint32>(DisconnectCause::DisconnectByServerLogic));
        }
    }

    uint16_t Port() const override { return _host->address.port; }

    void Wait(double seconds) override {
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE | ENET_SOCKET_WAIT_INTERRUPT;
        enet_socket_wait(_host->socket, &condition, ToMilliseconds(seconds));
    }

    std::optional<LinkEvent> Poll() override {
        ENetEvent event;
        while (enet_host_service(_host.get(), &event, 0) > 0) {
            if (auto translated = Translate(event)) return translated;
        }
        return std::nullopt;
    }

    void Send(PeerId peer, Bytes packet, bool reliable) override { SendToMany({&peer, 1}, packet, reliable); }

    // One packet of the library, counted by its references, serves every receiver.
    void SendToMany(std::span<const PeerId> peers, Bytes bytes, bool reliable) override {
        if (peers.empty()) return;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (!packet) return;
        _receivers.insert(_receivers.end(), peers.begin(), peers.end());
        _held.push_back({packet, _receivers.size()});
    }

    void Flush() override {
        HandOver();
        enet_host_flush(_host.get());
    }

    void Close(PeerId peer, DisconnectCause cause) override {
        HandOver();
        if (ENetPeer* closed = Find(peer)) {
            IdOf(closed) = NoPeer;
            enet_peer_disconnect_later(closed, static_cast<enet_uint32>(cause));
        }
    }

    void Recycle(std::vector<uint8_t>&& packet) override {
        if (packet.capacity() == 0 || _sparePackets.size() >= MostSparePackets) return;
        _sparePackets.push_back(std::move(packet));
    }

private:
    struct Held {
        ENetPacket* Packet;
        size_t ReceiversEnd;  // In _receivers, after the previous one's.
    };

    static constexpr PeerId NoPeer = 0;
    // A peer's id tells its place among the library's peers, so that finding it costs nothing.
    static constexpr int SlotBits = 16;
    static constexpr size_t MostSparePackets = 1024;

    PeerId& IdOf(const ENetPeer* peer) { return _ids[static_cast<size_t>(peer - _host->peers)]; }

    ENetPeer* Find(PeerId id) {
        const size_t slot = id & ((PeerId{1} << SlotBits) - 1);
        return id != NoPeer && slot < _ids.size() && _ids[slot] == id ? &_host->peers[slot] : nullptr;
    }

    // In the order sent, so that each peer gets its packets in that order. A peer that went meanwhile is skipped.
    void HandOver() {
        size_t begin = 0;
        for (const Held& held : _held) {
            for (size_t i = begin; i < held.ReceiversEnd; ++i) {
                if (ENetPeer* peer = Find(_receivers[i])) enet_peer_send(peer, 0, held.Packet);
            }
            begin = held.ReceiversEnd;
            if (held.Packet->referenceCount == 0) enet_packet_destroy(held.Packet);
        }
        _held.clear();
        _receivers.clear();
    }

    std::vector<uint8_t> TakePacket(ENetPacket* packet) {
        std::vector<uint8_t> bytes;
        if (!_sparePackets.empty()) {
            bytes = std::move(_sparePackets.back());
            _sparePackets.pop_back();
        }
        bytes.assign(packet->data, packet->data + packet->dataLength);
        enet_packet_destroy(packet);
        return bytes;
    }

    std::optional<LinkEvent> Translate(const ENetEvent& event) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            ConfigurePeer(*event.peer, _timeout);
            DisableThrottle(*event.peer);
            const auto slot = static_cast<PeerId>(event.peer - _host->peers);
            const PeerId id = (++_lastSerial << SlotBits) | slot;
            IdOf(event.peer) = id;
            return LinkEvent{LinkEvent::Kind::Connected, id};
        }

        const PeerId id = IdOf(event.peer);
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            if (id == NoPeer) {
                enet_packet_destroy(event.packet);
                return std::nullopt;
            }
            return LinkEvent{LinkEvent::Kind::Received, id, TakePacket(event.packet)};
        }
        if (id == NoPeer) return std::nullopt;
        IdOf(event.peer) = NoPeer;
        return LinkEvent{LinkEvent::Kind::Closed, id, {}, CauseOf(event, DisconnectCause::ServerTimeout)};
    }

    HostPointer _host;
    double _timeout;
    // By the library's peers; NoPeer where there is none, or one that this end has closed.
    std::vector<PeerId> _ids = std::vector<PeerId>(_host->peerCount, NoPeer);
    PeerId _lastSerial = 0;
    std::vector<Held> _held;
    std::vector<PeerId> _receivers;
    std::vector<std::vector<uint8_t>> _sparePackets;
};

// Its thread keeps the connection alive through long frames. Whatever arrives waits in the inbox for Poll.
class UdpConnection final : public ILink {
public:
    UdpConnection(const std::string& address, double timeoutSeconds) {
        if (const auto failure = Connect(address, timeoutSeconds)) {
            _inbox.push_back({LinkEvent::Kind::Closed, ServerPeer, {}, *failure});
            return;
        }
        _keeper = std::jthread([this](std::stop_token stop) { KeepAlive(stop); });
    }

    ~UdpConnection() override { Close(ServerPeer, DisconnectCause::DisconnectByClientLogic); }

    std::optional<LinkEvent> Poll() override {
        const std::lock_guard lock(_mutex);
        _lastPoll = SteadyClock::now();
        if (_inbox.empty()) Service();
        if (_inbox.empty()) return std::nullopt;
        LinkEvent event = std::move(_inbox.front());
        _inbox.pop_front();
        return event;
    }

    void Send(PeerId, Bytes packet, bool reliable) override {
        const std::lock_guard lock(_mutex);
        if (_server) SendPacket(*_server, packet, reliable);
    }

    void Flush() override {
        const std::lock_guard lock(_mutex);
        if (_server) enet_host_flush(_host.get());
    }

    void Close(PeerId, DisconnectCause cause) override {
        const std::lock_guard lock(_mutex);
        if (!_server) return;
        enet_host_flush(_host.get());
        enet_peer_disconnect_now(std::exchange(_server, nullptr), static_cast<enet_uint32>(cause));
    }

    void SetKeepAlive(double seconds) override {
        const std::lock_guard lock(_mutex);
        _keepAlive = std::chrono::duration<double>(seconds);
    }

private:
    std::optional<DisconnectCause> Connect(const std::string& text, double timeoutSeconds) {
        const size_t colon = text.rfind(':');
        if (colon == std::string::npos || colon == 0) return DisconnectCause::ServerAddressInvalid;
        ENetAddress address{};
        const char* textEnd = text.data() + text.size();
        const auto [end, fault] = std::from_chars(text.data() + colon + 1, textEnd, address.port);
        if (fault != std::errc() || end != textEnd) return DisconnectCause::ServerAddressInvalid;

        StartLibrary();
        if (enet_address_set_host(&address, text.substr(0, colon).c_str()) != 0) {
            return DisconnectCause::DnsExceptionOnConnect;
        }
        _host = CreateHost(nullptr, 1, MaxNoticeSize);
        if (_host) _server = enet_host_connect(_host.get(), &address, ChannelCount, 0);
        if (!_server) return DisconnectCause::ExceptionOnConnect;
        ConfigurePeer(*_server, timeoutSeconds);
        return std::nullopt;
    }

    void Service() {
        ENetEvent event;
        while (_server && enet_host_service(_host.get(), &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                _silence = DisconnectCause::ClientTimeout;
                _inbox.push_back({LinkEvent::Kind::Connected});
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                _inbox.push_back({LinkEvent::Kind::Received, ServerPeer, TakePacket(event.packet)});
            } else {
                _server = nullptr;
                _inbox.push_back({LinkEvent::Kind::Closed, ServerPeer, {}, CauseOf(event, _silence)});
            }
        }
    }

    void KeepAlive(std::stop_token stop) {
        std::condition_variable_any sleep;
        std::unique_lock lock(_mutex);
        while (!sleep.wait_for(lock, stop, KeepAliveInterval, [&] { return stop.stop_requested(); })) {
            if (SteadyClock::now() - _lastPoll < _keepAlive) Service();
        }
    }

    std::mutex _mutex;
    HostPointer _host;
    ENetPeer* _server = nullptr;
    DisconnectCause _silence = DisconnectCause::ExceptionOnConnect;
    std::deque<LinkEvent> _inbox;
    SteadyClock::time_point _lastPoll = SteadyClock::now();
    std::chrono::duration<double> _keepAlive{0};
    std::jthread _keeper;  // Last, so that it stops before anything it uses is destroyed.
};

}

std::unique_ptr<IUdpListener> ListenOnUdp(const std::string& host, uint16_t port, int maxConnections,
                                          double timeoutSeconds) {
    StartLibrary();
    ENetAddress address{ENET_HOST_ANY, port};
    HostPointer bound;
    if (enet_address_set_host(&address, host.c_str()) == 0) {
        const int peerCount = std::min<int>(maxConnections, ENET_PROTOCOL_MAXIMUM_PEER_ID);
        // The library applies one size to both directions; the service holds requests to their smaller limit.
        bound = CreateHost(&address, static_cast<size_t>(peerCount), MaxNoticeSize);
    }
    if (bound) {
        enet_socket_set_option(bound->socket, ENET_SOCKOPT_RCVBUF, ListenerSocketBytes);
        enet_socket_set_option(bound->socket, ENET_SOCKOPT_SNDBUF, ListenerSocketBytes);
    }
    if (!bound) throw Engine::InvalidOperationError("Cannot listen on " + host + ":" + std::to_string(port) + " (UDP)");
    return std::make_unique<UdpListener>(std::move(bound), timeoutSeconds);
}

Dialer MakeUdpDialer(double timeoutSeconds) {
    return [=](const std::string& address) { return std::make_unique<UdpConnection>(address, timeoutSeconds); };
}

}
