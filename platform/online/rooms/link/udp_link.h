// The link to a room service in another process, over UDP.
#pragma once

#include "platform/online/rooms/link/link.h"

namespace Online {

class IUdpListener : public ILink {
public:
    virtual uint16_t Port() const = 0;
    // Sleeps until something arrives, or for that long.
    virtual void Wait(double seconds) = 0;
};

// Who gets a place in a listener. A request to connect takes none until it shows that it can hear the listener's
// answer at its address, so that datagrams with made-up or borrowed addresses cost nothing but that answer; and
// handshakes that are begun but never completed, like connections closed whose other end never acknowledges it,
// hold only places of their own, for a short while.
struct UdpAdmission {
    int MostConnections = 0;
    // Handshakes and closings under way. Where they are all taken, one gives way to a new request as Engine::Admission
    // chooses: the oldest of whoever holds the most.
    int MostHalfOpen = 0;
    // One not completed in this long is let go.
    double HalfOpenSeconds = 0;
    // Connections, made or under way, from one address, and from one block of addresses (as Engine::AddressBlock
    // counts it). At either, a handshake or closing from there gives way to a new request, as Engine::Admission
    // chooses, and it is refused where there is none; the service above keeps what is made within its own limits.
    int MostPerAddress = 0;
    int MostPerBlock = 0;
};

// What the listener counts as waiting for a peer for each packet, besides its bytes: the memory that the library's
// packet and its command, and the note of whose it is, hold for each receiver until it takes the packet. A packet not
// yet handed to the library, behind a window's worth that is, holds less. Counted by their bytes alone, small packets
// that a receiver never takes would hold ten times what is counted.
inline constexpr size_t UdpPacketBookkeepingBytes = 256;

// Port 0 takes any free one. Throws when the address cannot be bound.
std::unique_ptr<IUdpListener> ListenOnUdp(const std::string& host, uint16_t port, const UdpAdmission& admission,
                                          double timeoutSeconds = DefaultTimeoutSeconds);

// Takes addresses as "host:port". The connections go out from the local address `from` (an IPv4 address of this
// machine), or from whichever the system picks where it is empty.
Dialer MakeUdpDialer(double timeoutSeconds = DefaultTimeoutSeconds, const std::string& from = {});

}
