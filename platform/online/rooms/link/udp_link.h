// The link to a room service in another process, over UDP.
#pragma once

#include <limits>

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
    // Handshakes and closings under way. Where they are all taken, one gives way to a new request by the rule of
    // Engine::Admission (platform/base/admission.h): the oldest of whoever holds the most.
    int MostHalfOpen = 0;
    // One not completed in this long is let go.
    double HalfOpenSeconds = 0;
    // Connections, made or under way, from one address, and from one block of addresses (as Engine::AddressBlock
    // counts it). At either, a handshake or closing from there gives way to a new request by the same rule, and it is
    // refused where there is none; the service above keeps what is made within its own limits.
    int MostPerAddress = 0;
    int MostPerBlock = 0;
    // What the datagrams of one connection may cost the listener, counted as ILink::TakeWork counts it: past it, the
    // connection is closed at the door (its Closed event says why). None where infinite.
    double WorkPerSecond = std::numeric_limits<double>::infinity();
    double WorkBurst = std::numeric_limits<double>::infinity();
    // New requests to connect that carry their proof, from one address and from one block: each begins a handshake,
    // for which the listener looks at every place, and the library at every one of its own, and answers. So each is
    // charged to its address and its block before anything is looked at, and refused where either has asked as much
    // as it may, for the cost of a glance; so is one refused at a shut door. A request sent again that the library
    // knows already costs a look-up, and is not charged. None where infinite.
    double NewRequestsPerSecondPerAddress = std::numeric_limits<double>::infinity();
    double NewRequestBurstPerAddress = std::numeric_limits<double>::infinity();
    double NewRequestsPerSecondPerBlock = std::numeric_limits<double>::infinity();
    double NewRequestBurstPerBlock = std::numeric_limits<double>::infinity();
    // An address that asks no more than this is refused only for what it asked itself, never for what its block
    // asked: so that a stranger at a few addresses of a block keeps none of its other addresses' players out.
    double ModestRequestsPerSecond = 0;
    double ModestRequestBurst = 0;
};

// What the listener counts as waiting for a peer for each packet, besides its bytes: the memory that the library's
// packet and its command, and the note of whose it is, hold for each receiver until it takes the packet. A packet not
// yet handed to the library, behind a window's worth that is, holds less. Counted by their bytes alone, small packets
// that a receiver never takes would hold ten times what is counted.
inline constexpr size_t UdpPacketBookkeepingBytes = 256;

// The listener reads each datagram of a connection before the library does. A reliable command that arrives past a
// gap (one due before it that has not arrived) waits in the library until the gap is filled, and so do the unreliable
// ones sent after that gap; the library walks all of them as it takes each command. What one connection keeps waiting
// so is held to what an honest line reorders: a window of the sender's reliable data (64 KB), in commands as small as
// a request of the game gets, or with a fragmented request of the largest size ahead of it. Each command counts its
// data and `UdpHeldCommandBookkeepingBytes`, the library's command and packet; it counts in
// ILink::AllWaitingBytes, and what is past the bound is not handed to the library, as if the line had lost it. A copy
// of one that waits is acknowledged without the walk. The walks that a datagram asks for are charged to its sender,
// what the library would have walked for a copy included, at the door (UdpAdmission::WorkPerSecond). And nothing
// waits so for longer than the link's time-out: an honest line fills a gap with its sender's own resend within a few
// round trips, and its sender's library gives up on a command once the wait between two of its tries reaches the
// time-out. On a line of 0.3 s it tries again some 0.5, 1.5, 3.5 and 7.5 s after the first, so that a gap outlasts 10 s
// only where five tries in a row were lost. Past it the connection is closed at the door, and its Closed event says
// why.
inline constexpr size_t UdpHeldCommandBookkeepingBytes = 192;
inline constexpr size_t UdpMostHeldPastAGapBytes = 512 << 10;

// Port 0 takes any free one. Throws when the address cannot be bound.
std::unique_ptr<IUdpListener> ListenOnUdp(const std::string& host, uint16_t port, const UdpAdmission& admission,
                                          double timeoutSeconds = DefaultTimeoutSeconds);

// Takes addresses as "host:port". The connections go out from the local address `from` (an IPv4 address of this
// machine), or from whichever the system picks where it is empty.
Dialer MakeUdpDialer(double timeoutSeconds = DefaultTimeoutSeconds, const std::string& from = {});

}
