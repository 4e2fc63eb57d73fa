/*
 * Watches for failures in the backend, the cloud, item operations and the network, and decides
 * whether the player gets a message, a quiet reconnection or a return to the preloader. Events
 * subscribed to in Initialize() arrive at the On... handlers. The serious ones go through
 * Reconnect(), which drops the connection and the account data, shows a message and loads the
 * preloader when the message calls back. The _isReconnecting flag keeps a burst of failures from
 * starting this more than once.
 */
#include "game/app/project/background_game_manager.h"

#include "game/backend/cloud/game_cloud_manager.h"
#include "game/core/logging/debug_log.h"
#include "game/data/account/authorization_data_context.h"
#include "game/data/items/i_items_data_context.h"
#include "game/settings/local/language_manager.h"
#include "platform/base/text.h"
#include "platform/canvas/text/rich_text.h"
#include "platform/device/device.h"
#include "platform/online/backend/backend_client.h"

namespace GameLayer {

using GameCore::Backend::BackendResponseType;
using GameCore::Backend::ResultCode;
using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;
using Online::BackendError;

namespace {

// The other refusals are for the screen that asked.
bool IsFailure(ResultCode code) { return code == ResultCode::Failed || code == ResultCode::Error; }

}

// The authorization context is taken from dataContext once and is still used after
// dataContext.Reset(), so Reset() must leave that object in place.
BackgroundGameManager::BackgroundGameManager(
    GameCore::Network::Interfaces::INetManager& netManager, GameCore::SceneControllers::ISceneLoader& sceneLoader,
    GameCore::UserInterfaceFramework::MessageBoxes::IMsgBoxManager& msgBoxManager,
    DataContexts::DataContext& dataContext, GameCore::DataContexts::Items::IItemsDataContext& itemsDataContext,
    GameCore::Backend::Account::IBackendResponseProvider& backendProvider, Online::BackendClient& backend,
    GameCore::LanguageSystem::ILanguageManager& languageManager)
    : _netManager(netManager),
      _sceneLoader(sceneLoader),
      _msgBoxManager(msgBoxManager),
      _dataContext(dataContext),
      _itemsDataContext(itemsDataContext),
      _backendProvider(backendProvider),
      _backend(backend),
      _languageManager(languageManager),
      _authorizationCtx(dataContext.AuthorizationDataContext()) {}

void BackgroundGameManager::Initialize() {
    using Self = BackgroundGameManager;
    Engine::Device::SetKeepsScreenAwake(true);
    _subscriptions.Add(_backendProvider.ApiResultFailed.Add(this, &Self::OnBackendResponseApiResult));
    _subscriptions.Add(_backendProvider.CloudResultComplete.Add(this, &Self::OnCloudResultComplete));
    _subscriptions.Add(_authorizationCtx.ReLoginUser.Add(this, &Self::OnReLogin));
    _subscriptions.Add(_netManager.OnForceNetworkDisconnected.Add(this, &Self::OnNetworkDisconnected));
    _subscriptions.Add(_itemsDataContext.EquipmentComplete.Add(this, &Self::OnItemsResponseComplete));
    _subscriptions.Add(_itemsDataContext.TransactionResponseComplete.Add(this, &Self::OnItemsResponseComplete));
}

void BackgroundGameManager::Dispose() {
    // Comes first, so that events raised by the steps below no longer reach the handlers.
    _subscriptions.Dispose();
    // The session is cleared before LogOut(), the same order as in ReLogin().
    _authorizationCtx.ClearUserSession();
    _dataContext.Reset();
    _authorizationCtx.LogOut();
    _netManager.Disconnect();
}

void BackgroundGameManager::OnBackendResponseApiResult(BackendResponseType backendResponseType,
                                                       BackendError errorCode) {
    AnswerFailure(backendResponseType, errorCode);
    DebugLog::ErrorFormat(LogCtg::BackEnd, "Backend operation failed. Type {0} || Code {1}", backendResponseType,
                          errorCode);
}

// The order of the cases counts. Login is settled first, so a failed login never reaches the
// nickname messages. What no case claims ends the session: AccountInfo with AccountNotFound only
// shows a message, but AccountInfo with another error, UsernameNotAvailable aside, falls through
// to Reconnect().
void BackgroundGameManager::AnswerFailure(BackendResponseType type, BackendError errorCode) {
    if (type == BackendResponseType::Login) {
        // A banned or deleted account cannot be retried, so this path makes a new id in place of
        // reconnecting.
        if (errorCode == BackendError::AccountBanned || errorCode == BackendError::AccountDeleted) return OnReCreate();
        return Reconnect(errorCode == BackendError::UserNotValid ? "re_logged_in_enter" : "reconnect_message_box");
    }
    if (type == BackendResponseType::ChangeNickName || errorCode == BackendError::UsernameNotAvailable)
        return _msgBoxManager.ShowOkMsg("nickname_already_exist");
    if (type == BackendResponseType::AccountInfo && errorCode == BackendError::AccountNotFound)
        return _msgBoxManager.ShowOkMsg("nickname_not_exist");
    Reconnect("back_end_failed");
}

// A cloud failure only informs the player; the connection and the session stay.
void BackgroundGameManager::OnCloudResultComplete(BackendResponseType responseType, ResultCode code) {
    if (!IsFailure(code)) return;
    DebugLog::ErrorFormat(LogCtg::BackEnd, "Backend cloud operation failed. Type {0} || Code {1}", responseType, code);
    _msgBoxManager.ShowOkMsg("back_end_cloud_failed");
}

// Serves both equipment and transactions. Unlike a cloud failure, a failure here ends the session.
void BackgroundGameManager::OnItemsResponseComplete(ResultCode code) {
    if (!IsFailure(code)) return;
    Reconnect("back_end_failed");
    DebugLog::ErrorFormat(LogCtg::BackEnd, "Backend item operation failed. Code {0}", code);
}

void BackgroundGameManager::OnNetworkDisconnected(GameCore::Network::DisconnectReason reason) {
    using enum GameCore::Network::DisconnectReason;
    // Compares positions in the enum, so the order of DisconnectReason matters: a value added
    // between these two counts as a passing fault.
    const bool mayPass = reason >= Exception && reason <= DisconnectByServerReasonUnknown;
    // Only the menu reconnects quietly. The same fault in another scene, such as a match, shows
    // the message and leads back to the preloader.
    mayPass&& _sceneLoader.CurrentScene().Name() == MenuSceneKey ? BackgroundReconnect()
                                                                 : Reconnect("reconnect_message_box");
}

// Shows no message, unlike the other ways back to the preloader.
void BackgroundGameManager::OnReLogin() {
    ReLogin();
    ReturnToPreloader();
}

// Only the first of several failures gets through: if a backend error is followed by a lost
// connection before the player answers, the second one just logs a warning.
void BackgroundGameManager::Reconnect(const std::string& messageKey) {
    if (WarnIfReconnecting()) return;
    // Set before Disconnect(), so that a failure reported during it finds the flag up.
    _isReconnecting = true;
    Disconnect();
    ShowThenReturn(messageKey, {ServerName()});
}

void BackgroundGameManager::BackgroundReconnect() {
    // Does nothing during a full reconnection, which has already dropped the connection and will
    // end in the preloader.
    if (!WarnIfReconnecting()) _netManager.Connect();
}

bool BackgroundGameManager::WarnIfReconnecting() const {
    if (_isReconnecting) DebugLog::Warning(LogCtg::Network, "Game already has Reconnecting state");
    return _isReconnecting;
}

// The id is created before the message is shown, so the return to the preloader comes after it.
void BackgroundGameManager::OnReCreate() {
    ReLogin();
    GameCloudIntegration::GameCloudManager::CreateId();
    ShowThenReturn("user_account_deleted");
}

// Clears the session first, while the account is still logged in, because Disconnect() ends with
// LogOut().
void BackgroundGameManager::ReLogin() {
    _authorizationCtx.ClearUserSession();
    Disconnect();
}

void BackgroundGameManager::Disconnect() {
    // Skipped when the connection is already down or going down; the data reset and the logout
    // below run in either case.
    if (!_netManager.IsDisconnecting() && !_netManager.IsDisconnected()) _netManager.Disconnect();
    _dataContext.Reset();
    _authorizationCtx.LogOut();
}

// Returns at once. The preloader is loaded later, from the callback of the message box.
void BackgroundGameManager::ShowThenReturn(const std::string& messageKey,
                                           const std::vector<std::string>& bodyArguments) {
    const Engine::Callback<> goBack(this, &BackgroundGameManager::ReturnToPreloader);
    _msgBoxManager.ShowOkMsg(messageKey, goBack, goBack, false, bodyArguments);
}

// Gives the text that fills the reconnection message. With an address, the localized pattern's {0}
// is replaced: "Server {0}" becomes "Server " and the address.
std::string BackgroundGameManager::ServerName() const {
    std::string text;
    const std::string address = _backend.Address();
    if (address.empty()) return _languageManager.TryLocalize("POPUPS/OWN_SERVER", text) ? text : "";
    _languageManager.TryLocalize("POPUPS/SERVER_AT", text);
    // Escaped so that characters of the address are not read as rich-text markup.
    return Engine::ReplaceAll(text, "{0}", Engine::RichText::Escape(address));
}

void BackgroundGameManager::ReturnToPreloader() {
    // Lowered before the scene loads, so that a failure in the preloader can start a new
    // reconnection.
    _isReconnecting = false;
    _sceneLoader.LoadScene("Preloader");
}

}
