// One end of a packet transport: a server's, with many peers, or a client's, with one.
// Packets to a peer arrive in the order sent. Unreliable ones may be lost, but never overtake.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/online/rooms/wire/room_types.h"

namespace Online {

// Never reused by a link.
using PeerId = uint64_t;

// The only peer of a client's link.
inline constexpr PeerId ServerPeer = 0;

inline constexpr double DefaultTimeoutSeconds = 10;

// The most that a client's link sends beside its handshake (ILink::Introduce).
inline constexpr size_t MaxIntroductionSize = 1024;

// Monotonic seconds.
using TimeSource = std::function<double()>;

// Whether a request to connect from that address group (as ILink::AddressGroupOf writes it), at a door shut to it
// (ILink::ShutOut), passes for what its client's link introduced itself with (ILink::Introduce). Asked by a server's
// link on the thread that polls it, at most once for each request that it refused at that door; what the answer
// costs, and what it refuses, the one who answers charges to the address.
using DoorCheck = std::function<bool(const std::string& addressGroup, Bytes introduction)>;

struct LinkEvent {
    enum class Kind : uint8_t { Connected, Received, Closed };

    Kind Type = Kind::Closed;
    PeerId Peer = ServerPeer;
    // What arrived; of a server's Connected event, what the client's link sent beside its handshake, if anything.
    std::vector<uint8_t> Packet = {};
    DisconnectCause Cause = DisconnectCause::None;
    // Of a connection that the link closed itself: why, for the log.
    std::string Why = {};
};

// Destroying a link closes its connections.
class ILink {
public:
    virtual ~ILink() = default;

    // Also what shows the other end that this one is alive. Silence ends in a Closed event.
    virtual std::optional<LinkEvent> Poll() = 0;
    // Copies the packet. A peer that has gone is ignored. What is sent may wait for the next Flush.
    virtual void Send(PeerId peer, Bytes packet, bool reliable) = 0;
    // The same packet to each of those peers, on behalf of `sender`: another of this end's peers whose packet it
    // passes on, or ServerPeer for this end's own. A link may keep one copy of it for all of them.
    virtual void SendToMany(std::span<const PeerId> peers, Bytes packet, bool reliable, PeerId sender = ServerPeer) {
        (void)sender;
        for (const PeerId peer : peers) Send(peer, packet, reliable);
    }
    // Of what was sent to the peer on behalf of `sender`, the bytes that have not reached it yet: not sent, or sent
    // reliably and not acknowledged; with what the link holds for each such packet besides, where it counts that.
    // Zero where the link keeps nothing waiting.
    virtual size_t WaitingBytes(PeerId /*peer*/, PeerId /*sender*/) const { return 0; }
    // The same, of every sender together, with what the peer itself keeps waiting in the link, where it counts that.
    virtual size_t AllWaitingBytes(PeerId /*peer*/) const { return 0; }
    // For how long the oldest of what waits for the peer has waited. A peer that takes a little of it now and then is
    // behind by as much as one that takes nothing, where what it takes is newer. A link may pass over a few packets
    // at the front that it is still sending again, as a lossy line loses them, while the peer takes all after them.
    virtual double SecondsBehind(PeerId /*peer*/) const { return 0; }
    // What the peer's datagrams cost this end before any of them reached the caller, since the last call: one for each
    // datagram, one more for each KB in it, and what the link walks of all that it holds for each, in the unit in which
    // the caller counts a request's work. Zero where the link reads nothing for itself.
    virtual double TakeWork(PeerId /*peer*/) { return 0; }
    // Whether the last Poll that gave nothing left datagrams unread, so that the caller is behind though it heard
    // nothing.
    virtual bool LeftUnread() const { return false; }
    // How long a peer may keep this end waiting for a sign of life, or for an acknowledgement, before it is gone.
    virtual double TimeoutSeconds() const { return DefaultTimeoutSeconds; }
    // Sends what waits.
    virtual void Flush() {}
    // Takes back the packet of a polled event once it has been read, so that a later send can use its room.
    virtual void Recycle(std::vector<uint8_t>&& /*packet*/) {}
    // After what was sent so far. Only the other end gets a Closed event.
    virtual void Close(PeerId peer, DisconnectCause cause) = 0;
    // The same, but what still waits for the peer is let go instead: for a peer that does not take it.
    virtual void CloseNow(PeerId peer, DisconnectCause cause) { Close(peer, cause); }
    // What a client's link is to send beside its handshake, before any packet: given before the first Poll, it reaches
    // the server with the handshake, and no later than it. Unread by the link, at most MaxIntroductionSize bytes (a
    // larger one is not sent), and lost where the datagram is; the server's link hands it up with the Connected
    // event. A link that sends nothing so ignores it.
    virtual void Introduce(Bytes /*introduction*/) {}
    // For how long after the last Poll a client's link goes on showing that it is alive.
    virtual void SetKeepAlive(double /*seconds*/) {}
    // Where a server's peer connects from, as Engine::AddressGroup counts it, so that limits can be kept by address.
    // Empty for a peer in this process, for one that has gone, and at a client's end.
    virtual std::string AddressGroupOf(PeerId /*peer*/) const { return {}; }
    // For that long, a server's link starts no more connections from that address group (as AddressGroupOf writes it)
    // while it holds `most` from there, so that what the service let go does not come straight back. A later call for
    // the group replaces it.
    virtual void HoldBack(const std::string& /*group*/, int /*most*/, double /*seconds*/) {}
    // For that long, a server's link starts no connection from that address group, or from any group of that block
    // (as Engine::AddressBlock writes it), refusing each request before its handshake, while those it holds from there
    // play on: so that what the service refuses from there costs it no more than a glance. A later call for the same
    // text replaces it.
    virtual void ShutOut(const std::string& /*groupOrBlock*/, double /*seconds*/) {}
    // At a shut door, a server's link lets through a request whose introduction the check passes, and refuses the
    // others as before; one that introduces nothing is refused unasked. None, the default, refuses them all. The
    // caller keeps what the check uses alive until it sets another, or none.
    virtual void CheckAtTheDoor(DoorCheck /*check*/) {}
};

// Starts connecting to a server. The outcome is the link's first event.
using Dialer = std::function<std::unique_ptr<ILink>(const std::string& address)>;

}
