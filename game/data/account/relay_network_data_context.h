// Prepares the connection to the room service: the player's token from the backend, and the name that others see.
#pragma once

#include "game/data/data_context.h"
#include "platform/di/life_cycle.h"

namespace GameCore::Backend::Account {
class IBackendRelayProvider;
}
namespace GameCore::DataContexts {
class IUserDataContext;
}
namespace GameCore::Network::Interfaces {
class INetManager;
}
namespace GameCore::SceneControllers {
class ISceneLoader;
}

namespace GameCore::Network::Sessions::Interfaces {

class INetworkDataContext : public virtual DataContexts::IDataContext {};

}

namespace GameLayer::DataContexts {

class RelayNetworkDataContext final : public GameCore::DataContexts::DataContextBase,
                                      public GameCore::Network::Sessions::Interfaces::INetworkDataContext,
                                      public Di::IInitializable,
                                      public Di::IDisposable {
public:
    RelayNetworkDataContext(GameCore::DataContexts::IUserDataContext& user,
                            GameCore::SceneControllers::ISceneLoader& sceneLoader,
                            GameCore::Network::Interfaces::INetManager& netManager,
                            GameCore::Backend::Account::IBackendRelayProvider& relay)
        : _user(user), _sceneLoader(sceneLoader), _netManager(netManager), _relay(relay) {}

    // Between these two, room messages wait while a scene is being replaced.
    void Initialize() override;
    void Dispose() override;

private:
    std::string ContextNamePath() const override { return "DATA_CONTEXT/NETWORK_NAME"; }
    void OnReset() override;
    Engine::Routine OnInitializeProcess() override;
    void RequestToken(Engine::Callback<> received);

    GameCore::DataContexts::IUserDataContext& _user;
    GameCore::SceneControllers::ISceneLoader& _sceneLoader;
    GameCore::Network::Interfaces::INetManager& _netManager;
    GameCore::Backend::Account::IBackendRelayProvider& _relay;
};

}
