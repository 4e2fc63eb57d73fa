// Sets the room client up, connects it, and turns every unexpected loss of the connection into one event.
#pragma once

#include "game/core/flow/task_status.h"
#include "game/network/core/network_time.h"
#include "game/network/room/net_manager.h"
#include "platform/online/rooms/room_client.h"

namespace GameCore::DatabaseSystem {
class IProjectVersionProvider;
}
namespace GameCore::GameSettings {
class IGameSettingsManager;
}

namespace GameCore::Network::RelayIntegration {

// The state queries ask the client each time, so nothing here can drift from the real connection;
// the fields below track only the manager's own steps. The client, settings and version provider
// are not owned and must outlive it.
class RelayNetworkManager final : public Engine::Tracked,
                                  public Interfaces::INetManager,
                                  public NetworkTime::IRemoteTime,
                                  public Di::IInitializable,
                                  public Di::IDisposable,
                                  public Online::IConnectionCallbacks {
public:
    // In seconds. It is the pause after a refused request; a connection lost later is not retried
    // here.
    static constexpr float RetryConnectToRelayInterval = 3;
    // The names under which SetAuthParams sends the account id and the token. Whoever checks them
    // must look for the same names.
    static constexpr const char* GameCloudUserNameKey = "username";
    static constexpr const char* GameCloudUserTokenKey = "token";

    // Registers the given receivers with the client.
    RelayNetworkManager(Online::RoomClient& client, GameSettings::IGameSettingsManager& gameSettings,
                        DatabaseSystem::IProjectVersionProvider& projectVersionModelProvider,
                        const std::vector<Online::IEventCallback*>& eventCallbacks,
                        const std::vector<Online::IMatchmakingCallbacks*>& matchmakingCallbacks,
                        const std::vector<Online::ILobbyCallbacks*>& lobbyCallbacks);

    // Registers the manager for callbacks, so it has to run before Connect; otherwise a lost
    // connection is never counted and ConnectRoutine could wait on.
    void Initialize() override;
    // Stops the callbacks but does not close the connection.
    void Dispose() override { _client.RemoveCallbackTarget(*this); }

    const std::string& AppId() const override { return _appId; }
    bool IsConnected() const override;
    const std::string& Region() const override { return _client.RegionCode(); }
    // Not the opposite of IsConnected: while the client is disconnecting, for example, both are
    // false.
    bool IsDisconnected() const override { return _client.State() == Online::ClientState::Disconnected; }
    bool IsDisconnecting() const override { return _client.State() == Online::ClientState::Disconnecting; }
    // Tells whether Init has announced the game version, not whether Initialize has run.
    bool IsInitialized() const override { return _isInitialized; }
    int GetPing() const override { return _client.RoundTripMilliseconds(); }
    double GetTime() const override { return _client.ServerTime(); }

    bool RefreshAvailableRegions() override;
    void Connect() override;
    void Disconnect() override { _client.Disconnect(); }
    void SetAuthParams(const std::string& gameCloudId, const std::string& relayToken) override;
    void SetActiveNetMessageQueue(bool state) override { _client.SetMessageQueueRunning(state); }
    void UpdateNickName(const std::string& name) override { _client.SetNickName(name); }
    // May be called early or not at all, since ConnectRoutine calls it too and repeats do nothing.
    void Init() override;

    void OnConnectedToMaster() override;
    void OnDisconnected(Online::DisconnectCause cause) override;
    void OnRegionListReceived(Online::RegionHandler& regionHandler) override;

private:
    // Runs across many frames and touches members after each wait, so any of them may have changed
    // in between.
    Utility::Flow::Routines::TaskRoutine ConnectRoutine();
    // False if the client refused at once; true says nothing yet about success.
    bool RequestConnection();
    void OnRegionsPinged(const Online::RegionHandler& regionHandler);

    Online::RoomClient& _client;
    GameSettings::IGameSettingsManager& _gameSettings;
    DatabaseSystem::IProjectVersionProvider& _projectVersionModelProvider;
    // Empty until Initialize has read it from the client's settings.
    std::string _appId;
    // The result of the last round of pings, lowest first.
    std::vector<ConnectionRegion> _regions;
    bool _isInitialized = false;
    // True from the start of an attempt to its end, pauses between retries included; it keeps
    // attempts from overlapping.
    bool _isConnecting = false;
    // Tells a list asked for by RefreshAvailableRegions from one that comes with a normal
    // connection.
    bool _regionsRequested = false;
    // Lets the connection routine tell its own attempt's end from a later attempt's start.
    int _disconnections = 0;
};

}
