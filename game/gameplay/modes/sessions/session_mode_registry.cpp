/*
 * Lists the game modes from the resource data and wires up what a session needs to play them. The
 * project's registry reads the data once, in its constructor; the session's one forwards look-ups
 * to it and adds the making of controllers through two factories.
 */
#include "game/gameplay/modes/sessions/session_mode_registry.h"

#include "game/gameplay/modes/controllers/controller_factories.h"
#include "game/gameplay/modes/sessions/lobby_manager.h"

namespace GameCore::SessionModes::Implementation {

using namespace SessionModes::Game::Interfaces;
using namespace SessionModes::Lobby::Interfaces;

SessionModeRegistry::SessionModeRegistry(DataContexts::ResourceManagement::IResourcesDataContext& resourcesDataContext)
    : _gameModesData(resourcesDataContext.GetData<GameModeData>()) {
    for (const auto& [key, info] : *_gameModesData) {
        if (info.DevelopOnly()) continue;
        _keys.push_back(key);
        // Points into `_gameModesData`, which the registry holds on to. Key and info are added
        // together, so both lists share their indexes.
        _infos.push_back(&info);
    }
}

bool SessionModeRegistry::TryGetModeInfo(const std::string& modeKey, const GameModeInfo*& info) const {
    // An unknown key leaves `info` null, whatever it held before.
    info = _gameModesData->Find(modeKey);
    return info != nullptr;
}

std::shared_ptr<IGameController> SessionModeFactories::CreateGameController(const IGameConfig& config) {
    return _gameControllerFactory.Create(config);
}

std::shared_ptr<ILobbyController> SessionModeFactories::CreateLobbyController(const ILobbyConfig& config) {
    return _lobbyControllerFactory.Create(config);
}

void SessionModeInstaller::InstallBindings(Di::Container& container) {
    using Utility::Templates::ChainFactory::IFactoryChain;
    container.Bind<SessionModes::Lobby::LobbyControllerFactory>();
    container.BindAlias<IFactoryChain<const ILobbyConfig&, ILobbyController>, ILobbyControllerFactoryChain>();
    container.Bind<Lobby::LobbyManagerFactory>().Only<ILobbyManagerFactory>();
    container.Bind<SessionModes::Game::GameControllerFactory>().WhenInjectedInto<SessionModeFactories>();

    // Asked of the session's own container, the registry would be the very one that is being made.
    const auto makeFactories = [](Di::Container& session) {
        return session.Instantiate<SessionModeFactories>(session.Parent()->Resolve<ISessionModeRegistry>());
    };
    // Bound as ISessionModeRegistry, so code in the session that asks for the registry gets this
    // wrapper.
    container.BindMade<SessionModeFactories>(makeFactories).Only<ISessionModeRegistry>();
}

}
