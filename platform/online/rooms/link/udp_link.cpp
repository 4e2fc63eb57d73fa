#include "platform/online/rooms/link/udp_link.h"

#include <arpa/inet.h>
#include <enet/enet.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>

#include "platform/base/address.h"
#include "platform/base/admission.h"
#include "platform/base/digest.h"
#include "platform/base/errors.h"
#include "platform/base/pace.h"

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

// Of the datagrams that a call of the library reads from the socket; more may wait where it read that many.
constexpr int LibraryDatagramsPerService = 256;
// What the library walks of what it holds, counted as one request's work (a small request that the service relays)
// for this many steps.
constexpr double StepsPerWork = 256;
// What the library's acknowledgement of a command costs it, in those steps: it keeps a record of each until it sends
// it back, in datagrams of its own. A copy of a command that it only acknowledges costs that and hardly more.
constexpr double StepsPerAcknowledgement = 4;

enet_uint16 Read16(const uint8_t* data) {
    enet_uint16 value = 0;
    std::memcpy(&value, data, sizeof value);
    return ENET_NET_TO_HOST_16(value);
}

enet_uint32 Read32(const uint8_t* data) {
    enet_uint32 value = 0;
    std::memcpy(&value, data, sizeof value);
    return ENET_NET_TO_HOST_32(value);
}

// How far a reliable sequence number is past the last one delivered.
enet_uint16 Past(enet_uint16 sequence, enet_uint16 delivered) { return static_cast<enet_uint16>(sequence - delivered); }

// As the library judges it: whether it takes a command of that reliable sequence number (or that follows one of it),
// while `delivered` is the last that it delivered on the channel. Past those windows, it throws the command away.
bool IsInWindow(enet_uint16 sequence, enet_uint16 delivered) {
    auto window = static_cast<enet_uint16>(sequence / ENET_PEER_RELIABLE_WINDOW_SIZE);
    const auto current = static_cast<enet_uint16>(delivered / ENET_PEER_RELIABLE_WINDOW_SIZE);
    if (sequence < delivered) window += ENET_PEER_RELIABLE_WINDOWS;
    return window >= current && window < current + ENET_PEER_FREE_RELIABLE_WINDOWS - 1;
}

// A listener answers a request to connect that lacks the proof for its address with that proof: 0xFF 0xFF 0x50 0x52,
// the request's connection id as it came, then the proof in network order. Either end's library would take those
// bytes for a damaged datagram. The client asks again with the proof as its request's data. A proof is good for its
// period and the next, and an answer is smaller than the request, so that nobody can aim answers at a third party to
// any gain.
constexpr uint8_t ProofMark[] = {0xFF, 0xFF, 0x50, 0x52};
constexpr size_t ProofAnswerSize = sizeof ProofMark + 2 * sizeof(enet_uint32);
constexpr int64_t ProofPeriodSeconds = 30;
// A client's introduction (ILink::Introduce) follows the request that carries the proof, in a datagram of its own:
// 0xFF 0xFF 0x53 0x49, that request's connection id as it sent it, the proof in network order, then the introduction.
// The listener keeps it with the handshake that the request began, where that is under way from the same address and
// port with that id, and hands it up as the connection is made; it ignores any other, as the library of an older
// listener does. It finds that handshake by its address, port and id, so that one that names none costs a glance.
constexpr uint8_t IntroductionMark[] = {0xFF, 0xFF, 0x53, 0x49};
constexpr size_t IntroductionHeaderSize = sizeof IntroductionMark + 2 * sizeof(enet_uint32);
// A client takes no more proofs than this for one connection, so that answers that never satisfy cannot keep it from
// failing in time.
constexpr int MostProofsPerConnection = 4;
// At a shut door (ILink::ShutOut), a proven request is refused, and its client's introduction follows it. Where the
// door's check passes that, the listener answers with a proof again, as if the request had lacked one: the client then
// asks again at once, with a connection id of its own choosing, and that request from the same address and port
// passes the door. The library sends the first again later, should the answer be lost, and that passes too. A
// refused request waits so for its introduction, and a pass for its request, each for a while, and an address keeps
// no more than a few at once, its oldest giving way.
constexpr auto KnockWaitsForItsIntroduction = std::chrono::seconds(1);
constexpr auto PassWaitsForItsRequest = std::chrono::seconds(3);
constexpr int MostKnocksPerAddress = 16;
// How often a listener looks for handshakes and closings that have lasted too long.
constexpr auto HalfOpenSweepInterval = std::chrono::milliseconds(100);

// Looks at every datagram before the library does. Answers 1 when the library is to ignore it.
class Gate {
public:
    virtual ~Gate() = default;
    virtual int Intercept(ENetHost& host) = 0;
};

// The library's callback carries no pointer of ours; a link sets this around each call that may read the socket.
thread_local Gate* servingGate = nullptr;

// Nothing may leave through the library's code; a datagram that cannot be judged is ignored.
int ENET_CALLBACK InterceptDatagram(ENetHost* host, ENetEvent*) {
    try {
        return servingGate ? servingGate->Intercept(*host) : 0;
    } catch (...) {
        return 1;
    }
}

int ServiceHost(Gate& gate, ENetHost& host, ENetEvent& event) {
    servingGate = &gate;
    const int outcome = enet_host_service(&host, &event, 0);
    servingGate = nullptr;
    return outcome;
}

// A datagram for a peer, a request to connect, or neither, which the library would throw away.
struct Addressee {
    enum class Kind : uint8_t { Peer, Connect, Nothing };

    Kind Type = Kind::Nothing;
    enet_uint32 ConnectId = 0;  // As it came.
    enet_uint32 Data = 0;
};

Addressee ReadAddressee(const uint8_t* data, size_t size) {
    enet_uint16 peerId = 0;
    if (size < sizeof peerId) return {};
    std::memcpy(&peerId, data, sizeof peerId);
    peerId = ENET_NET_TO_HOST_16(peerId);
    if ((peerId & ENET_PROTOCOL_MAXIMUM_PEER_ID) != ENET_PROTOCOL_MAXIMUM_PEER_ID) return {Addressee::Kind::Peer};
    // Only a request to connect is addressed to no peer, and then as the datagram's first command.
    const size_t headerSize = (peerId & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0
                                  ? sizeof(ENetProtocolHeader)
                                  : offsetof(ENetProtocolHeader, sentTime);
    ENetProtocolConnect connect{};
    if ((peerId & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0 || size < headerSize + sizeof connect) return {};
    std::memcpy(&connect, data + headerSize, sizeof connect);
    if ((connect.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) return {};
    return {Addressee::Kind::Connect, connect.connectID, ENET_NET_TO_HOST_32(connect.data)};
}

int64_t ProofPeriod() {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(SteadyClock::now().time_since_epoch());
    return now.count() / ProofPeriodSeconds;
}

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
// otherwise send it whenever it next reads the socket, in many small datagrams instead of a few full ones. Each peer's
// packets then go to the library in turn, only about a window ahead of what it has given back: the library walks all
// that it holds for a peer at each call, and what a receiver who takes nothing left waiting would slow every round.
class UdpListener final : public IUdpListener, private Gate {
public:
    UdpListener(HostPointer host, const UdpAdmission& admission, double timeoutSeconds)
        : _host(std::move(host)), _admission(admission), _timeout(timeoutSeconds) {
        _host->intercept = &InterceptDatagram;
    }

    ~UdpListener() override {
        HandOver();
        enet_host_flush(_host.get());
        for (size_t slot = 0; slot < _ids.size(); ++slot) {
            if (_ids[slot] == NoPeer) continue;
            enet_peer_disconnect_now(&_host->peers[slot],
                                     static_cast<enet_uint32>(DisconnectCause::DisconnectByServerLogic));
        }
        // Its packets tell the queues that they are gone, which must still be there.
        _host.reset();
    }

    uint16_t Port() const override { return _host->address.port; }

    void Wait(double seconds) override {
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE | ENET_SOCKET_WAIT_INTERRUPT;
        enet_socket_wait(_host->socket, &condition, ToMilliseconds(seconds));
    }

    std::optional<LinkEvent> Poll() override {
        ENetEvent event;
        for (;;) {
            if (auto closed = CloseCutOff()) return closed;
            _datagramsRead = 0;
            if (ServiceHost(*this, *_host, event) <= 0) break;
            if (auto translated = Translate(event)) return translated;
        }
        _leftUnread = _datagramsRead >= LibraryDatagramsPerService;
        return CloseCutOff();
    }

    bool LeftUnread() const override { return _leftUnread; }

    double TakeWork(PeerId peer) override {
        if (!Find(peer)) return 0;
        Door& door = _doors[SlotOf(peer)];
        return door.ConnectId == _host->peers[SlotOf(peer)].connectID ? std::exchange(door.Work, 0) : 0;
    }

    void Send(PeerId peer, Bytes packet, bool reliable) override { SendToMany({&peer, 1}, packet, reliable); }

    // One copy of the bytes serves every receiver; each has a packet of the library of its own once it is handed
    // over, which tells its queue when it is gone. A peer that has gone is skipped.
    void SendToMany(std::span<const PeerId> peers, Bytes bytes, bool reliable, PeerId sender = ServerPeer) override {
        std::shared_ptr<const std::vector<uint8_t>> shared;
        for (const PeerId peer : peers) {
            if (!Find(peer)) continue;
            if (!shared) shared = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
            const uint64_t batch = Add(QueueOf(peer), sender, Footprint(bytes.size()));
            const size_t slot = SlotOf(peer);
            Outbox& outbox = _outboxes[slot];
            outbox.Packets.push_back({shared, sender, batch, reliable});
            if (!outbox.IsListed) {
                outbox.IsListed = true;
                _backlogged.push_back(slot);
            }
        }
    }

    size_t WaitingBytes(PeerId peer, PeerId sender) const override {
        if (!Find(peer)) return 0;
        const Queue& queue = QueueOf(peer);
        const auto found = std::ranges::find(queue.Senders, sender, &Waiting::Sender);
        return found == queue.Senders.end() ? 0 : found->Bytes;
    }

    size_t AllWaitingBytes(PeerId peer) const override {
        const ENetPeer* found = Find(peer);
        return found ? QueueOf(peer).Bytes + HeldBytes(SlotOf(peer), *found) : 0;
    }

    double SecondsBehind(PeerId peer) const override {
        if (!Find(peer)) return 0;
        const Queue& queue = QueueOf(peer);
        const uint64_t behind = queue.Behind - queue.FirstBatch;
        return behind >= queue.Batches.size()
                   ? 0
                   : std::chrono::duration<double>(SteadyClock::now() - queue.Batches[behind].Since).count();
    }

    double TimeoutSeconds() const override { return _timeout; }

    void Flush() override {
        HandOver();
        enet_host_flush(_host.get());
        if (const auto now = SteadyClock::now(); now >= _nextSweep) {
            _nextSweep = now + HalfOpenSweepInterval;
            SweepUnsettled(now);
            SweepDoors();
        }
    }

    // What waits for it still goes, in turn, and the library is told once it has all of it.
    void Close(PeerId peer, DisconnectCause cause) override {
        if (ENetPeer* closed = Find(peer)) {
            IdOf(closed) = NoPeer;
            const size_t slot = SlotOf(peer);
            _queues[slot] = {};
            _outboxes[slot].Closing = cause;
            HandOver(slot);
        }
    }

    void CloseNow(PeerId peer, DisconnectCause cause) override {
        if (ENetPeer* closed = Find(peer)) {
            IdOf(closed) = NoPeer;
            const size_t slot = SlotOf(peer);
            _queues[slot] = {};
            ResetOutbox(slot, NoPeer);
            // Its queues go, and the other end is told as soon as the datagrams already under way let it hear.
            enet_peer_disconnect(closed, static_cast<enet_uint32>(cause));
        }
    }

    void Recycle(std::vector<uint8_t>&& packet) override {
        if (packet.capacity() == 0 || packet.capacity() > MostSparePacketBytes) return;
        if (_sparePackets.size() >= MostSparePackets) return;
        _sparePackets.push_back(std::move(packet));
    }

    void HoldBack(const std::string& group, int most, double seconds) override {
        std::erase_if(_heldBack, [now = SteadyClock::now()](const auto& held) { return now >= held.second.Until; });
        _heldBack[group] = {SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                     std::chrono::duration<double>(seconds)),
                            most};
    }

    void ShutOut(const std::string& groupOrBlock, double seconds) override {
        const auto now = SteadyClock::now();
        std::erase_if(_shutOut, [&](const auto& shut) { return now >= shut.second; });
        // Past what the clock holds, where nothing is ever earned back.
        const std::chrono::duration<double> shut(std::min(seconds, 1e9));
        _shutOut[groupOrBlock] = now + std::chrono::duration_cast<SteadyClock::duration>(shut);
    }

    void CheckAtTheDoor(DoorCheck check) override { _check = std::move(check); }

    std::string AddressGroupOf(PeerId id) const override {
        const ENetPeer* peer = Find(id);
        if (!peer) return {};
        char text[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &peer->address.host, text, sizeof text);
        return Engine::AddressGroup(text);
    }

private:
    // A packet for one receiver that the library does not have yet.
    struct Pending {
        std::shared_ptr<const std::vector<uint8_t>> Bytes;
        PeerId Sender;
        uint64_t Batch;
        bool Reliable;
    };

    // What one peer's packets wait for: the library's having given back enough of those handed to it.
    struct Outbox {
        PeerId Peer = NoPeer;
        std::deque<Pending> Packets = {};  // In the order sent.
        size_t BytesInFlight = 0;
        size_t PacketsInFlight = 0;
        // Closed by this end: the library is told once it has the rest.
        std::optional<DisconnectCause> Closing = {};
        bool IsListed = false;  // In _backlogged.
    };

    struct Waiting {
        PeerId Sender;
        size_t Bytes;
    };

    // What was sent to a peer within one short span, and of it what still waits.
    struct Batch {
        SteadyClock::time_point Since;
        size_t Bytes = 0;
    };

    // What waits for one peer, by sender, and by when it was sent: whatever of it the peer takes, it is as far behind
    // as the oldest that it has not taken, but for a few packets at the front that the library may still be sending
    // again.
    struct Queue {
        PeerId Peer = NoPeer;
        std::vector<Waiting> Senders = {};
        size_t Bytes = 0;
        std::deque<Batch> Batches = {};  // Oldest first, each with bytes that wait.
        uint64_t FirstBatch = 0;         // The number of the front one; each is numbered in turn.
        // The number of the batch by which it is behind: those before it hold no more than MostSentAgainBytes
        // together, which are `PassedOver`. As bytes are taken it only moves on.
        uint64_t Behind = 0;
        size_t PassedOver = 0;
    };

    // The user data of a receiver's packet.
    struct Copy {
        UdpListener* Listener;
        PeerId Receiver, Sender;
        uint64_t Batch;
        std::shared_ptr<const std::vector<uint8_t>> Bytes;
    };

    static constexpr PeerId NoPeer = 0;
    // A peer's id tells its place among the library's peers, so that finding it costs nothing.
    static constexpr int SlotBits = 16;
    static constexpr size_t MostSparePackets = 1024;
    // A match's packets are small; keeping the room of a rare large one would keep memory that nothing uses.
    static constexpr size_t MostSparePacketBytes = 4096;
    // What is sent to a peer within this span counts as sent at its start.
    static constexpr auto BatchSpan = std::chrono::milliseconds(10);
    // What may wait at the front of a peer's queue without its being behind for it: a few packets that a lossy line
    // lost again and again, which the library sends again each time a little later, while the peer takes everything
    // after them. Some forty of a match's events, with what the link holds for each; a peer that takes only a part of
    // what it is sent leaves far more than that waiting within a second.
    static constexpr size_t MostSentAgainBytes = 16 << 10;
    // A peer is handed no more than the library sends ahead of its acknowledgements, one window of bytes (64 KB where
    // neither end limits its bandwidth), and no more packets than that window holds of 128 bytes each, about the least
    // that an event with its headers and commands takes on the wire: 512. Its walks go by packet, and a receiver who
    // takes its events at a match's pace has a few dozen in flight.
    static constexpr size_t WindowPacketBytes = 128;

    PeerId& IdOf(const ENetPeer* peer) { return _ids[static_cast<size_t>(peer - _host->peers)]; }

    static size_t SlotOf(PeerId id) { return id & ((PeerId{1} << SlotBits) - 1); }

    ENetPeer* Find(PeerId id) const {
        const size_t slot = SlotOf(id);
        return id != NoPeer && slot < _ids.size() && _ids[slot] == id ? &_host->peers[slot] : nullptr;
    }

    // Of a peer that is there.
    Queue& QueueOf(PeerId id) { return _queues[SlotOf(id)]; }
    const Queue& QueueOf(PeerId id) const { return _queues[SlotOf(id)]; }

    // What a packet of that many bytes holds while it waits for a receiver.
    static size_t Footprint(size_t bytes) { return bytes + UdpPacketBookkeepingBytes; }

    // Gives the number of the batch that holds them.
    static uint64_t Add(Queue& queue, PeerId sender, size_t bytes) {
        const auto now = SteadyClock::now();
        if (queue.Batches.empty() || now - queue.Batches.back().Since > BatchSpan) queue.Batches.push_back({now});
        queue.Batches.back().Bytes += bytes;
        queue.Bytes += bytes;
        // The newest batch may have been passed over, when all that waited was little.
        if (const uint64_t back = queue.FirstBatch + queue.Batches.size() - 1; back < queue.Behind) {
            queue.PassedOver += bytes;
            if (queue.PassedOver > MostSentAgainBytes) {
                queue.Behind = back;
                queue.PassedOver -= queue.Batches.back().Bytes;
            }
        }
        PassOver(queue);
        const auto found = std::ranges::find(queue.Senders, sender, &Waiting::Sender);
        if (found == queue.Senders.end()) {
            queue.Senders.push_back({sender, bytes});
        } else {
            found->Bytes += bytes;
        }
        return queue.FirstBatch + queue.Batches.size() - 1;
    }

    // Moves the batch by which the peer is behind past those that fit within what is passed over. The batches that
    // went from the front held nothing.
    static void PassOver(Queue& queue) {
        queue.Behind = std::max(queue.Behind, queue.FirstBatch);
        for (; queue.Behind - queue.FirstBatch < queue.Batches.size(); ++queue.Behind) {
            const size_t bytes = queue.Batches[queue.Behind - queue.FirstBatch].Bytes;
            if (queue.PassedOver + bytes > MostSentAgainBytes) break;
            queue.PassedOver += bytes;
        }
    }

    // Of a queue of the peer, where it is still that peer's.
    static void Take(Queue& queue, PeerId peer, PeerId sender, uint64_t batch, size_t bytes) {
        if (queue.Peer != peer) return;
        if (batch >= queue.FirstBatch && batch - queue.FirstBatch < queue.Batches.size()) {
            size_t& held = queue.Batches[batch - queue.FirstBatch].Bytes;
            const size_t taken = std::min(held, bytes);
            held -= taken;
            if (batch < queue.Behind) queue.PassedOver -= std::min(queue.PassedOver, taken);
            for (; !queue.Batches.empty() && queue.Batches.front().Bytes == 0; ++queue.FirstBatch) {
                queue.Batches.pop_front();
            }
            PassOver(queue);
        }
        const auto found = std::ranges::find(queue.Senders, sender, &Waiting::Sender);
        if (found == queue.Senders.end()) return;
        bytes = std::min(found->Bytes, bytes);
        queue.Bytes -= bytes;
        found->Bytes -= bytes;
        if (found->Bytes > 0) return;
        *found = queue.Senders.back();
        queue.Senders.pop_back();
    }

    // A receiver's packet has been acknowledged, or sent where it is unreliable, or thrown away.
    static void ENET_CALLBACK Taken(ENetPacket* packet) {
        const std::unique_ptr<Copy> copy(static_cast<Copy*>(packet->userData));
        UdpListener& listener = *copy->Listener;
        const size_t slot = SlotOf(copy->Receiver);
        Take(listener._queues[slot], copy->Receiver, copy->Sender, copy->Batch, Footprint(packet->dataLength));
        Outbox& outbox = listener._outboxes[slot];
        if (outbox.Peer != copy->Receiver) return;
        outbox.BytesInFlight -= std::min(outbox.BytesInFlight, packet->dataLength);
        outbox.PacketsInFlight -= std::min<size_t>(outbox.PacketsInFlight, 1);
    }

    // Whatever it held is let go; the library gives back what it has of the peer's by itself.
    void ResetOutbox(size_t slot, PeerId peer) {
        Outbox& outbox = _outboxes[slot];
        outbox = {.Peer = peer, .IsListed = outbox.IsListed};
    }

    void HandOver() {
        for (size_t i = 0; i < _backlogged.size();) {
            if (HandOver(_backlogged[i])) {
                ++i;
                continue;
            }
            _outboxes[_backlogged[i]].IsListed = false;
            _backlogged[i] = _backlogged.back();
            _backlogged.pop_back();
        }
    }

    // Of one peer, as far as its window lets. Tells whether any still waits.
    bool HandOver(size_t slot) {
        Outbox& outbox = _outboxes[slot];
        ENetPeer& peer = _host->peers[slot];
        const bool isOpen = outbox.Peer != NoPeer && _ids[slot] == outbox.Peer;
        const bool isClosing =
            outbox.Peer != NoPeer && _ids[slot] == NoPeer && outbox.Closing && peer.state == ENET_PEER_STATE_CONNECTED;
        if (!isOpen && !isClosing) {
            ResetOutbox(slot, NoPeer);
            return false;
        }
        const size_t mostBytes = std::max<size_t>(peer.windowSize, peer.mtu);
        const size_t mostPackets = mostBytes / WindowPacketBytes;
        while (!outbox.Packets.empty()) {
            const Pending& next = outbox.Packets.front();
            const size_t size = next.Bytes->size();
            // One larger than the window goes alone, and the library sends it in pieces.
            const bool fits = outbox.PacketsInFlight == 0 ||
                              (outbox.PacketsInFlight < mostPackets && outbox.BytesInFlight + size <= mostBytes);
            if (!fits) break;
            const Pending pending = std::move(outbox.Packets.front());
            outbox.Packets.pop_front();
            const enet_uint32 flags = ENET_PACKET_FLAG_NO_ALLOCATE | (pending.Reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
            // The library writes nothing into a packet's bytes.
            auto* data = const_cast<uint8_t*>(pending.Bytes->data());
            ENetPacket* packet = enet_packet_create(data, size, flags);
            if (!packet) {
                Take(_queues[slot], outbox.Peer, pending.Sender, pending.Batch, Footprint(size));
                continue;
            }
            packet->userData = new Copy{this, outbox.Peer, pending.Sender, pending.Batch, pending.Bytes};
            packet->freeCallback = &Taken;
            outbox.BytesInFlight += size;
            ++outbox.PacketsInFlight;
            // Thrown away, it is given back at once.
            if (enet_peer_send(&peer, 0, packet) < 0) enet_packet_destroy(packet);
        }
        if (!outbox.Packets.empty()) return true;
        if (isClosing) {
            enet_peer_disconnect_later(&peer, static_cast<enet_uint32>(*outbox.Closing));
            ResetOutbox(slot, NoPeer);
        }
        return false;
    }

    // What waits in the library past a gap, as the door let it through: a reliable command (or the first of a
    // fragmented packet, which waits until all of it has come), or an unreliable one sent after a reliable one that
    // has not come yet. Each with what it holds.
    struct HeldReliable {
        enet_uint16 Sequence;
        bool IsFragmented;
        size_t Bytes;
        double Since;  // When it came, in SteadySeconds.
    };
    struct HeldUnreliable {
        enet_uint16 Reliable;  // The one that it follows.
        enet_uint16 Sequence;
        size_t Bytes;
        double Since;
    };

    // What the door knows of the connection at one of the library's places, which it tells apart by the library's
    // connection id.
    struct Door {
        enet_uint32 ConnectId = 0;
        Engine::Pace Allowance = {0, 1, 0};
        double Work = 0;  // Not yet taken by the service.
        // Each in the order in which the library keeps them: by how far past the last one delivered.
        std::vector<HeldReliable> Reliable = {};
        std::vector<HeldUnreliable> Unreliable = {};
        size_t HeldBytes = 0;
        // When the oldest of what it holds came; infinite while it holds nothing.
        double OldestSince = std::numeric_limits<double>::infinity();
        // Why its datagrams are ignored until it is closed; empty while they are read.
        std::string CutOff = {};
    };

    // A command of a datagram as the door passes it on: as it came, as a bare acknowledgement of it, or not at all.
    enum class Pass : uint8_t { AsItCame, OnlyAcknowledged, Not };

    static double SteadySeconds() {
        return std::chrono::duration<double>(SteadyClock::now().time_since_epoch()).count();
    }

    // The door of the connection that the library holds at the place now.
    Door& DoorOf(size_t slot, const ENetPeer& peer) {
        Door& door = _doors[slot];
        if (door.ConnectId != peer.connectID) {
            door = {.ConnectId = peer.connectID,
                    .Allowance = Engine::Pace(_admission.WorkBurst, 1 / _admission.WorkPerSecond, SteadySeconds())};
        }
        return door;
    }

    // Lets go of what the library has delivered since, up to `delivered` on the channel. Gives the steps that it took
    // to find the oldest of what is left, where it let go of anything.
    static size_t Prune(Door& door, enet_uint16 delivered) {
        const auto reliable = std::ranges::find_if(door.Reliable, [&](const HeldReliable& held) {
            return Past(held.Sequence, delivered) != 0 && Past(held.Sequence, delivered) < 0x8000;
        });
        const auto unreliable = std::ranges::find_if(door.Unreliable, [&](const HeldUnreliable& held) {
            return Past(held.Reliable, delivered) != 0 && Past(held.Reliable, delivered) < 0x8000;
        });
        if (reliable == door.Reliable.begin() && unreliable == door.Unreliable.begin()) return 0;
        for (auto each = door.Reliable.begin(); each != reliable; ++each) door.HeldBytes -= each->Bytes;
        door.Reliable.erase(door.Reliable.begin(), reliable);
        for (auto each = door.Unreliable.begin(); each != unreliable; ++each) door.HeldBytes -= each->Bytes;
        door.Unreliable.erase(door.Unreliable.begin(), unreliable);
        return FindOldest(door);
    }

    // What is held is kept in the library's order, not by when it came. Gives the steps taken.
    static size_t FindOldest(Door& door) {
        door.OldestSince = std::numeric_limits<double>::infinity();
        for (const HeldReliable& held : door.Reliable) door.OldestSince = std::min(door.OldestSince, held.Since);
        for (const HeldUnreliable& held : door.Unreliable) door.OldestSince = std::min(door.OldestSince, held.Since);
        return door.Reliable.size() + door.Unreliable.size();
    }

    // Cuts the connection off where a command has waited past a gap for longer than the link's time-out, by when its
    // sender, were it honest, would have given up on the one that it keeps missing. Tells whether it did.
    bool CutOffOverstayed(size_t slot, Door& door, double now) {
        if (now - door.OldestSince <= _timeout) return false;
        CutOff(slot, door, "it kept a gap in what it sent open for longer than the link's time-out");
        return true;
    }

    void CutOff(size_t slot, Door& door, std::string_view why) {
        door.CutOff = why;
        _cutOff.push_back(slot);
    }

    // A connection that holds something past a gap and goes quiet is judged all the same.
    void SweepDoors() {
        const double now = SteadySeconds();
        for (size_t slot = 0, count = _doors.size(); slot < count; ++slot) {
            Door& door = _doors[slot];
            const ENetPeer& peer = _host->peers[slot];
            if (door.HeldBytes == 0 || !door.CutOff.empty() || door.ConnectId != peer.connectID ||
                peer.state != ENET_PEER_STATE_CONNECTED || peer.channelCount == 0) {
                continue;
            }
            Prune(door, peer.channels[0].incomingReliableSequenceNumber);
            CutOffOverstayed(slot, door, now);
        }
    }

    size_t HeldBytes(size_t slot, const ENetPeer& peer) const {
        Door& door = _doors[slot];
        if (door.ConnectId != peer.connectID || peer.channelCount == 0) return 0;
        Prune(door, peer.channels[0].incomingReliableSequenceNumber);
        return door.HeldBytes;
    }

    // A datagram for one of the library's peers. Where that is a connection, the door charges its sender for what
    // it costs, one for the datagram and one more for each KB in it (as the service counts a request), and for each
    // step that the library walks of what it holds for the peer, a command that it acknowledges included, and for
    // each acknowledgement that the library is to send back (StepsPerAcknowledgement); it leaves
    // out what would wait past a gap beyond what the peer may keep waiting, a copy of a command that waits already
    // (but for its acknowledgement), and commands of kinds that this end's clients never send, which the library
    // would keep behind what waits. A sender that cannot pay is cut off. Anything else goes to the library as it came:
    // the library throws away, in a few steps, what is not for a connection.
    int AtTheDoor(ENetHost& host) {
        uint8_t* const data = host.receivedData;
        const size_t size = host.receivedDataLength;
        const enet_uint16 field = Read16(data);
        const size_t slot = field & ENET_PROTOCOL_MAXIMUM_PEER_ID;
        if (slot >= _host->peerCount) return 1;
        ENetPeer& peer = _host->peers[slot];
        const bool isFromPeer = host.receivedAddress.host == peer.address.host &&
                                host.receivedAddress.port == peer.address.port &&
                                (peer.outgoingPeerID >= ENET_PROTOCOL_MAXIMUM_PEER_ID ||
                                 ((field & ENET_PROTOCOL_HEADER_SESSION_MASK) >> ENET_PROTOCOL_HEADER_SESSION_SHIFT) ==
                                     peer.incomingSessionID);
        if (!isFromPeer || (field & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) return 1;
        if (peer.state != ENET_PEER_STATE_CONNECTED || peer.channelCount == 0) return 0;
        Door& door = DoorOf(slot, peer);
        if (!door.CutOff.empty()) return 1;
        // Without the time that it was sent, the library acknowledges nothing: it reads no further than the first
        // command that asks for an acknowledgement.
        const bool hasSentTime = (field & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0;
        const size_t headerSize = hasSentTime ? sizeof(ENetProtocolHeader) : offsetof(ENetProtocolHeader, sentTime);
        if (size < headerSize) return 1;

        // The last reliable command delivered on the channel, as the library will have it when it comes to each.
        enet_uint16 delivered = peer.channels[0].incomingReliableSequenceNumber;
        const double now = SteadySeconds();
        const Outbox& outbox = _outboxes[slot];
        // What the library may walk to find what an acknowledgement is of: every command under way to the peer.
        const double underWay =
            static_cast<double>(outbox.PacketsInFlight + outbox.BytesInFlight / std::max<size_t>(peer.mtu, 1));
        double steps = static_cast<double>(Prune(door, delivered));
        size_t stored = 0;  // Data bytes that the library will hold for this datagram.
        size_t written = headerSize;
        for (size_t at = headerSize; at + sizeof(ENetProtocolCommandHeader) <= size;) {
            const uint8_t command = data[at];
            const uint8_t number = command & ENET_PROTOCOL_COMMAND_MASK;
            if (number >= ENET_PROTOCOL_COMMAND_COUNT) break;
            const size_t commandSize = enet_protocol_command_size(command);
            if (commandSize == 0 || at + commandSize > size) break;
            size_t length = commandSize;
            Pass pass = Pass::AsItCame;
            if (number == ENET_PROTOCOL_COMMAND_ACKNOWLEDGE) steps += underWay;
            if (number >= ENET_PROTOCOL_COMMAND_SEND_RELIABLE &&
                number <= ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT &&
                number != ENET_PROTOCOL_COMMAND_BANDWIDTH_LIMIT && number != ENET_PROTOCOL_COMMAND_THROTTLE_CONFIGURE) {
                const size_t lengthAt =
                    number == ENET_PROTOCOL_COMMAND_SEND_RELIABLE     ? offsetof(ENetProtocolSendReliable, dataLength)
                    : number == ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE ? offsetof(ENetProtocolSendUnreliable, dataLength)
                    : number == ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED
                        ? offsetof(ENetProtocolSendUnsequenced, dataLength)
                        : offsetof(ENetProtocolSendFragment, dataLength);
                length += Read16(data + at + lengthAt);
                // The library reads no further than a command that overruns the datagram, or is on no channel.
                if (at + length > size || data[at + 1] >= peer.channelCount) break;
                const std::optional<Pass> judged =
                    Judge(door, peer, data + at, number, length - commandSize, delivered, now, steps, stored);
                if (!judged) break;
                pass = *judged;
            }
            const bool asksAcknowledgement = (command & ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE) != 0;
            // A copy that was never to be acknowledged asks the library for nothing.
            if (pass == Pass::OnlyAcknowledged && !asksAcknowledgement) pass = Pass::Not;
            if (pass == Pass::AsItCame) {
                std::memmove(data + written, data + at, length);
                written += length;
            } else if (pass == Pass::OnlyAcknowledged) {
                // A ping that the library acknowledges as it would the command, by its channel and sequence number.
                data[written] = ENET_PROTOCOL_COMMAND_PING | int{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE};
                std::memmove(data + written + 1, data + at + 1, sizeof(ENetProtocolCommandHeader) - 1);
                written += sizeof(ENetProtocolPing);
            }
            at += length;
            if (pass == Pass::Not || !asksAcknowledgement) continue;
            if (!hasSentTime) break;
            steps += StepsPerAcknowledgement;
        }
        host.receivedDataLength = written;

        const double cost = 1 + static_cast<double>(size) / 1024 + steps / StepsPerWork;
        if (std::isfinite(_admission.WorkBurst) && !door.Allowance.Take(now, cost)) {
            CutOff(slot, door, "its datagrams cost the link more than a connection may");
            return 1;
        }
        door.Work += cost;
        return CutOffOverstayed(slot, door, now) ? 1 : 0;
    }

    // A command that sends data, of that kind with `bytes` of it: how it goes on to the library, as far as its
    // sender may keep what would wait, or nothing where the library would read no further. Counts what it makes the
    // library walk, and what it makes it keep. `delivered` follows what the library delivers as it goes.
    std::optional<Pass> Judge(Door& door, const ENetPeer& peer, const uint8_t* command, uint8_t number, size_t bytes,
                              enet_uint16& delivered, double now, double& steps, size_t& stored) {
        // Neither has this end's client ever sent: the library would keep each behind what waits.
        if (number == ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED ||
            number == ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT) {
            return Pass::Not;
        }
        const enet_uint16 sequence = Read16(command + offsetof(ENetProtocolCommandHeader, reliableSequenceNumber));
        const bool isFragment = number == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT;
        // A fragment waits as the packet that it is part of, by the sequence number of the packet's first.
        const enet_uint16 waitsAs =
            isFragment ? Read16(command + offsetof(ENetProtocolSendFragment, startSequenceNumber)) : sequence;
        const enet_uint16 past = Past(waitsAs, delivered);
        if (!IsInWindow(waitsAs, delivered)) {
            // Behind what was delivered, it is thrown away and acknowledged at once; beyond the windows, no honest
            // sender sends it.
            return past != 0 && past < 0x8000 ? Pass::Not : Pass::AsItCame;
        }
        const bool isFull =
            _host->maximumWaitingData > 0 && peer.totalWaitingData + stored >= _host->maximumWaitingData;

        if (number == ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE) {
            const enet_uint16 unreliable =
                Read16(command + offsetof(ENetProtocolSendUnreliable, unreliableSequenceNumber));
            // After what was delivered last, it is delivered at once, past all that waits after the gap.
            if (past == 0) {
                steps += static_cast<double>(door.Unreliable.size());
                if (unreliable <= peer.channels[0].incomingUnreliableSequenceNumber) return Pass::AsItCame;
                if (isFull) return std::nullopt;
                stored += bytes;
                return Pass::AsItCame;
            }
            const auto later = [&](const HeldUnreliable& held) {
                const enet_uint16 heldPast = Past(held.Reliable, delivered);
                return heldPast > past || (heldPast == past && held.Sequence > unreliable);
            };
            const auto after = std::ranges::find_if(door.Unreliable, later);
            steps += static_cast<double>(door.Unreliable.end() - after);
            if (after != door.Unreliable.begin() && std::prev(after)->Reliable == waitsAs &&
                std::prev(after)->Sequence == unreliable) {
                return Pass::Not;
            }
            const size_t held = bytes + UdpHeldCommandBookkeepingBytes;
            if (door.HeldBytes + held > UdpMostHeldPastAGapBytes) return Pass::Not;
            if (isFull) return std::nullopt;
            door.Unreliable.insert(after, {waitsAs, unreliable, held, now});
            door.HeldBytes += held;
            door.OldestSince = std::min(door.OldestSince, now);
            stored += bytes;
            return Pass::AsItCame;
        }

        size_t packetBytes = bytes;
        if (isFragment) {
            const enet_uint32 fragments = Read32(command + offsetof(ENetProtocolSendFragment, fragmentCount));
            const enet_uint32 fragment = Read32(command + offsetof(ENetProtocolSendFragment, fragmentNumber));
            const enet_uint32 offset = Read32(command + offsetof(ENetProtocolSendFragment, fragmentOffset));
            packetBytes = Read32(command + offsetof(ENetProtocolSendFragment, totalLength));
            // The library refuses it, and reads no further, where these are wrong; its memory is the packet's.
            if (bytes == 0 || fragments > ENET_PROTOCOL_MAXIMUM_FRAGMENT_COUNT || fragment >= fragments ||
                packetBytes > _host->maximumPacketSize || packetBytes < fragments || offset >= packetBytes ||
                bytes > packetBytes - offset) {
                return std::nullopt;
            }
            packetBytes += (fragments + 31) / 32 * sizeof(enet_uint32);
        }
        // A copy of the last one delivered is thrown away and acknowledged; a part of a packet delivered is looked
        // for through all that waits, and ends what the library reads.
        if (past == 0 && isFragment) steps += static_cast<double>(door.Reliable.size());
        if (past == 0) return isFragment ? std::nullopt : std::optional(Pass::AsItCame);
        const auto after = std::ranges::upper_bound(
            door.Reliable, past, {}, [&](const HeldReliable& held) { return Past(held.Sequence, delivered); });
        // The library walks back to it from the last that waits.
        steps += static_cast<double>(door.Reliable.end() - after);
        const bool waits = after != door.Reliable.begin() && std::prev(after)->Sequence == waitsAs;
        if (waits && !isFragment) return Pass::OnlyAcknowledged;
        if (waits) return Pass::AsItCame;  // Another part of a packet that waits, or a copy of one.

        // The next one due is delivered at once, with all that waited after it, unless it is the first part of a
        // packet, which waits for the rest; it is never left out, or the gap would stay.
        const bool isDue = past == 1;
        const size_t held = packetBytes + UdpHeldCommandBookkeepingBytes;
        if (!isDue && door.HeldBytes + held > UdpMostHeldPastAGapBytes) return Pass::Not;
        if (isFull) return std::nullopt;
        stored += packetBytes;
        if (isDue && !isFragment) {
            delivered = waitsAs;
            size_t taken = 0;
            for (; taken < door.Reliable.size() && !door.Reliable[taken].IsFragmented &&
                   door.Reliable[taken].Sequence == static_cast<enet_uint16>(delivered + 1);
                 ++taken) {
                delivered = door.Reliable[taken].Sequence;
                door.HeldBytes -= door.Reliable[taken].Bytes;
            }
            door.Reliable.erase(door.Reliable.begin(), door.Reliable.begin() + static_cast<std::ptrdiff_t>(taken));
            if (taken > 0) steps += static_cast<double>(FindOldest(door));
            return Pass::AsItCame;
        }
        door.Reliable.insert(after, {waitsAs, isFragment, held, now});
        door.HeldBytes += held;
        door.OldestSince = std::min(door.OldestSince, now);
        return Pass::AsItCame;
    }

    // Closes a connection cut off at the door, if one is, and gives its Closed event.
    std::optional<LinkEvent> CloseCutOff() {
        while (!_cutOff.empty()) {
            const size_t slot = _cutOff.back();
            _cutOff.pop_back();
            ENetPeer& peer = _host->peers[slot];
            if (peer.state == ENET_PEER_STATE_DISCONNECTED || peer.connectID != _doors[slot].ConnectId) continue;
            const PeerId id = _ids[slot];
            _ids[slot] = NoPeer;
            _queues[slot] = {};
            ResetOutbox(slot, NoPeer);
            enet_peer_disconnect_now(&peer, static_cast<enet_uint32>(DisconnectCause::DisconnectByOperationLimit));
            Forget(slot);
            if (id != NoPeer) {
                return LinkEvent{
                    LinkEvent::Kind::Closed, id, {}, DisconnectCause::DisconnectByOperationLimit, _doors[slot].CutOff};
            }
        }
        return std::nullopt;
    }

    int Intercept(ENetHost& host) override {
        ++_datagramsRead;
        SurveyPlaced();
        const Addressee addressee = ReadAddressee(host.receivedData, host.receivedDataLength);
        if (addressee.Type == Addressee::Kind::Peer) return AtTheDoor(host);
        if (addressee.Type == Addressee::Kind::Nothing) {
            HoldIntroduction(host);
            return 1;
        }
        const ENetAddress& from = host.receivedAddress;
        // Only a proven request is charged, so nobody can spend another's pace; one from an address that has spent
        // it is refused before its proof is checked. A request sent again, which the library would ignore, is too.
        if (IsPacedOut(from.host)) return 1;
        const int64_t period = ProofPeriod();
        const bool isProven = addressee.Data != 0 && (addressee.Data == ProofFor(from, period) ||
                                                      addressee.Data == ProofFor(from, period - 1));
        if (!isProven) {
            AnswerWithProof(addressee.ConnectId, ProofFor(from, period));
            return 1;
        }
        return Admits(from, addressee.ConnectId) ? 0 : 1;
    }

    enet_uint32 ProofFor(const ENetAddress& address, int64_t period) const {
        uint8_t text[sizeof address.host + sizeof address.port + sizeof period];
        std::memcpy(text, &address.host, sizeof address.host);
        std::memcpy(text + sizeof address.host, &address.port, sizeof address.port);
        std::memcpy(text + sizeof address.host + sizeof address.port, &period, sizeof period);
        const Engine::Bytes digest = Engine::HmacSha256(_secret, text);
        enet_uint32 proof = 0;
        std::memcpy(&proof, digest.data(), sizeof proof);
        return proof == 0 ? 1 : proof;
    }

    void AnswerWithProof(enet_uint32 connectId, enet_uint32 proof) {
        uint8_t answer[ProofAnswerSize];
        const enet_uint32 sent = ENET_HOST_TO_NET_32(proof);
        std::memcpy(answer, ProofMark, sizeof ProofMark);
        std::memcpy(answer + sizeof ProofMark, &connectId, sizeof connectId);
        std::memcpy(answer + sizeof ProofMark + sizeof connectId, &sent, sizeof sent);
        ENetBuffer buffer{answer, sizeof answer};
        enet_socket_send(_host->socket, &_host->receivedAddress, &buffer, 1);
    }

    // The handshake that it names is looked up first, and the proof checked only for one that is under way and holds
    // none yet, so that any other costs a glance. The first one that comes for a handshake holds.
    void HoldIntroduction(const ENetHost& host) {
        const uint8_t* data = host.receivedData;
        const size_t size = host.receivedDataLength;
        if (size <= IntroductionHeaderSize || size > IntroductionHeaderSize + MaxIntroductionSize ||
            std::memcmp(data, IntroductionMark, sizeof IntroductionMark) != 0) {
            return;
        }
        enet_uint32 connectId = 0, proof = 0;
        std::memcpy(&connectId, data + sizeof IntroductionMark, sizeof connectId);
        std::memcpy(&proof, data + sizeof IntroductionMark + sizeof connectId, sizeof proof);
        proof = ENET_NET_TO_HOST_32(proof);
        const ENetAddress& from = host.receivedAddress;
        const std::optional<size_t> slot = PlaceOf(from, connectId);
        if (!slot) return AskAtTheDoor(from, connectId, proof, {data + IntroductionHeaderSize, data + size});
        if (_host->peers[*slot].state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) return;
        Introduction& held = _introductions[*slot];
        if (held.IsOf(_host->peers[*slot])) return;
        const int64_t period = ProofPeriod();
        if (proof != ProofFor(from, period) && proof != ProofFor(from, period - 1)) return;
        held = {from.host, from.port, connectId, {data + IntroductionHeaderSize, data + size}};
    }

    // The place of the library's that holds a handshake or connection from that address and port with that id, where
    // the tables know of one.
    std::optional<size_t> PlaceOf(const ENetAddress& from, enet_uint32 connectId) const {
        const auto found = _placeOf.find({from.host, from.port, connectId});
        if (found == _placeOf.end()) return std::nullopt;
        const ENetPeer& peer = _host->peers[found->second];
        const bool isThere = peer.state != ENET_PEER_STATE_DISCONNECTED && peer.address.host == from.host &&
                             peer.address.port == from.port && peer.connectID == connectId;
        return isThere ? std::optional(found->second) : std::nullopt;
    }

    // The library has given the place to the request that the listener let through last, or has left it free.
    void SurveyPlaced() {
        if (const std::optional<size_t> slot = std::exchange(_placed, std::nullopt)) Survey(*slot, SteadyClock::now());
    }

    // A proven request to connect. The library finds it a place, if one is free, and starts the handshake: in the
    // first place that is free, which the listener surveys as the next datagram comes.
    bool Admits(const ENetAddress& from, enet_uint32 connectId) {
        // The library knows it already: a request sent again, as where its answer was lost, costs a look-up.
        if (PlaceOf(from, connectId)) return true;
        if (!TakeRequest(from.host)) return false;
        const auto now = SteadyClock::now();
        const Engine::Claimant who = Engine::Claimant::At(GroupOf(from.host));
        // Refused before its handshake, it costs the listener no more than its proof did, but for its introduction's
        // check.
        if (!_shutOut.empty() && (IsShutOut(who.Address, now) || IsShutOut(who.Block, now)) &&
            !PassesTheShutDoor(from, connectId, now)) {
            return false;
        }
        const ENetPeer* const peers = _host->peers;
        const Seen* const seen = _seen.data();
        std::optional<size_t> free;
        // A flood of new requests asks this at each, so the places that hold nothing, and held nothing, cost a glance.
        for (size_t slot = 0, count = _seen.size(); slot < count; ++slot) {
            const ENetPeer& peer = peers[slot];
            if (peer.state == ENET_PEER_STATE_DISCONNECTED && !seen[slot].IsHeld) {
                if (!free) free = slot;
                continue;
            }
            Survey(slot, now);
            if (!free && peer.state == ENET_PEER_STATE_DISCONNECTED) free = slot;
        }
        if (PlaceOf(from, connectId)) return true;
        if (const auto held = _heldBack.empty() ? _heldBack.end() : _heldBack.find(who.Address);
            held != _heldBack.end()) {
            if (now >= held->second.Until) {
                _heldBack.erase(held);
            } else if (_places.Held(Engine::AdmissionLevel::Address, who) >= held->second.Most) {
                return false;
            }
        }
        // At its address's or its block's most, what is made stays, and a handshake or closing gives way, or else the
        // request is refused; where every place of the handshakes is taken, one of those gives way. Both by the one
        // rule: from the block that holds the most, in it its address that holds the most, the oldest first, so that
        // a flood from many addresses of a few blocks makes way for itself, and not for a slow player's elsewhere. One
        // place let go is one less at the address, in the block and among the handshakes alike.
        const Engine::Admission::Verdict atAddress =
            _places.VerdictFor(who, 1, [this](Engine::Admission::Place slot) { return _seen[slot].IsUnsettled; });
        if (!atAddress) return false;
        const auto letGo = [&](Engine::Admission::Place slot) {
            LetGo(slot);
            free = std::min(free.value_or(slot), static_cast<size_t>(slot));
        };
        for (const Engine::Admission::Place slot : atAddress.GiveWay) letGo(slot);
        const Engine::Admission::Verdict amongHandshakes = _unsettled.VerdictFor(who);
        if (!amongHandshakes) return false;
        for (const Engine::Admission::Place slot : amongHandshakes.GiveWay) letGo(slot);
        _placed = free;
        return true;
    }

    // Charges a new proven request to its address and its block (UdpAdmission::NewRequestsPerSecondPerAddress):
    // false, with nothing charged, where it is refused. Looked up by the address as it came, so that a refusal costs
    // a glance.
    bool TakeRequest(enet_uint32 host) {
        if (!_pacesAddresses && !_pacesBlocks) return true;
        const double now = SteadySeconds();
        auto address = _requestsOf.find(host);
        if (address == _requestsOf.end()) {
            address = _requestsOf
                          .emplace(host, RequestPaces{PaceOf(_admission.ModestRequestsPerSecond,
                                                             _admission.ModestRequestBurst, now),
                                                      PaceOf(_admission.NewRequestsPerSecondPerAddress,
                                                             _admission.NewRequestBurstPerAddress, now)})
                          .first;
        }
        if (_pacesAddresses && !address->second.Most.Allows(now)) return false;
        Engine::Pace* block = nullptr;
        if (_pacesBlocks) {
            const enet_uint32 blockOf = host & ENET_HOST_TO_NET_32(0xFFFFFF00);
            auto found = _requestsOfBlock.find(blockOf);
            if (found == _requestsOfBlock.end()) {
                found = _requestsOfBlock
                            .emplace(blockOf, PaceOf(_admission.NewRequestsPerSecondPerBlock,
                                                     _admission.NewRequestBurstPerBlock, now))
                            .first;
            }
            block = &found->second;
        }
        const bool isModest = !_limitsModest || address->second.Modest.Take(now);
        if (block && !isModest && !block->Allows(now)) return false;
        if (_pacesAddresses) address->second.Most.Count(now);
        if (block) block->Count(now);
        return true;
    }

    // Whether a new request from there would be refused for what the address or its block has asked.
    bool IsPacedOut(enet_uint32 host) const {
        if (_requestsOf.empty()) return false;
        const auto address = _requestsOf.find(host);
        if (address == _requestsOf.end()) return false;
        const double now = SteadySeconds();
        if (_pacesAddresses && !address->second.Most.Allows(now)) return true;
        if (!_pacesBlocks || !_limitsModest || address->second.Modest.Allows(now)) return false;
        const auto block = _requestsOfBlock.find(host & ENET_HOST_TO_NET_32(0xFFFFFF00));
        return block != _requestsOfBlock.end() && !block->second.Allows(now);
    }

    // A pace of UdpAdmission's new requests; one that is not limited is never asked, and stays rested.
    static bool IsLimited(double perSecond, double burst) { return std::isfinite(perSecond) && std::isfinite(burst); }
    static Engine::Pace PaceOf(double perSecond, double burst, double now) {
        return IsLimited(perSecond, burst) ? Engine::Pace(burst, 1 / perSecond, now) : Engine::Pace(0, 1, now);
    }

    // What has earned back all that it was charged is as new, and forgotten.
    void ForgetRestedRequests() {
        const double now = SteadySeconds();
        std::erase_if(_requestsOf, [&](const auto& address) {
            return address.second.Modest.IsRested(now) && address.second.Most.IsRested(now);
        });
        std::erase_if(_requestsOfBlock, [&](const auto& block) { return block.second.IsRested(now); });
    }

    // A proven request at a shut door: whether a pass awaits it at its address and port; else it is noted, for its
    // introduction.
    bool PassesTheShutDoor(const ENetAddress& from, enet_uint32 connectId, SteadyClock::time_point now) {
        const Knocker key{from.host, from.port};
        if (const auto knock = _knocks.find(key); knock != _knocks.end() && knock->second.Passes) {
            const bool passes = now < knock->second.Until;
            _knocks.erase(knock);
            if (passes) return true;
        }
        if (!_check) return false;
        auto first = _knocks.lower_bound({from.host, 0});
        int atAddress = 0;
        auto oldest = _knocks.end();
        for (auto each = first; each != _knocks.end() && each->first.first == from.host; ++each) {
            ++atAddress;
            if (oldest == _knocks.end() || each->second.Until < oldest->second.Until) oldest = each;
        }
        if (atAddress >= MostKnocksPerAddress && !_knocks.contains(key)) _knocks.erase(oldest);
        _knocks[key] = {connectId, now + KnockWaitsForItsIntroduction, false};
        return false;
    }

    // An introduction that names no handshake, where it follows a request refused at a shut door, is asked about
    // once, and its client asked to come again where it passes. Any other costs a glance.
    void AskAtTheDoor(const ENetAddress& from, enet_uint32 connectId, enet_uint32 proof, Bytes introduction) {
        if (_knocks.empty()) return;
        const auto knock = _knocks.find({from.host, from.port});
        if (knock == _knocks.end() || knock->second.Passes || knock->second.ConnectId != connectId) return;
        const int64_t period = ProofPeriod();
        if (proof != ProofFor(from, period) && proof != ProofFor(from, period - 1)) return;
        const auto now = SteadyClock::now();
        if (now >= knock->second.Until || !_check || !_check(GroupOf(from.host), introduction)) {
            _knocks.erase(knock);
            return;
        }
        knock->second = {connectId, now + PassWaitsForItsRequest, true};
        AnswerWithProof(connectId, ProofFor(from, period));
    }

    bool IsShutOut(const std::string& groupOrBlock, SteadyClock::time_point now) const {
        const auto shut = _shutOut.find(groupOrBlock);
        return shut != _shutOut.end() && now < shut->second;
    }

    static std::string GroupOf(enet_uint32 host) {
        char text[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &host, text, sizeof text);
        return Engine::AddressGroup(text);
    }

    // Brings both tables up to what the library holds at the place: nothing, a connection made, or one unsettled (a
    // handshake under way, or a connection that this end closed and whose other end has not acknowledged it yet,
    // which a peer that never answers would make last until it timed out), and the index of the places by address,
    // port and id. The library tells nobody when a handshake's place is let go, so each new request looks at every
    // place; what is kept of the place's address spares a flood the cost of writing it out again at each.
    void Survey(size_t slot, SteadyClock::time_point now) {
        const ENetPeer& peer = _host->peers[slot];
        Seen& seen = _seen[slot];
        if (peer.state == ENET_PEER_STATE_DISCONNECTED) {
            if (seen.IsHeld) Forget(slot);
            return;
        }
        bool isNew = false;
        if (!seen.IsHeld || seen.Host != peer.address.host || seen.Port != peer.address.port ||
            seen.ConnectId != peer.connectID) {
            Forget(slot);
            if (seen.Host != peer.address.host || seen.Who.Address.empty()) {
                seen.Who = Engine::Claimant::At(GroupOf(peer.address.host));
            }
            seen.Host = peer.address.host;
            seen.Port = peer.address.port;
            seen.ConnectId = peer.connectID;
            seen.IsHeld = true;
            _placeOf[{seen.Host, seen.Port, seen.ConnectId}] = slot;
            _places.Add(slot, seen.Who, 1, RankAt(now));
            isNew = true;
        }
        const bool isClosing =
            _ids[slot] == NoPeer &&
            (peer.state == ENET_PEER_STATE_DISCONNECT_LATER || peer.state == ENET_PEER_STATE_DISCONNECTING ||
             peer.state == ENET_PEER_STATE_ACKNOWLEDGING_DISCONNECT || _outboxes[slot].Closing.has_value());
        const bool isUnsettled = peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || isClosing;
        if (isUnsettled == seen.IsUnsettled) return;
        seen.IsUnsettled = isUnsettled;
        if (!isUnsettled) {
            _unsettled.Remove(slot);
            return;
        }
        seen.Since = now;
        const double rank = RankAt(now);
        // A place just taken has this rank already; a connection that this end closed takes it now.
        if (!isNew) _places.Add(slot, seen.Who, 1, rank);
        _unsettled.Add(slot, seen.Who, 1, rank);
    }

    // The longer it has waited, the sooner it gives way.
    static double RankAt(SteadyClock::time_point since) {
        return -std::chrono::duration<double>(since.time_since_epoch()).count();
    }

    void SweepUnsettled(SteadyClock::time_point now) {
        ForgetRestedRequests();
        std::erase_if(_knocks, [&](const auto& knock) { return now >= knock.second.Until; });
        const auto longest = std::chrono::duration_cast<SteadyClock::duration>(
            std::chrono::duration<double>(_admission.HalfOpenSeconds));
        for (size_t slot = 0, count = _seen.size(); slot < count; ++slot) {
            if (_host->peers[slot].state == ENET_PEER_STATE_DISCONNECTED && !_seen[slot].IsHeld) continue;
            Survey(slot, now);
            if (_seen[slot].IsUnsettled && now - _seen[slot].Since > longest) LetGo(slot);
        }
    }

    void Forget(size_t slot) {
        Seen& seen = _seen[slot];
        // Where the library gave a place that it let go without a word to the same request again, the index has the
        // newer place already.
        if (const auto indexed = seen.IsHeld ? _placeOf.find({seen.Host, seen.Port, seen.ConnectId}) : _placeOf.end();
            indexed != _placeOf.end() && indexed->second == slot) {
            _placeOf.erase(indexed);
        }
        seen.IsHeld = seen.IsUnsettled = false;
        _places.Remove(slot);
        _unsettled.Remove(slot);
    }

    // The other end is not told: it has not shown that it can hear, or it was told already.
    void LetGo(size_t slot) {
        if (_ids[slot] == NoPeer) ResetOutbox(slot, NoPeer);
        enet_peer_reset(&_host->peers[slot]);
        Forget(slot);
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
            _queues[slot] = {id};
            ResetOutbox(slot, id);
            // One kept at the place for an earlier handshake there is not this one's.
            Introduction introduction = std::exchange(_introductions[slot], {});
            if (!introduction.IsOf(*event.peer)) introduction.Bytes.clear();
            return LinkEvent{LinkEvent::Kind::Connected, id, std::move(introduction.Bytes)};
        }

        const PeerId id = IdOf(event.peer);
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            if (id == NoPeer) {
                enet_packet_destroy(event.packet);
                return std::nullopt;
            }
            return LinkEvent{LinkEvent::Kind::Received, id, TakePacket(event.packet)};
        }
        const auto slot = static_cast<size_t>(event.peer - _host->peers);
        ResetOutbox(slot, NoPeer);
        if (id == NoPeer) return std::nullopt;
        IdOf(event.peer) = NoPeer;
        _queues[slot] = {};
        return LinkEvent{LinkEvent::Kind::Closed, id, {}, CauseOf(event, DisconnectCause::ServerTimeout)};
    }

    HostPointer _host;
    UdpAdmission _admission;
    struct HeldBack {
        SteadyClock::time_point Until;
        int Most = 0;
    };
    std::map<std::string, HeldBack, std::less<>> _heldBack;
    // By address group or block: until when.
    std::map<std::string, SteadyClock::time_point, std::less<>> _shutOut;
    DoorCheck _check;
    // What new proven requests each address, and each block of addresses (its first three bytes as they came), has
    // asked lately; nothing where neither is paced.
    struct RequestPaces {
        Engine::Pace Modest;
        Engine::Pace Most;
    };
    const bool _pacesAddresses =
        IsLimited(_admission.NewRequestsPerSecondPerAddress, _admission.NewRequestBurstPerAddress);
    const bool _pacesBlocks = IsLimited(_admission.NewRequestsPerSecondPerBlock, _admission.NewRequestBurstPerBlock);
    const bool _limitsModest = IsLimited(_admission.ModestRequestsPerSecond, _admission.ModestRequestBurst);
    std::map<enet_uint32, RequestPaces> _requestsOf;
    std::map<enet_uint32, Engine::Pace> _requestsOfBlock;
    // At a shut door, by address and port: a request refused there, until its introduction comes, or one whose
    // introduction passed, until it is asked again.
    using Knocker = std::pair<enet_uint32, enet_uint16>;
    struct Knock {
        enet_uint32 ConnectId = 0;  // Of the refused request, as it came.
        SteadyClock::time_point Until = {};
        bool Passes = false;
    };
    std::map<Knocker, Knock> _knocks;
    double _timeout;
    // By the library's peers; NoPeer where there is none, or one that this end has closed.
    std::vector<PeerId> _ids = std::vector<PeerId>(_host->peerCount, NoPeer);
    // What each of the library's places was last seen to hold.
    struct Seen {
        bool IsHeld = false;
        bool IsUnsettled = false;
        enet_uint32 Host = 0;
        enet_uint16 Port = 0;
        enet_uint32 ConnectId = 0;
        SteadyClock::time_point Since = {};  // When it was first seen unsettled.
        Engine::Claimant Who = {};
    };
    std::vector<Seen> _seen = std::vector<Seen>(_host->peerCount);
    // The places that _seen holds, by address, port and connection id.
    std::map<std::tuple<enet_uint32, enet_uint16, enet_uint32>, size_t> _placeOf;
    // The place that the library gives the request let through last, if it has room: surveyed as the next datagram
    // comes, since the library tells nobody.
    std::optional<size_t> _placed;
    // What came beside the handshake under way at each of the library's places, and whose handshake that was.
    struct Introduction {
        enet_uint32 Host = 0;
        enet_uint16 Port = 0;
        enet_uint32 ConnectId = 0;
        std::vector<uint8_t> Bytes = {};

        bool IsOf(const ENetPeer& peer) const {
            return !Bytes.empty() && Host == peer.address.host && Port == peer.address.port &&
                   ConnectId == peer.connectID;
        }
    };
    std::vector<Introduction> _introductions = std::vector<Introduction>(_host->peerCount);
    // Every place that holds something, by the library's place, against the limits of an address and a block.
    Engine::Admission _places{{.PerBlock = static_cast<double>(_admission.MostPerBlock),
                               .PerAddress = static_cast<double>(_admission.MostPerAddress)}};
    // The places that are unsettled, against the limit of them all.
    Engine::Admission _unsettled{{.Table = static_cast<double>(_admission.MostHalfOpen)}};
    std::vector<Queue> _queues = std::vector<Queue>(_host->peerCount);
    SteadyClock::time_point _nextSweep = {};
    const Engine::Bytes _secret = Engine::RandomBytes(32);
    PeerId _lastSerial = 0;
    std::vector<Outbox> _outboxes = std::vector<Outbox>(_host->peerCount);
    // The places whose outboxes hold packets, each once.
    std::vector<size_t> _backlogged;
    std::vector<std::vector<uint8_t>> _sparePackets;
    // By the library's places; read again as the peers' waiting bytes are asked for.
    mutable std::vector<Door> _doors = std::vector<Door>(_host->peerCount);
    std::vector<size_t> _cutOff;  // Places whose connections were cut off at the door, not yet closed.
    int _datagramsRead = 0;       // In the last call of the library.
    bool _leftUnread = false;
};

// Its thread keeps the connection alive through long frames. Whatever arrives waits in the inbox for Poll.
class UdpConnection final : public ILink, private Gate {
public:
    UdpConnection(const std::string& address, const std::string& from, double timeoutSeconds)
        : _timeout(timeoutSeconds) {
        if (const auto failure = Connect(address, from, timeoutSeconds)) {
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

    void Introduce(Bytes introduction) override {
        const std::lock_guard lock(_mutex);
        if (introduction.size() <= MaxIntroductionSize) _introduction.assign(introduction.begin(), introduction.end());
    }

private:
    std::optional<DisconnectCause> Connect(const std::string& text, const std::string& from, double timeoutSeconds) {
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
        ENetAddress local{ENET_HOST_ANY, 0};
        if (!from.empty() && enet_address_set_host_ip(&local, from.c_str()) != 0) {
            return DisconnectCause::ServerAddressInvalid;
        }
        _host = CreateHost(from.empty() ? nullptr : &local, 1, MaxNoticeSize);
        if (!_host) return DisconnectCause::ExceptionOnConnect;
        _host->intercept = &InterceptDatagram;
        _server = enet_host_connect(_host.get(), &address, ChannelCount, 0);
        if (!_server) return DisconnectCause::ExceptionOnConnect;
        ConfigurePeer(*_server, timeoutSeconds);
        return std::nullopt;
    }

    int Intercept(ENetHost& host) override {
        const uint8_t* data = host.receivedData;
        if (host.receivedDataLength != ProofAnswerSize || std::memcmp(data, ProofMark, sizeof ProofMark) != 0) return 0;
        const bool isForThisRequest =
            _server && _server->state == ENET_PEER_STATE_CONNECTING &&
            host.receivedAddress.host == _server->address.host && host.receivedAddress.port == _server->address.port &&
            std::memcmp(data + sizeof ProofMark, &_server->connectID, sizeof(enet_uint32)) == 0;
        if (isForThisRequest) {
            std::memcpy(&_proof, data + sizeof ProofMark + sizeof(enet_uint32), sizeof _proof);
            _proof = ENET_NET_TO_HOST_32(_proof);
        }
        return 1;
    }

    // The request that the proof answered is dropped for one that carries it.
    void AskAgainWithProof() {
        const enet_uint32 proof = std::exchange(_proof, 0);
        if (proof == 0 || !_server || _server->state != ENET_PEER_STATE_CONNECTING) return;
        if (_proofsTaken++ == MostProofsPerConnection) return;
        const ENetAddress address = _server->address;
        _introducedWith = 0;
        enet_peer_reset(_server);
        _server = enet_host_connect(_host.get(), &address, ChannelCount, proof);
        if (!_server) {
            _inbox.push_back({LinkEvent::Kind::Closed, ServerPeer, {}, DisconnectCause::ExceptionOnConnect});
            return;
        }
        ConfigurePeer(*_server, _timeout);
        SendIntroduction(proof);
    }

    // Right behind the request that carries the proof, which the listener then has given its place; and again behind
    // each time the library sends that request again, as where the first was lost or refused.
    void SendIntroduction(enet_uint32 proof) {
        if (_introduction.empty()) return;
        enet_host_flush(_host.get());
        _introducedWith = proof;
        _introducedAttempts = ConnectAttempts();
        std::vector<uint8_t> datagram(IntroductionHeaderSize + _introduction.size());
        const enet_uint32 sent = ENET_HOST_TO_NET_32(proof);
        std::memcpy(datagram.data(), IntroductionMark, sizeof IntroductionMark);
        std::memcpy(datagram.data() + sizeof IntroductionMark, &_server->connectID, sizeof(enet_uint32));
        std::memcpy(datagram.data() + sizeof IntroductionMark + sizeof(enet_uint32), &sent, sizeof sent);
        std::ranges::copy(_introduction, datagram.begin() + IntroductionHeaderSize);
        ENetBuffer buffer{datagram.data(), datagram.size()};
        enet_socket_send(_host->socket, &_server->address, &buffer, 1);
    }

    void IntroduceAgain() {
        if (_introducedWith == 0 || !_server || _server->state != ENET_PEER_STATE_CONNECTING) return;
        if (ConnectAttempts() > _introducedAttempts) SendIntroduction(_introducedWith);
    }

    // How often the library has sent the request to connect so far.
    int ConnectAttempts() const {
        for (ENetList* list : {&_server->sentReliableCommands, &_server->outgoingCommands}) {
            for (ENetListIterator each = enet_list_begin(list); each != enet_list_end(list);
                 each = enet_list_next(each)) {
                const auto* command = reinterpret_cast<const ENetOutgoingCommand*>(each);
                const int kind = command->command.header.command & ENET_PROTOCOL_COMMAND_MASK;
                if (kind == ENET_PROTOCOL_COMMAND_CONNECT) return command->sendAttempts;
            }
        }
        return 0;
    }

    void Service() {
        ENetEvent event;
        while (_server && ServiceHost(*this, *_host, event) > 0) {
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
        AskAgainWithProof();
        IntroduceAgain();
    }

    void KeepAlive(std::stop_token stop) {
        std::condition_variable_any sleep;
        std::unique_lock lock(_mutex);
        while (!sleep.wait_for(lock, stop, KeepAliveInterval, [&] { return stop.stop_requested(); })) {
            if (SteadyClock::now() - _lastPoll < _keepAlive) Service();
        }
    }

    std::mutex _mutex;
    double _timeout;
    HostPointer _host;
    ENetPeer* _server = nullptr;
    enet_uint32 _proof = 0;  // Arrived, not yet used.
    int _proofsTaken = 0;
    std::vector<uint8_t> _introduction;
    enet_uint32 _introducedWith = 0;  // The proof of the request that it was sent behind.
    int _introducedAttempts = 0;      // How often the library had sent that request then.
    DisconnectCause _silence = DisconnectCause::ExceptionOnConnect;
    std::deque<LinkEvent> _inbox;
    SteadyClock::time_point _lastPoll = SteadyClock::now();
    std::chrono::duration<double> _keepAlive{0};
    std::jthread _keeper;  // Last, so that it stops before anything it uses is destroyed.
};

}

std::unique_ptr<IUdpListener> ListenOnUdp(const std::string& host, uint16_t port, const UdpAdmission& admission,
                                          double timeoutSeconds) {
    StartLibrary();
    ENetAddress address{ENET_HOST_ANY, port};
    HostPointer bound;
    if (enet_address_set_host(&address, host.c_str()) == 0) {
        // Handshakes have places of their own, which the connections made cannot crowd out.
        const int places = admission.MostConnections + admission.MostHalfOpen;
        const int peerCount = std::min<int>(places, ENET_PROTOCOL_MAXIMUM_PEER_ID);
        // The library applies one size to both directions; the service holds requests to their smaller limit.
        bound = CreateHost(&address, static_cast<size_t>(peerCount), MaxNoticeSize);
    }
    if (bound) {
        enet_socket_set_option(bound->socket, ENET_SOCKOPT_RCVBUF, ListenerSocketBytes);
        enet_socket_set_option(bound->socket, ENET_SOCKOPT_SNDBUF, ListenerSocketBytes);
    }
    if (!bound) throw Engine::InvalidOperationError("Cannot listen on " + host + ":" + std::to_string(port) + " (UDP)");
    return std::make_unique<UdpListener>(std::move(bound), admission, timeoutSeconds);
}

Dialer MakeUdpDialer(double timeoutSeconds, const std::string& from) {
    return [=](const std::string& address) { return std::make_unique<UdpConnection>(address, from, timeoutSeconds); };
}

}
