#include "tests/support/forger.h"

#include <enet/enet.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/base/errors.h"

namespace Testing {

namespace {

std::vector<uint8_t> WithData(const void* command, size_t size, size_t bytes) {
    std::vector<uint8_t> written(size + bytes, 'x');
    std::memcpy(written.data(), command, size);
    return written;
}

// Of the one Connection that this thread pumps, for the library's callback, which carries no pointer of ours.
thread_local enet_uint32* pumpedProof = nullptr;

// The listener's answer to a request without the proof of its address.
int ENET_CALLBACK TakeProof(ENetHost* host, ENetEvent*) {
    constexpr uint8_t mark[] = {0xFF, 0xFF, 0x50, 0x52};
    if (host->receivedDataLength != 12 || std::memcmp(host->receivedData, mark, sizeof mark) != 0) return 0;
    enet_uint32 proof = 0;
    std::memcpy(&proof, host->receivedData + 8, sizeof proof);
    if (pumpedProof) *pumpedProof = ENET_NET_TO_HOST_32(proof);
    return 1;
}

}

struct Forger::Connection {
    ENetHost* Host = nullptr;
    ENetAddress Server{};
    ENetPeer* Peer = nullptr;
    enet_uint32 Proof = 0;    // Arrived, not yet used.
    enet_uint32 Carried = 0;  // By the request under way.

    ~Connection() {
        if (Host) enet_host_destroy(Host);
    }
};

Forger::Forger(uint16_t port, const std::string& from, std::vector<uint8_t> hello)
    : _hello(std::move(hello)), _connection(std::make_unique<Connection>()) {
    enet_initialize();
    ENetAddress local{ENET_HOST_ANY, 0};
    enet_address_set_host_ip(&local, from.c_str());
    _connection->Host = enet_host_create(&local, 1, 1, 0, 0);
    if (!_connection->Host) throw Engine::Error("The forger could not bind " + from);
    _connection->Host->intercept = &TakeProof;
    enet_address_set_host_ip(&_connection->Server, "127.0.0.1");
    _connection->Server.port = port;
    _connection->Peer = enet_host_connect(_connection->Host, &_connection->Server, 1, 0);
}

Forger::~Forger() = default;

void Forger::Pump() {
    Connection& connection = *_connection;
    pumpedProof = &connection.Proof;
    ENetEvent event;
    while (!IsGone && enet_host_service(connection.Host, &event, 0) > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            IsWelcomed = _hello.empty();
            if (!_hello.empty()) {
                enet_peer_send(connection.Peer, 0,
                               enet_packet_create(_hello.data(), _hello.size(), ENET_PACKET_FLAG_RELIABLE));
            }
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            IsWelcomed = true;
            enet_packet_destroy(event.packet);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            IsGone = true;
            Cause = static_cast<Online::DisconnectCause>(event.data);
        }
    }
    pumpedProof = nullptr;
    if (connection.Proof != 0 && connection.Peer->state == ENET_PEER_STATE_CONNECTING) {
        enet_peer_reset(connection.Peer);
        connection.Carried = std::exchange(connection.Proof, 0);
        connection.Peer = enet_host_connect(connection.Host, &connection.Server, 1, connection.Carried);
    }
}

bool Forger::AwaitWelcome(double seconds) {
    using Clock = std::chrono::steady_clock;
    for (const auto end = Clock::now() + std::chrono::duration<double>(seconds);
         !IsWelcomed && !IsGone && Clock::now() < end;) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return IsWelcomed && !IsGone;
}

uint16_t Forger::LastSent() const { return _connection->Peer->channels[0].outgoingReliableSequenceNumber; }

std::vector<uint8_t> Forger::Reliable(uint16_t sequence, size_t bytes) {
    ENetProtocolSendReliable command{};
    command.header.command = ENET_PROTOCOL_COMMAND_SEND_RELIABLE | int{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE};
    command.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(sequence);
    command.dataLength = ENET_HOST_TO_NET_16(static_cast<enet_uint16>(bytes));
    return WithData(&command, sizeof command, bytes);
}

std::vector<uint8_t> Forger::Unreliable(uint16_t reliable, uint16_t sequence, size_t bytes) {
    ENetProtocolSendUnreliable command{};
    command.header.command = ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE;
    command.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(reliable);
    command.unreliableSequenceNumber = ENET_HOST_TO_NET_16(sequence);
    command.dataLength = ENET_HOST_TO_NET_16(static_cast<enet_uint16>(bytes));
    return WithData(&command, sizeof command, bytes);
}

std::vector<uint8_t> Forger::Fragment(uint16_t start, uint32_t number, uint32_t count, uint32_t total, size_t bytes) {
    ENetProtocolSendFragment command{};
    command.header.command = ENET_PROTOCOL_COMMAND_SEND_FRAGMENT | int{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE};
    command.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(static_cast<enet_uint16>(start + number));
    command.startSequenceNumber = ENET_HOST_TO_NET_16(start);
    command.dataLength = ENET_HOST_TO_NET_16(static_cast<enet_uint16>(bytes));
    command.fragmentCount = ENET_HOST_TO_NET_32(count);
    command.fragmentNumber = ENET_HOST_TO_NET_32(number);
    command.totalLength = ENET_HOST_TO_NET_32(total);
    command.fragmentOffset = ENET_HOST_TO_NET_32(number * static_cast<uint32_t>(bytes));
    return WithData(&command, sizeof command, bytes);
}

std::vector<uint8_t> Forger::Ping(uint16_t sequence) {
    ENetProtocolPing command{};
    command.header.command = ENET_PROTOCOL_COMMAND_PING | int{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE};
    command.header.channelID = 0xFF;
    command.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(sequence);
    return WithData(&command, sizeof command, 0);
}

std::vector<uint8_t> Forger::Acknowledgement(uint16_t sequence) {
    ENetProtocolAcknowledge command{};
    command.header.command = ENET_PROTOCOL_COMMAND_ACKNOWLEDGE;
    command.header.channelID = 0;
    command.receivedReliableSequenceNumber = ENET_HOST_TO_NET_16(sequence);
    command.receivedSentTime = ENET_HOST_TO_NET_16(static_cast<enet_uint16>(enet_time_get() & 0xFFFF));
    return WithData(&command, sizeof command, 0);
}

int Forger::Send(std::span<const std::vector<uint8_t>> commands, bool withSentTime) {
    const ENetPeer& peer = *_connection->Peer;
    int datagrams = 0;
    for (size_t first = 0; first < commands.size();) {
        std::vector<uint8_t> datagram(withSentTime ? sizeof(ENetProtocolHeader)
                                                   : offsetof(ENetProtocolHeader, sentTime));
        const enet_uint16 header =
            ENET_HOST_TO_NET_16(peer.outgoingPeerID | (peer.outgoingSessionID << ENET_PROTOCOL_HEADER_SESSION_SHIFT) |
                                (withSentTime ? ENET_PROTOCOL_HEADER_FLAG_SENT_TIME : 0));
        const enet_uint16 sentTime = ENET_HOST_TO_NET_16(enet_time_get() & 0xFFFF);
        std::memcpy(datagram.data(), &header, sizeof header);
        if (withSentTime) std::memcpy(datagram.data() + sizeof header, &sentTime, sizeof sentTime);
        for (; first < commands.size() && datagram.size() + commands[first].size() <= ENET_PROTOCOL_MAXIMUM_MTU;
             ++first) {
            datagram.insert(datagram.end(), commands[first].begin(), commands[first].end());
        }
        ENetBuffer buffer{datagram.data(), datagram.size()};
        datagrams += enet_socket_send(_connection->Host->socket, &_connection->Server, &buffer, 1) > 0;
    }
    return datagrams;
}

uint32_t Forger::Proof() const { return _connection->Carried; }

std::vector<uint8_t> Forger::Request(uint32_t connectId, uint32_t proof) {
    // Addressed to no peer yet, with the time sent.
    const enet_uint16 header[] = {
        ENET_HOST_TO_NET_16(int{ENET_PROTOCOL_MAXIMUM_PEER_ID} | ENET_PROTOCOL_HEADER_FLAG_SENT_TIME),
        ENET_HOST_TO_NET_16(enet_time_get() & 0xFFFF)};
    ENetProtocolConnect command{};
    command.header.command = ENET_PROTOCOL_COMMAND_CONNECT | int{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE};
    command.header.channelID = 0xFF;
    command.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
    command.incomingSessionID = command.outgoingSessionID = 0xFF;
    command.mtu = ENET_HOST_TO_NET_32(ENET_HOST_DEFAULT_MTU);
    command.windowSize = ENET_HOST_TO_NET_32(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
    command.channelCount = ENET_HOST_TO_NET_32(1);
    command.packetThrottleInterval = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_INTERVAL);
    command.packetThrottleAcceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
    command.packetThrottleDeceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_DECELERATION);
    command.connectID = connectId;
    command.data = ENET_HOST_TO_NET_32(proof);
    std::vector<uint8_t> datagram(sizeof header + sizeof command);
    std::memcpy(datagram.data(), header, sizeof header);
    std::memcpy(datagram.data() + sizeof header, &command, sizeof command);
    return datagram;
}

bool Forger::SendDatagram(std::span<const uint8_t> bytes) {
    ENetBuffer buffer{const_cast<uint8_t*>(bytes.data()), bytes.size()};
    return enet_socket_send(_connection->Host->socket, &_connection->Server, &buffer, 1) > 0;
}

int Forger::SendThrownAway(uint16_t port, int count) {
    const ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL) return 0;
    ENetAddress to{};
    enet_address_set_host_ip(&to, "127.0.0.1");
    to.port = port;
    uint8_t junk[] = {0xFF, 0xFF, 0, 0};
    ENetBuffer buffer{junk, sizeof junk};
    int sent = 0;
    for (int i = 0; i < count; ++i) sent += enet_socket_send(socket, &to, &buffer, 1) > 0;
    enet_socket_destroy(socket);
    return sent;
}

std::vector<uint8_t> Forger::SignIn(uint32_t connectId, uint32_t proof, std::span<const uint8_t> signIn) {
    constexpr uint8_t mark[] = {0xFF, 0xFF, 0x53, 0x49};
    const enet_uint32 sent = ENET_HOST_TO_NET_32(proof);
    std::vector<uint8_t> datagram(sizeof mark + sizeof connectId + sizeof sent);
    std::memcpy(datagram.data(), mark, sizeof mark);
    std::memcpy(datagram.data() + sizeof mark, &connectId, sizeof connectId);
    std::memcpy(datagram.data() + sizeof mark + sizeof connectId, &sent, sizeof sent);
    datagram.insert(datagram.end(), signIn.begin(), signIn.end());
    return datagram;
}

}
