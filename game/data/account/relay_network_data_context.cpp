#include "game/data/account/relay_network_data_context.h"

#include "game/app/scene_loading/i_scene_loader.h"
#include "game/data/account/user_data_context.h"
#include "game/data/backend_documents.h"
#include "game/network/room/net_manager.h"

namespace GameLayer::DataContexts {

using namespace GameCore::DataContexts;

void RelayNetworkDataContext::Initialize() {
    _sceneLoader.SceneLoaded.Add(this, [this](auto&, auto&) { _netManager.SetActiveNetMessageQueue(true); });
    _sceneLoader.SceneUnload.Add(this, [this](auto&, auto&) { _netManager.SetActiveNetMessageQueue(false); });
}

void RelayNetworkDataContext::Dispose() {
    _sceneLoader.SceneLoaded.RemoveAll(this);
    _sceneLoader.SceneUnload.RemoveAll(this);
}

void RelayNetworkDataContext::OnReset() { _netManager.Disconnect(); }

// Without a token it goes on waiting, until the application resets the tree.
Engine::Routine RelayNetworkDataContext::OnInitializeProcess() {
    co_await WaitFor(_user);
    PendingAnswers pending;
    RequestToken(pending.Expect());
    co_await pending;
}

void RelayNetworkDataContext::RequestToken(Engine::Callback<> received) {
    const auto authenticate = [this, received](const std::string& playerId, const std::string& token) {
        _netManager.SetAuthParams(playerId, token);
        if (_user.AccountInfo()) _netManager.UpdateNickName(_user.AccountInfo()->Name());
        received();
    };
    _relay.RelayInitialization(_netManager.AppId(), {UntilReset(), authenticate}, LogFailure(this, "{0} || {1}"));
}

}
