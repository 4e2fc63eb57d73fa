// The game's connection to the room service, which lasts for the whole run.
#pragma once

#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/format.h"

namespace GameCore::Network {

enum class DisconnectReason : int32_t {
    None,
    ExceptionOnConnect,
    Exception,
    ServerTimeout,
    ClientTimeout,
    DisconnectByServerLogic,
    DisconnectByServerReasonUnknown,
    InvalidAuthentication,
    CustomAuthenticationFailed,
    AuthenticationTicketExpired,
    MaxCcuReached,
    InvalidRegion,
    OperationNotAllowedInCurrentState,
    DisconnectByClientLogic,
    DisconnectByOperationLimit,
    DisconnectByDisconnectMessage
};
ENUM_NAMES(DisconnectReason, None, ExceptionOnConnect, Exception, ServerTimeout, ClientTimeout, DisconnectByServerLogic,
           DisconnectByServerReasonUnknown, InvalidAuthentication, CustomAuthenticationFailed,
           AuthenticationTicketExpired, MaxCcuReached, InvalidRegion, OperationNotAllowedInCurrentState,
           DisconnectByClientLogic, DisconnectByOperationLimit, DisconnectByDisconnectMessage)

struct ConnectionRegion {
    std::string Cluster;
    std::string Code;
    int Ping = 0;  // Milliseconds.

    std::string ToString() const { return Engine::Format("{0} ({1}) with ping: {2}", Cluster, Code, Ping); }
};

namespace Interfaces {

class INetManager {
public:
    virtual ~INetManager() = default;

    // By ascending ping.
    Engine::Event<const std::vector<ConnectionRegion>&> RegionsListUpdated;
    // Any end of the connection that this client did not ask for.
    Engine::Event<DisconnectReason> OnForceNetworkDisconnected;
    Engine::Event<> ConnectStarted;
    Engine::Event<> ConnectFinished;
    // After connecting, and again after each room.
    Engine::Event<> ReadyConnection;

    virtual const std::string& AppId() const = 0;
    // False for the moment between asking for a room and the answer.
    virtual bool IsConnected() const = 0;
    virtual const std::string& Region() const = 0;
    virtual bool IsDisconnected() const = 0;
    virtual bool IsDisconnecting() const = 0;
    virtual bool IsInitialized() const = 0;

    virtual int GetPing() const = 0;
    // Only while disconnected.
    virtual bool RefreshAvailableRegions() = 0;
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
    virtual void SetAuthParams(const std::string& gameCloudId, const std::string& relayToken) = 0;
    // While off, received messages wait.
    virtual void SetActiveNetMessageQueue(bool state) = 0;
    virtual void UpdateNickName(const std::string& name) = 0;
    virtual void Init() = 0;
};

}

}
