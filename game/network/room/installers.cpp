/*
 * Ties the network classes to the interfaces under which other code asks for them.
 * RelayIntegrationInstaller serves the project's container with the connection and the lobby; the
 * other three serve a session's container with its channels, time manager, and slot and bot
 * managers. A class also bound as IInitializable or IDisposable takes part in the container's
 * start or shutdown.
 */
#include "game/network/room/installers.h"

#include "game/network/core/common_event_channel.h"
#include "game/network/core/entity_channel.h"
#include "game/network/core/network_time_manager.h"
#include "game/network/room/relay_event_channel.h"
#include "game/network/room/relay_network_lobby.h"
#include "game/network/room/relay_network_manager.h"
#include "platform/di/container.h"

namespace GameCore::Network {

void RelayIntegration::RelayIntegrationInstaller::InstallBindings(Di::Container& container) {
    container.Bind<RelayNetworkManager>()
        .As<Interfaces::INetManager, Di::IInitializable, Di::IDisposable, NetworkTime::IRemoteTime>();
    // Disposed too: a room session still running when the project's services go would outlive all it stands on, so
    // the lobby leaves the room and ends the session first.
    container.Bind<RelayNetworkLobby>()
        .As<Interfaces::INetworkLobby, Online::IMatchmakingCallbacks, Online::ILobbyCallbacks, Di::IDisposable>();
}

void RelayIntegration::RelayIntegrationSessionInstaller::InstallBindings(Di::Container& container) {
    // Initialize registers the channel with the room client for events and disposal removes it, so
    // it needs both lifetime bindings.
    container.Bind<RelayEventChannel>().As<Interfaces::INetworkEventChannel<>, Di::IInitializable, Di::IDisposable>();
}

void Implementation::NetworkSessionInstaller::InstallBindings(Di::Container& container) {
    using TypedChannel =
        Interfaces::INetworkEventChannel<::Common::Network::EventGroupCode, ::Common::Network::EventCode>;
    // Also bound as the channel keyed by EventGroupCode and EventCode, beside the relay channel's
    // INetworkEventChannel<>, which works in bare byte codes.
    container.Bind<CommonEventChannel>().Only<Interfaces::ICommonEventChannel, Di::IDisposable, TypedChannel>();
    container.Bind<TimeManagement::NetworkTimeManager>()
        .As<NetworkTime::INetworkTimeManager, NetworkTime::INetworkTimeDeltaManager, Di::IDisposable>();
    container.Bind<Channels::EntityChannelProvider>().As<Network::Channels::IEntityChannelProvider>();
}

void Sessions::Implementation::SessionInstaller::InstallBindings(Di::Container& container) {
    container.Bind<SlotManager>().As<Network::Interfaces::ISlotManager, Di::IDisposable, Di::IInitializable>();
    container.Bind<BotManager>().As<Interfaces::IBotManager, Di::IInitializable, Di::IDisposable>();
}

}
