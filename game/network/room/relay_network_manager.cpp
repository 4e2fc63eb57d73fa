/*
 * Brings the room client from set-up to a usable connection and reports how it ends. Initialize
 * registers the manager for callbacks, and Connect queues a routine that announces the game
 * version, repeats refused requests and then waits for the outcome. The callbacks run beside that
 * routine and speak to it through `_disconnections`. Fetching the region list is a separate, short
 * connection to the name server, which is dropped once the pings have been requested.
 */
#include "game/network/room/relay_network_manager.h"

#include <algorithm>

#include "game/core/flow/routine_dispatcher.h"
#include "game/core/logging/debug_log.h"
#include "game/settings/data/version/project_version_provider.h"
#include "game/settings/local/game_settings.h"

namespace GameCore::Network::RelayIntegration {

using Logging::DebugLog;
using Logging::LogCtg;
using Utility::Flow::Routines::TaskRoutine;
using Utility::Flow::Routines::TaskStatus;

namespace {

// Ten sends a second, or one every 100 ms.
constexpr int SendsPerSecond = 10;
constexpr double KeepAliveInBackgroundSeconds = 1;

// Matches the two enums by enumerator name, so both must spell a cause alike. One without a
// counterpart is logged and becomes None, which OnDisconnected still reports as an unexpected
// loss.
DisconnectReason ReasonOf(Online::DisconnectCause cause) {
    if (const auto reason = Engine::ParseEnum<DisconnectReason>(Engine::EnumName(cause))) return *reason;
    DebugLog::ErrorFormat(LogCtg::Network, "Can`t convert Relay {0} {1} to client {2}", "DisconnectCause", cause,
                          "DisconnectReason");
    return DisconnectReason::None;
}

}

RelayNetworkManager::RelayNetworkManager(Online::RoomClient& client, GameSettings::IGameSettingsManager& gameSettings,
                                         DatabaseSystem::IProjectVersionProvider& projectVersionModelProvider,
                                         const std::vector<Online::IEventCallback*>& eventCallbacks,
                                         const std::vector<Online::IMatchmakingCallbacks*>& matchmakingCallbacks,
                                         const std::vector<Online::ILobbyCallbacks*>& lobbyCallbacks)
    : _client(client), _gameSettings(gameSettings), _projectVersionModelProvider(projectVersionModelProvider) {
    // Dispose takes off only the manager itself, so each of these receivers has to remove itself,
    // as RelayNetworkLobby does in its own Dispose.
    for (auto* receiver : eventCallbacks) _client.AddCallbackTarget(*receiver);
    for (auto* receiver : matchmakingCallbacks) _client.AddCallbackTarget(*receiver);
    for (auto* receiver : lobbyCallbacks) _client.AddCallbackTarget(*receiver);
}

void RelayNetworkManager::Initialize() {
    _client.AddCallbackTarget(*this);
    _client.SetSendRate(SendsPerSecond);
    _client.SetKeepAliveInBackground(KeepAliveInBackgroundSeconds);
    _appId = _client.ServerSettings().AppId;
    _client.SetAppId(_appId);
}

// All builds from the network version on announce that one, and so play together.
void RelayNetworkManager::Init() {
    // ConnectRoutine calls this on every attempt, but the version is fixed by the first call.
    if (_isInitialized) return;
    const auto local = _projectVersionModelProvider.LocalVersion();
    const auto network = _projectVersionModelProvider.NetworkVersion();
    // With a network version of 1.3, a local 1.5 announces 1.3 and a local 1.2 announces 1.2.
    // Without a network version the local one is used.
    _client.SetGameVersion((network && local >= *network ? *network : local).ToString());
    _isInitialized = true;
}

bool RelayNetworkManager::IsConnected() const {
    using enum Online::ClientState;
    // Read once, so all comparisons judge the same state. Leaving a room still counts as
    // connected, while the steps between servers do not.
    const Online::ClientState state = _client.State();
    return state == ConnectedToGameServer || state == ConnectedToMasterServer || state == Joined ||
           state == JoinedLobby || state == Leaving;
}

void RelayNetworkManager::SetAuthParams(const std::string& gameCloudId, const std::string& relayToken) {
    _client.SetAuthValues({{GameCloudUserNameKey, gameCloudId}, {GameCloudUserTokenKey, relayToken}});
}

// Returns at once. Progress is told by ConnectStarted and, on success alone, ConnectFinished.
void RelayNetworkManager::Connect() { Utility::Flow::Routines::RoutineDispatcher::Enqueue(this, ConnectRoutine()); }

TaskRoutine RelayNetworkManager::ConnectRoutine() {
    while (_isConnecting) co_yield TaskStatus::Continue;
    if (_client.IsConnected()) co_return;

    {
        _isConnecting = true;
        // Clears the flag however this block is left, by success, by the early return or by an
        // exception; otherwise later calls would wait forever.
        const Engine::Finally finished(this, [this] { _isConnecting = false; });
        ConnectStarted();
        Init();
        if (!_gameSettings.AutoSelectRegion()) _gameSettings.SetRegionAutoSelection(true, true);

        // Repeats only requests that are refused on the spot, and without limit. The region is
        // read afresh each time, so a changed setting takes effect on the next try.
        while (!RequestConnection()) {
            DebugLog::WarningFormat(LogCtg::Network, "Connect to relay cloud failed. Retry connection after {0} sec.",
                                    RetryConnectToRelayInterval);
            const float refusedAt = Engine::Time::Now();
            while (Engine::Time::Now() - refusedAt < RetryConnectToRelayInterval) co_yield TaskStatus::Continue;
        }
        // Waits for an accepted request to succeed or fail. The count is compared because a state
        // alone could already belong to a later attempt: if it was 2 and is now 3, this attempt is
        // over and ConnectFinished is not raised.
        for (const int before = _disconnections; !_client.IsConnected(); co_yield TaskStatus::Continue) {
            if (_disconnections != before) co_return;
        }
    }
    // Raised after the block, so listeners already find the connecting flag cleared.
    ConnectFinished();
}

bool RelayNetworkManager::RequestConnection() {
    const std::string region = _gameSettings.NetworkConnectionRegion();
    // An empty region leaves the choice to the client.
    return region.empty() ? _client.ConnectToBestRegion() : _client.ConnectToRegion(region);
}

void RelayNetworkManager::OnConnectedToMaster() {
    _client.JoinLobby();
    ReadyConnection();
}

void RelayNetworkManager::OnDisconnected(Online::DisconnectCause cause) {
    // Counted before listeners run, so a Connect made from one of them cannot hide this loss from
    // the waiting routine.
    ++_disconnections;
    const DisconnectReason reason = ReasonOf(cause);
    DebugLog::WarningFormat(LogCtg::Network, "Network lost connection by reason {0}", cause);
    // A disconnect the game asked for is logged but raises no event.
    if (reason != DisconnectReason::DisconnectByClientLogic) OnForceNetworkDisconnected(reason);
}

bool RelayNetworkManager::RefreshAvailableRegions() {
    if (_client.IsConnected()) {
        DebugLog::Warning(LogCtg::Network, "Can't use current client because it already connected to another server");
        return false;
    }
    // Set before the request, so the flag is in place when the list arrives. From there the way is
    // OnRegionListReceived, the pings, OnRegionsPinged and RegionsListUpdated.
    _regionsRequested = true;
    return _client.ConnectToNameServer();
}

void RelayNetworkManager::OnRegionListReceived(Online::RegionHandler& regionHandler) {
    // Ignores a list that comes with an ordinary connection, and takes the flag down so that one
    // request is answered once.
    if (!std::exchange(_regionsRequested, false)) return;
    regionHandler.PingRegions({this, &RelayNetworkManager::OnRegionsPinged});
    // The connection served only to fetch the list. Closing it also lets RefreshAvailableRegions
    // be called again, as that refuses while connected.
    _client.Disconnect();
}

// The client hands the pings over in its pump, so this is on the main thread already.
void RelayNetworkManager::OnRegionsPinged(const Online::RegionHandler& regionHandler) {
    // Rebuilt on each round, so regions from an earlier one do not pile up.
    _regions.clear();
    for (const Online::Region& region : regionHandler.EnabledRegions())
        _regions.push_back({region.Cluster, region.Code, region.Ping});
    // Regions with equal pings keep the client's order: 80, 35, 35 becomes 35, 35, 80 with the
    // first 35 still ahead.
    std::ranges::stable_sort(_regions, {}, &ConnectionRegion::Ping);
    RegionsListUpdated(_regions);
}

}
