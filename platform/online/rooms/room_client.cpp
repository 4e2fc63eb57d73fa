// The connection and the requests. What the server sends is handled in room_client_notices.cpp.
#include "platform/online/rooms/room_client.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/base/loop.h"
#include "platform/online/rooms/wire/messages.h"

namespace Online {

namespace {

// SetInBackground(false) hands this to the link as its keep-alive, and Dial does so for a new
// link.
constexpr double LongestFrameSeconds = 120;
// Used until the clock holds its 8 samples: eight requests then span at least 0.7 seconds, against
// 14 at the settled interval.
constexpr double SettlingTimeRequestInterval = 0.1;
constexpr double TimeRequestInterval = 2;

// A character that the cut would split is left out whole.
void ShortenToWireLimit(std::string& text) {
    if (text.size() <= Wire::MaxTextSize) return;
    // text[size] is the first byte to be cut off. While it is a UTF-8 continuation byte
    // (10xxxxxx), the cut is inside a character and moves back. If a three-byte character starts
    // at MaxTextSize - 1, the cut ends there, one byte short of the limit.
    size_t size = Wire::MaxTextSize;
    while (size > 0 && (text[size] & 0xC0) == 0x80) --size;
    text.resize(size);
}

}

// Members are initialized in the order of their declaration. _regions and _appId must read
// _settings, _dial and _now, since the parameters have been moved from by then.
RoomClient::RoomClient(RoomServerSettings settings, Dialer dial, TimeSource now)
    : _settings(std::move(settings)),
      _dial(std::move(dial)),
      _now(std::move(now)),
      _regions(_settings.Regions, _dial, _now),
      _appId(_settings.AppId) {}

RoomClient::~RoomClient() = default;

void RoomClient::PumpEveryFrame() {
    Engine::Loop::On(Engine::Phase::Answers, this, [this] { Pump(); });
}

// The order matters: a disconnection begun by the errand, by a bad packet or by a receiver during
// Dispatch is announced in this same pump. Afterwards there may be no link left to send on.
void RoomClient::Pump() {
    _regions.Pump();
    if (_state == ClientState::Connecting) RunErrand();
    Receive();
    Dispatch();
    if (_state == ClientState::Disconnecting) FinishDisconnecting();
    if (!_link) return;

    const double now = _now();
    if (IsConnected() && now >= _nextTimeRequest) AskTime();
    if (now >= _nextSend) {
        // Adding to the due time keeps the rate steady although frames fall unevenly: at an
        // interval of 0.1, a send due at 1.00 and made at 1.03 is followed by one at 1.10. After a
        // stall until 1.50 the next is due at 1.50, so missed sends are not made up in a burst.
        _nextSend = std::max(_nextSend + _sendInterval, now);
        SendGatheredEvents();
    }
    _link->Flush();
}

void RoomClient::SetNickName(std::string name) {
    _nickName = std::move(name);
    ShortenToWireLimit(_nickName);
    // Both tests are needed: ConnectedToNameServer counts as connected but has no link, and a link
    // that awaits its welcome is not connected yet. In the latter case OnWelcome sends the name.
    if (_link && IsConnected()) Send(Wire::SetNickName{_nickName});
}

void RoomClient::SetInBackground(bool inBackground) {
    if (_link) _link->SetKeepAlive(inBackground ? _keepAliveInBackground : LongestFrameSeconds);
}

int RoomClient::RoundTripMilliseconds() const { return static_cast<int>(std::lround(_serverClock.RoundTrip() * 1000)); }

bool RoomClient::ConnectToNameServer() { return BeginConnecting(Errand::ListRegions); }

bool RoomClient::ConnectToBestRegion() {
    if (!BeginConnecting(Errand::PickBestRegion)) return false;
    // A single region needs no measuring. Without probes IsPinging is false, so the next pump
    // dials at once.
    if (_regions.EnabledRegions().size() > 1) _regions.StartPinging();
    return true;
}

bool RoomClient::ConnectToRegion(std::string_view code) {
    if (!BeginConnecting(Errand::None)) return false;
    Dial(_regions.Find(code));
    return true;
}

bool RoomClient::BeginConnecting(Errand errand) {
    if (_state != ClientState::Disconnected) return false;
    _state = ClientState::Connecting;
    _errand = errand;
    return true;
}

// Runs in each pump while Connecting, which is how PickBestRegion waits for the last probe to end.
void RoomClient::RunErrand() {
    if (_errand == Errand::ListRegions) {
        // The directory of regions is part of the settings, so there is no server to wait for.
        _state = ClientState::ConnectedToNameServer;
        // This state has no link, and room requests are refused in it. Connecting to a region
        // takes a Disconnect first, and the pump that completes it.
        _connectionReceivers.Notify(&IConnectionCallbacks::OnRegionListReceived, _regions);
    } else if (_errand == Errand::PickBestRegion && !_regions.IsPinging()) {
        // Cleared before dialling, because the state stays Connecting until the welcome and the
        // next pump would otherwise dial again.
        _errand = Errand::None;
        Dial(_regions.Best());
    }
}

void RoomClient::Dial(const Region* region) {
    // A missing region is still an accepted request: its failure reaches the receivers through
    // OnDisconnected in a pump.
    if (!region) return BeginDisconnecting(DisconnectCause::InvalidRegion);
    _regionCode = region->Code;
    _dialedAddress = region->Address;
    // Offsets measured against another server mean nothing here, and an unsettled clock brings
    // back the quick time requests.
    _serverClock = {};
    _link = _dial(region->Address);
    Introduce();
    SetInBackground(false);
}

// The sign-in goes with the handshake, so that a service beset by connections that never greet it keeps this one's
// place while its greeting is on its way. Without a token, or with a text that the greeting could not carry either,
// there is nothing to name.
void RoomClient::Introduce() {
    // Indexing the map adds an empty text for a missing key, so an absent token shows up as an
    // empty one below.
    const Wire::SignIn signIn{_appId, _authValues["username"], _authValues["token"]};
    const auto fits = [](const std::string& text) { return text.size() <= Wire::MaxTextSize; };
    if (signIn.Token.empty() || !fits(signIn.AppId) || !fits(signIn.UserName) || !fits(signIn.Token)) return;
    _link->Introduce(Wire::EncodeFields(_packet, signIn));
}

void RoomClient::Greet() {
    // The time is asked first, so that it is known by the welcome.
    AskTime();
    Send(Wire::Hello{Wire::ProtocolVersion, _appId, _gameVersion, _authValues["username"], _authValues["token"],
                     _nickName});
}

void RoomClient::OnWelcome() {
    _state = ClientState::ConnectedToMasterServer;
    Send(Wire::SetNickName{_nickName});  // It may have changed since the greeting.
    for (const auto callback : {&IConnectionCallbacks::OnCustomAuthenticationResponse,
                                &IConnectionCallbacks::OnConnected, &IConnectionCallbacks::OnConnectedToMaster}) {
        // Asked before each callback, since a receiver of the one before may have disconnected.
        if (IsConnected()) _connectionReceivers.Notify(callback);
    }
}

void RoomClient::Disconnect() { BeginDisconnecting(DisconnectCause::DisconnectByClientLogic); }

void RoomClient::BeginDisconnecting(DisconnectCause cause) {
    // The first cause stands: an error that follows a disconnection neither replaces its cause nor
    // announces it twice.
    if (_state == ClientState::Disconnected || _state == ClientState::Disconnecting) return;
    _state = ClientState::Disconnecting;
    _disconnectCause = cause;
    // Sends what was raised before the disconnection, which also leaves nothing gathered for the
    // next connection.
    if (_link) SendGatheredEvents();
    _link.reset();
    _inbox.clear();
}

// Kept apart from BeginDisconnecting because that may run inside a receiver's call. The state
// stays Disconnecting during the room, lobby and sign-in callbacks, so their receivers cannot
// connect again yet.
void RoomClient::FinishDisconnecting() {
    if (std::exchange(_room, nullptr)) _matchmakingReceivers.Notify(&IMatchmakingCallbacks::OnLeftRoom);
    _isLobbyMember = false;
    if (std::exchange(_isLobbyAnnounced, false)) _lobbyReceivers.Notify(&ILobbyCallbacks::OnLeftLobby);
    const DisconnectCause cause = _disconnectCause;
    using enum DisconnectCause;
    if (cause == ExceptionOnConnect || cause == DnsExceptionOnConnect || cause == ServerAddressInvalid)
        Engine::Log::Warning("No room service answers at " + _dialedAddress + " (UDP): " + Engine::EnumName(cause));
    if (cause == DisconnectCause::CustomAuthenticationFailed) {
        _connectionReceivers.Notify(&IConnectionCallbacks::OnCustomAuthenticationFailed, "The token was refused");
    }
    // Set before OnDisconnected, so that its receivers may start a new connection right there.
    _state = ClientState::Disconnected;
    _regionCode.clear();
    _connectionReceivers.Notify(&IConnectionCallbacks::OnDisconnected, cause);
}

bool RoomClient::JoinLobby() {
    if (_state != ClientState::ConnectedToMasterServer) return false;
    // The state changes with the server's notice, so a room may be requested before the lobby has
    // answered.
    Send(Wire::JoinLobby{});
    return true;
}

bool RoomClient::JoinRandomRoom(const RoomProperties& filter, uint8_t maxPlayers) {
    return RequestRoom(Wire::JoinRandomRoom{filter, maxPlayers});
}

bool RoomClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    return !name.empty() && RequestRoom(Wire::CreateRoom{name, options});
}

bool RoomClient::JoinRoom(const std::string& name) { return !name.empty() && RequestRoom(Wire::JoinRoom{name}); }

template <class Message>
bool RoomClient::RequestRoom(const Message& message) {
    // Joining is not among the accepted states, so a second request is refused until the first has
    // its answer.
    if (_state != ClientState::ConnectedToMasterServer && _state != ClientState::JoinedLobby) return false;
    Send(message);
    _state = ClientState::Joining;
    return true;
}

bool RoomClient::LeaveRoom() {
    // Events are refused from here on, but _room stays until the server confirms, as notices for
    // it may still arrive.
    if (!InRoom()) return false;
    Send(Wire::LeaveRoom{});
    _state = ClientState::Leaving;
    return true;
}

bool RoomClient::SetRoomVisible(bool visible) {
    if (!InRoom() || !IsMasterClient()) return false;
    _room->_options.IsVisible = visible;
    Send(Wire::SetVisible{visible});
    return true;
}

bool RoomClient::RaiseEvent(uint8_t code, const EventContent& content, const RaiseEventOptions& options,
                            bool reliable) {
    if (!InRoom() || code > MaxEventCode) return false;
    // Written where it waits to be sent; an event that cannot be written leaves nothing of itself there.
    const size_t start = _gatheredBytes.Written().size();
    try {
        Wire::AppendRaiseEvent(_gatheredBytes, Wire::RaiseEventView{code, reliable, options}, content);
        // Only the size is kept, as the events lie end to end: with 40 bytes waiting and 65 after
        // writing, it is 25. Checked throws before push_back adds an entry, so cutting the bytes
        // back is enough to keep both in step.
        _gathered.push_back({Wire::Checked(_gatheredBytes.Written().size() - start, Wire::MaxRequestSize), reliable});
    } catch (...) {
        _gatheredBytes.Truncate(start);
        throw;
    }
    return true;
}

void RoomClient::SendPacket(std::span<const uint8_t> packet, bool reliable) {
    _bytesSent += packet.size();
    ++(reliable ? _reliableMessagesSent : _unreliableMessagesSent);
    _link->Send(ServerPeer, packet, reliable);
}

template <class Message>
void RoomClient::Send(const Message& message) {
    SendGatheredEvents();  // A request must not overtake them.
    SendPacket(Wire::Encode(_packet, message), true);
}

void RoomClient::AskTime() {
    const double now = _now();
    _nextTimeRequest = now + (_serverClock.IsSettled() ? TimeRequestInterval : SettlingTimeRequestInterval);
    // The request carries its own time, which the answer brings back, so no list of open requests
    // is needed. It bypasses Send, which would push out the gathered events before they are due.
    SendPacket(Wire::Encode(_packet, Wire::AskTime{now}), true);
}

// Walks the bytes by the sizes in _gathered: for sizes 40 and 25 it sends bytes 0 to 39, then 40
// to 64. Both containers must be emptied together.
void RoomClient::SendGatheredEvents() {
    Bytes rest = _gatheredBytes.Written();
    for (const auto [size, reliable] : _gathered) {
        SendPacket(rest.first(size), reliable);
        rest = rest.subspan(size);
    }
    _gathered.clear();
    _gatheredBytes.Clear();
    // A burst of large events leaves no large buffer behind: a frame's events take a few kilobytes.
    constexpr size_t KeptGatheredBytes = 64 << 10;
    if (_gatheredBytes.Capacity() > KeptGatheredBytes) _gatheredBytes = MessagePack::Buffer();
}

}
