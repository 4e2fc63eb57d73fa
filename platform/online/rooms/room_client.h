// The game's end of the room service: connection, regions, matchmaking, the joined room and its events.
// A request only says whether it was accepted; its outcome reaches the receivers in a later pump. Main thread only.
#pragma once

#include <deque>

#include "platform/base/clock.h"
#include "platform/base/msgpack/buffer.h"
#include "platform/online/rooms/callbacks.h"
#include "platform/online/rooms/joined_room.h"
#include "platform/online/rooms/regions.h"
#include "platform/online/rooms/server_clock.h"

namespace MessagePack {
class Reader;
}

namespace Online {

enum class ClientState : uint8_t {
    Disconnected,
    Connecting,
    ConnectedToNameServer,
    ConnectedToMasterServer,
    JoinedLobby,
    Joining,
    ConnectedToGameServer,
    Joined,
    Leaving,
    Disconnecting
};

struct RoomServerSettings {
    std::string AppId;
    std::vector<Region> Regions;
};

// The service reads "username", the player id, and "token", which the backend issued for it.
using AuthenticationValues = std::map<std::string, std::string, std::less<>>;

class RoomClient : public Engine::Tracked {
public:
    // The frame's time is the right clock: timers pair the server time with it.
    RoomClient(RoomServerSettings settings, Dialer dial, TimeSource now = &Engine::Time::UnscaledNow);
    ~RoomClient();

    // Receives, runs the callbacks and sends what is due. Once per frame.
    void Pump();
    // Has the player loop do that, before the frame's updates.
    void PumpEveryFrame();

    // Registers the receiver for every callback contract that its type has.
    template <class T>
    void AddCallbackTarget(T& receiver) {
        ForListsOf(receiver, [&](auto& list) { list.Add(receiver); });
    }
    template <class T>
    void RemoveCallbackTarget(T& receiver) {
        ForListsOf(receiver, [&](auto& list) { list.Remove(receiver); });
    }

    const RoomServerSettings& ServerSettings() const { return _settings; }
    // These three count from the next connection on. Only players of one application and version meet.
    void SetAppId(std::string appId) { _appId = std::move(appId); }
    void SetGameVersion(std::string version) { _gameVersion = std::move(version); }
    void SetAuthValues(AuthenticationValues values) { _authValues = std::move(values); }
    const std::string& GameVersion() const { return _gameVersion; }
    const std::string& NickName() const { return _nickName; }
    void SetNickName(std::string name);
    // Events are gathered and sent this many times a second.
    void SetSendRate(int perSecond) { _sendInterval = 1.0 / perSecond; }
    void SetKeepAliveInBackground(double seconds) { _keepAliveInBackground = seconds; }
    void SetInBackground(bool inBackground);
    // While off, messages wait in order, from the very next one; the connection is kept alive.
    void SetMessageQueueRunning(bool running) { _isDispatching = running; }

    ClientState State() const { return _state; }
    // From the server's welcome until the disconnection begins.
    // Of all messages so far, without the transport's own headers.
    uint64_t BytesSent() const { return _bytesSent; }
    uint64_t MessagesSent(bool reliable) const { return reliable ? _reliableMessagesSent : _unreliableMessagesSent; }
    bool IsConnected() const { return _state > ClientState::Connecting && _state < ClientState::Disconnecting; }
    bool InLobby() const { return _state == ClientState::JoinedLobby; }
    bool InRoom() const { return _state == ClientState::Joined; }
    bool IsMasterClient() const { return _room && _room->LocalActor() == _room->MasterActor(); }
    // Null outside a room.
    std::shared_ptr<const JoinedRoom> CurrentRoom() const { return _room; }
    const std::string& RegionCode() const { return _regionCode; }
    int RoundTripMilliseconds() const;
    // Seconds, common to all clients of a server and never running back.
    double ServerTime() const { return _serverClock.ServerTimeAt(_now()); }

    // Refused unless disconnected.
    bool ConnectToNameServer();
    bool ConnectToBestRegion();
    bool ConnectToRegion(std::string_view code);
    // Harmless when not connected.
    void Disconnect();

    bool JoinLobby();
    // A `maxPlayers` of 0 takes a room of any size.
    bool JoinRandomRoom(const RoomProperties& filter = {}, uint8_t maxPlayers = 0);
    bool CreateRoom(const std::string& name, const RoomOptions& options);
    bool JoinRoom(const std::string& name);
    bool LeaveRoom();

    // For the master only. The room reads it back at once.
    bool SetRoomVisible(bool visible);
    // Copies the content, and throws when it is over the protocol's limits.
    bool RaiseEvent(uint8_t code, const EventContent& content, const RaiseEventOptions& options, bool reliable);

private:
    // What the pump has to do next while Connecting.
    enum class Errand : uint8_t { None, ListRegions, PickBestRegion };

    struct Outgoing {
        size_t Size;
        bool Reliable;
    };

    template <class T, class Action>
    void ForListsOf(T&, Action action) {
        if constexpr (std::is_base_of_v<IConnectionCallbacks, T>) action(_connectionReceivers);
        if constexpr (std::is_base_of_v<ILobbyCallbacks, T>) action(_lobbyReceivers);
        if constexpr (std::is_base_of_v<IMatchmakingCallbacks, T>) action(_matchmakingReceivers);
        if constexpr (std::is_base_of_v<IInRoomCallbacks, T>) action(_inRoomReceivers);
        if constexpr (std::is_base_of_v<IEventCallback, T>) action(_eventReceivers);
    }

    bool BeginConnecting(Errand errand);
    void RunErrand();
    void Dial(const Region* region);
    void Introduce();
    void Greet();
    void BeginDisconnecting(DisconnectCause cause);
    void FinishDisconnecting();

    void SendPacket(std::span<const uint8_t> packet, bool reliable);
    template <class Message>
    void Send(const Message& message);
    template <class Message>
    bool RequestRoom(const Message& message);
    void AskTime();
    void SendGatheredEvents();

    void Receive();
    void Dispatch();
    void HandleNotice(MessagePack::Reader& reader);
    void OnWelcome();
    void OnLobbyJoined();
    void OnMatchFailed(MessagePack::Reader& reader);
    void OnRoomJoined(MessagePack::Reader& reader);
    void OnRoomLeft();
    void OnPlayerEntered(MessagePack::Reader& reader);
    void OnPlayerRenamed(MessagePack::Reader& reader);
    void OnPlayerLeft(MessagePack::Reader& reader);
    void OnEvent(MessagePack::Reader& reader);
    JoinedRoom& RequireRoom();

    RoomServerSettings _settings;
    Dialer _dial;
    TimeSource _now;
    RegionHandler _regions;

    std::string _appId;
    std::string _gameVersion;
    std::string _nickName;
    AuthenticationValues _authValues;
    double _sendInterval = 0;
    double _keepAliveInBackground = 60;
    bool _isDispatching = true;

    ClientState _state = ClientState::Disconnected;
    Errand _errand = Errand::None;
    DisconnectCause _disconnectCause = DisconnectCause::None;
    bool _isLobbyMember = false;
    bool _isLobbyAnnounced = false;
    std::string _regionCode;
    std::string _dialedAddress;  // Of the last region dialled, kept after the connection for the log.
    std::unique_ptr<ILink> _link;
    std::shared_ptr<JoinedRoom> _room;
    ServerClock _serverClock;
    double _nextTimeRequest = 0;
    double _nextSend = 0;

    std::deque<LinkEvent> _inbox;
    std::vector<Outgoing> _gathered;
    MessagePack::Buffer _gatheredBytes;  // The events of _gathered, one after another.
    uint64_t _bytesSent = 0;
    uint64_t _reliableMessagesSent = 0, _unreliableMessagesSent = 0;
    MessagePack::Buffer _packet;
    EventTable _receivedTable;

    // The server's and other players' messages can make them as often as they come.
    Engine::Log::Throttle _failures{"Room client failures"};
    ReceiverList<IConnectionCallbacks> _connectionReceivers{_failures};
    ReceiverList<ILobbyCallbacks> _lobbyReceivers{_failures};
    ReceiverList<IMatchmakingCallbacks> _matchmakingReceivers{_failures};
    ReceiverList<IInRoomCallbacks> _inRoomReceivers{_failures};
    ReceiverList<IEventCallback> _eventReceivers{_failures};
};

}
