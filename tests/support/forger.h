// A client of the network library itself, rather than of the link: it connects as a listener asks, with the proof of
// its address, says hello where it has one to say, and then writes datagrams of its own making into its connection,
// with commands that a client of the link never sends. Each thread that pumps one pumps only its own.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/online/rooms/wire/room_types.h"

namespace Testing {

class Forger {
public:
    // Starts connecting from the local address `from` to the listener at 127.0.0.1:port. Throws where it cannot bind.
    Forger(uint16_t port, const std::string& from, std::vector<uint8_t> hello = {});
    Forger(const Forger&) = delete;
    Forger& operator=(const Forger&) = delete;
    ~Forger();

    // Answers the listener, and follows the handshake to its welcome: the first packet that it hears, or where it has
    // no hello to say, the connection.
    void Pump();
    // Pumps until it is welcomed; false where it was not within the time.
    bool AwaitWelcome(double seconds = 10);

    // The reliable sequence number of the last packet that it sent on the channel itself.
    uint16_t LastSent() const;

    // A reliable command on the channel, with `bytes` of data, as the sender's library writes one.
    static std::vector<uint8_t> Reliable(uint16_t sequence, size_t bytes);
    // An unreliable one, sent after the reliable one of `reliable`.
    static std::vector<uint8_t> Unreliable(uint16_t reliable, uint16_t sequence, size_t bytes);
    // One part of a packet of `total` bytes in `count` parts, the first of which has the sequence number `start`.
    static std::vector<uint8_t> Fragment(uint16_t start, uint32_t number, uint32_t count, uint32_t total, size_t bytes);
    // A ping, which asks for nothing but its acknowledgement.
    static std::vector<uint8_t> Ping(uint16_t sequence);
    // An acknowledgement of the listener's reliable command of `sequence`, as if sent now.
    static std::vector<uint8_t> Acknowledgement(uint16_t sequence);

    // The commands, in their order, as many to a datagram as the largest holds, each datagram with the time that it
    // was sent, or without it as a datagram of bare acknowledgements goes. Gives the datagrams sent.
    int Send(std::span<const std::vector<uint8_t>> commands, bool withSentTime = true);

    // The proof of its address that its request to connect carried; 0 before the listener gave it one.
    uint32_t Proof() const;
    // A request to connect as the library writes it, with `proof` as its data.
    static std::vector<uint8_t> Request(uint32_t connectId, uint32_t proof);
    // Bytes of its own making, as one datagram from its socket to the listener. Whether it went.
    bool SendDatagram(std::span<const uint8_t> bytes);
    // `count` datagrams addressed to nobody, and compressed, which a listener throws away, from a socket of their own
    // to the listener at 127.0.0.1:port. Gives how many went.
    static int SendThrownAway(uint16_t port, int count);
    // A datagram of the sign-in that a client's link sends beside its request to connect: the mark, the request's
    // connection id, the proof, and then the sign-in.
    static std::vector<uint8_t> SignIn(uint32_t connectId, uint32_t proof, std::span<const uint8_t> signIn);

    bool IsWelcomed = false, IsGone = false;
    Online::DisconnectCause Cause = Online::DisconnectCause::None;

private:
    struct Connection;
    std::vector<uint8_t> _hello;
    std::unique_ptr<Connection> _connection;
};

}
