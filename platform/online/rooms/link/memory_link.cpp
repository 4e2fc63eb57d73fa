#include "platform/online/rooms/link/memory_link.h"

#include <algorithm>
#include <map>

#include "platform/base/address.h"
#include "platform/base/prefetch.h"

namespace Online {

namespace {

// Enough for the packets of several frames of a full match.
constexpr size_t MostSparePackets = 256;
// A match's packets are small; keeping the room of a rare large one would keep memory that nothing uses.
constexpr size_t MostSparePacketBytes = 4096;

}

struct MemoryNetwork::Shared {
    TimeSource Now;
    double Timeout;
    End* Server = nullptr;
    PeerId LastPeer = ServerPeer;
    // Packets that both ends have read, to be filled again.
    std::vector<std::vector<uint8_t>> SparePackets;
    std::map<std::string, Backlog, std::less<>> Backlogs;  // By address group.
};

class MemoryNetwork::End final : public ILink {
public:
    explicit End(std::shared_ptr<Shared> shared) : _shared(std::move(shared)), _lastPoll(_shared->Now()) {}

    ~End() override {
        const auto cause =
            IsServer() ? DisconnectCause::DisconnectByServerLogic : DisconnectCause::DisconnectByClientLogic;
        while (!_peers.empty()) Close(_peers.begin()->first, cause);
        if (IsServer()) _shared->Server = nullptr;
    }

    // At a shut door, the request waits for what the client introduces itself with, which comes before it is first
    // polled or sends anything, as it would come beside the handshake.
    void ConnectToServer(const std::string& group) {
        End* server = _shared->Server;
        if (!server) return PushClosed(ServerPeer, DisconnectCause::ExceptionOnConnect);
        if (server->HoldsBack(group)) return PushClosed(ServerPeer, DisconnectCause::ClientTimeout);
        if (server->ShutsOut(group)) {
            _atTheDoor = group;
            return;
        }
        Join(*server, group, {});
    }

    std::optional<LinkEvent> Poll() override {
        RefuseAtTheDoor();
        if (_inbox.Empty()) ExchangeSignsOfLife();
        if (_inbox.Empty()) return std::nullopt;
        return _inbox.Take();
    }

    void Introduce(Bytes introduction) override {
        if (introduction.size() > MaxIntroductionSize) return;
        if (!_atTheDoor) {
            const auto server = _peers.find(ServerPeer);
            if (server != _peers.end()) server->second.Other->_inbox.Introduce(server->second.OurId, introduction);
            return;
        }
        End* server = _shared->Server;
        const std::string group = *std::exchange(_atTheDoor, std::nullopt);
        if (!server || !server->_check || !server->_check(group, introduction)) {
            return PushClosed(ServerPeer, DisconnectCause::ClientTimeout);
        }
        Join(*server, group, introduction);
    }

    void CheckAtTheDoor(DoorCheck check) override { _check = std::move(check); }

    void Send(PeerId peer, Bytes packet, bool) override {
        RefuseAtTheDoor();
        const auto found = _peers.find(peer);
        if (found == _peers.end()) return;
        const Peer& remote = found->second;
        std::vector<uint8_t> copy;
        if (!_shared->SparePackets.empty()) {
            copy = std::move(_shared->SparePackets.back());
            _shared->SparePackets.pop_back();
        }
        copy.assign(packet.begin(), packet.end());
        remote.Other->_inbox.Push({LinkEvent::Kind::Received, remote.OurId, std::move(copy)});
    }

    void Recycle(std::vector<uint8_t>&& packet) override {
        if (packet.capacity() == 0 || packet.capacity() > MostSparePacketBytes) return;
        if (_shared->SparePackets.size() >= MostSparePackets) return;
        packet.clear();
        _shared->SparePackets.push_back(std::move(packet));
    }

    size_t WaitingBytes(PeerId peer, PeerId) const override { return BacklogOf(peer).Bytes; }
    size_t AllWaitingBytes(PeerId peer) const override { return BacklogOf(peer).Bytes; }
    double SecondsBehind(PeerId peer) const override { return BacklogOf(peer).SecondsBehind; }
    double TimeoutSeconds() const override { return _shared->Timeout; }

    std::string AddressGroupOf(PeerId peer) const override {
        const auto found = _peers.find(peer);
        return found == _peers.end() ? std::string() : found->second.Group;
    }

    void HoldBack(const std::string& group, int most, double seconds) override {
        _heldBack[group] = {_shared->Now() + seconds, most};
    }

    void ShutOut(const std::string& groupOrBlock, double seconds) override {
        const double now = _shared->Now();
        std::erase_if(_shutOut, [&](const auto& shut) { return now >= shut.second; });
        _shutOut[groupOrBlock] = now + seconds;
    }

    void Close(PeerId peer, DisconnectCause cause) override {
        const auto removed = _peers.extract(peer);
        if (!removed) return;
        const Peer& remote = removed.mapped();
        remote.Other->_peers.erase(remote.OurId);
        remote.Other->PushClosed(remote.OurId, cause);
    }

private:
    struct Peer {
        End* Other = nullptr;
        PeerId OurId = ServerPeer;  // What the other end calls this one.
        double Silence = 0;
        std::string Group = {};  // Where it connects from, at the server's end.
        // This one in the other end's peers. Both entries go together, and a map's entries stay where they are.
        Peer* Back = nullptr;
    };

    // What has arrived, in order. Its room is kept from one frame to the next, where a queue of blocks would give
    // a block back and ask for another every few packets.
    class Inbox {
    public:
        bool Empty() const { return _next == _events.size(); }
        void Push(LinkEvent event) { _events.push_back(std::move(event)); }
        LinkEvent Take() {
            LinkEvent event = std::move(_events[_next++]);
            // Each packet has a buffer of its own, cold by the time it is read, and the first read of one waits for
            // it; asked for now, the next packet's bytes come while this one is handled.
            if (_next < _events.size()) {
                const std::vector<uint8_t>& ahead = _events[_next].Packet;
                Engine::PrefetchBytes(ahead.data(), std::min(ahead.size(), MostBytesAhead));
            }
            if (_next == _events.size()) {
                _events.clear();
                _next = 0;
            } else if (_next >= MostTakenKept && _next * 2 >= _events.size()) {
                // Read slowly while more comes in: the taken ones go, so that it does not grow without end.
                _events.erase(_events.begin(), _events.begin() + static_cast<std::ptrdiff_t>(_next));
                _next = 0;
            }
            return event;
        }
        // What the peer introduced itself with goes with its Connected event, where that is still to be taken.
        void Introduce(PeerId peer, Bytes introduction) {
            for (size_t i = _next; i < _events.size(); ++i) {
                LinkEvent& event = _events[i];
                if (event.Type != LinkEvent::Kind::Connected || event.Peer != peer) continue;
                event.Packet.assign(introduction.begin(), introduction.end());
                return;
            }
        }

    private:
        static constexpr size_t MostTakenKept = 64;
        static constexpr size_t MostBytesAhead = 2 * Engine::CacheLineBytes;

        std::vector<LinkEvent> _events;
        size_t _next = 0;
    };

    bool IsServer() const { return _shared->Server == this; }

    Backlog BacklogOf(PeerId peer) const {
        const auto found = _peers.find(peer);
        if (found == _peers.end() || found->second.Group.empty()) return {};
        const auto backlog = _shared->Backlogs.find(found->second.Group);
        return backlog == _shared->Backlogs.end() ? Backlog{} : backlog->second;
    }

    // As a listener on the network, which never answers such a request.
    bool HoldsBack(const std::string& group) {
        const auto held = _heldBack.find(group);
        if (held == _heldBack.end()) return false;
        if (_shared->Now() >= held->second.first) {
            _heldBack.erase(held);
            return false;
        }
        const auto fromThere =
            std::ranges::count_if(_peers, [&](const auto& peer) { return peer.second.Group == group; });
        return fromThere >= held->second.second;
    }

    bool ShutsOut(const std::string& group) const {
        if (group.empty() || _shutOut.empty()) return false;
        const double now = _shared->Now();
        const auto isShut = [&](const std::string& key) {
            const auto shut = _shutOut.find(key);
            return shut != _shutOut.end() && now < shut->second;
        };
        return isShut(group) || isShut(Engine::AddressBlock(group));
    }

    void PushClosed(PeerId peer, DisconnectCause cause) { _inbox.Push({LinkEvent::Kind::Closed, peer, {}, cause}); }

    void Join(End& server, const std::string& group, Bytes introduction) {
        const PeerId id = ++_shared->LastPeer;
        Peer& ours = _peers[ServerPeer] = {&server, id};
        Peer& theirs = server._peers[id] = {this, ServerPeer, 0, group};
        ours.Back = &theirs;
        theirs.Back = &ours;
        _inbox.Push({LinkEvent::Kind::Connected, ServerPeer});
        server._inbox.Push({LinkEvent::Kind::Connected, id, {introduction.begin(), introduction.end()}});
    }

    // A request at a shut door that introduced nothing is refused, as a listener on the network ignores it.
    void RefuseAtTheDoor() {
        if (std::exchange(_atTheDoor, std::nullopt)) PushClosed(ServerPeer, DisconnectCause::ClientTimeout);
    }

    void ExchangeSignsOfLife() {
        // Both ends stand still during a long frame, so it must not count as the other's silence.
        const double now = _shared->Now();
        const double elapsed = std::min(now - _lastPoll, _shared->Timeout / 4);
        _lastPoll = now;

        const auto cause = IsServer() ? DisconnectCause::ServerTimeout : DisconnectCause::ClientTimeout;
        for (auto next = _peers.begin(); next != _peers.end();) {
            const PeerId id = next->first;
            Peer& remote = (next++)->second;
            remote.Back->Silence = 0;
            remote.Silence += elapsed;
            if (remote.Silence < _shared->Timeout) continue;
            Close(id, cause);
            PushClosed(id, cause);
        }
    }

    std::shared_ptr<Shared> _shared;
    std::map<PeerId, Peer> _peers;
    // By address group: until when, and how many connections from there are kept meanwhile.
    std::map<std::string, std::pair<double, int>, std::less<>> _heldBack;
    // By address group or block: until when.
    std::map<std::string, double, std::less<>> _shutOut;
    DoorCheck _check;
    // Of a client's request at a shut door, until it introduces itself: the address group that it comes from.
    std::optional<std::string> _atTheDoor;
    Inbox _inbox;
    double _lastPoll;
};

MemoryNetwork::MemoryNetwork(TimeSource now, double timeoutSeconds)
    : _shared(std::make_shared<Shared>(Shared{std::move(now), timeoutSeconds})) {}

std::unique_ptr<ILink> MemoryNetwork::Listen() {
    auto end = std::make_unique<End>(_shared);
    _shared->Server = end.get();
    return end;
}

void MemoryNetwork::SetBacklog(const std::string& from, Backlog backlog) {
    _shared->Backlogs[Engine::AddressGroup(from)] = backlog;
}

Dialer MemoryNetwork::MakeDialer(const std::string& from) const {
    return [shared = _shared, group = from.empty() ? std::string() : Engine::AddressGroup(from)](const std::string&) {
        auto end = std::make_unique<End>(shared);
        end->ConnectToServer(group);
        return end;
    };
}

}
