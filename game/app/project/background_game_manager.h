// Watches, in every scene, for failures that the game cannot go on from. It tells the player, signs out, and starts
// again from the preloader.
#pragma once

#include "game/app/scene_loading/i_scene_loader.h"
#include "game/backend/account_providers.h"
#include "game/data/root_data_context.h"
#include "game/network/room/net_manager.h"
#include "game/ui/routes/presenters/dialog_contracts.h"
#include "platform/rx/composite_disposable.h"

namespace Online {
class BackendClient;
}
namespace GameCore::LanguageSystem {
class ILanguageManager;
}

namespace GameLayer {

class BackgroundGameManager final : public Engine::Tracked, public Di::IInitializable, public Di::IDisposable {
public:
    BackgroundGameManager(GameCore::Network::Interfaces::INetManager& netManager,
                          GameCore::SceneControllers::ISceneLoader& sceneLoader,
                          GameCore::UserInterfaceFramework::MessageBoxes::IMsgBoxManager& msgBoxManager,
                          DataContexts::DataContext& dataContext,
                          GameCore::DataContexts::Items::IItemsDataContext& itemsDataContext,
                          GameCore::Backend::Account::IBackendResponseProvider& backendProvider,
                          Online::BackendClient& backend, GameCore::LanguageSystem::ILanguageManager& languageManager);

    void Initialize() override;
    void Dispose() override;

private:
    static constexpr const char* MenuSceneKey = "Menu";

    void OnBackendResponseApiResult(GameCore::Backend::BackendResponseType backendResponseType,
                                    Online::BackendError errorCode);
    void OnCloudResultComplete(GameCore::Backend::BackendResponseType responseType, GameCore::Backend::ResultCode code);
    void OnItemsResponseComplete(GameCore::Backend::ResultCode code);
    void OnNetworkDisconnected(GameCore::Network::DisconnectReason reason);
    void OnReLogin();

    void AnswerFailure(GameCore::Backend::BackendResponseType type, Online::BackendError errorCode);
    void Reconnect(const std::string& messageKey);
    void BackgroundReconnect();
    bool WarnIfReconnecting() const;
    void OnReCreate();
    void ReLogin();
    void Disconnect();
    void ShowThenReturn(const std::string& messageKey, const std::vector<std::string>& bodyArguments = {});
    // What a box says of the server that the game lost: its address, or the game's own where it has none.
    std::string ServerName() const;
    void ReturnToPreloader();

    GameCore::Network::Interfaces::INetManager& _netManager;
    GameCore::SceneControllers::ISceneLoader& _sceneLoader;
    GameCore::UserInterfaceFramework::MessageBoxes::IMsgBoxManager& _msgBoxManager;
    DataContexts::DataContext& _dataContext;
    GameCore::DataContexts::Items::IItemsDataContext& _itemsDataContext;
    GameCore::Backend::Account::IBackendResponseProvider& _backendProvider;
    Online::BackendClient& _backend;
    GameCore::LanguageSystem::ILanguageManager& _languageManager;
    GameCore::DataContexts::IAuthorizationDataContext& _authorizationCtx;
    Rx::CompositeDisposable _subscriptions;
    // From a fatal message box until the return to the preloader.
    bool _isReconnecting = false;
};

}
