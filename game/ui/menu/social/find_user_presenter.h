// Looks a nickname up on the backend, and sends that account a friend request.
#pragma once

#include "game/backend/account_providers.h"
#include "game/data/account/user_data_context.h"
#include "game/ui/menu/social/friends_presenters.h"
#include "game/ui/routes/controls/device_keyboard_manager.h"

namespace GameLayer::UserInterface::Panels::Friends {

using Framework::UserControls::DeviceKeyboardManagement::IDeviceKeyboardListener;
using Framework::UserControls::DeviceKeyboardManagement::IDeviceKeyboardManager;

// Every reference is held for the presenter's whole life, so the objects behind all eight of them
// must outlive it. It is its own keyboard listener, and what the keyboard reports goes straight on
// to the view as commands.
class FindUserPresenter final : public PresenterBase, public IDeviceKeyboardListener {
public:
    // In UTF-16 units, as the backend counts.
    static constexpr int MinNicknameLength = 3;
    // A character outside the Basic Multilingual Plane takes two units, so 25 units hold twelve
    // such emoji with one unit to spare. The size of a UTF-8 string is no measure of this: "é" is
    // two bytes there, but one unit here.
    static constexpr int MaxNicknameLength = 25;

    FindUserPresenter(GameCore::Backend::Account::IBackendSearchingProvider& backendSearchingProvider,
                      IFriendsDataContext& friendsDataContext,
                      GameCore::DataContexts::IUserDataContext& userDataContext, IMsgBoxManager& msgBoxManager,
                      IUiLoaderManager& uiLoaderManager, IDeviceKeyboardManager& keyboardManager,
                      AudioSystem::UiAudioManager& audioManager, IGameAnalytics& analytics)
        : _backendSearchingProvider(backendSearchingProvider),
          _friendsDataContext(friendsDataContext),
          _userDataContext(userDataContext),
          _msgBoxManager(msgBoxManager),
          _uiLoaderManager(uiLoaderManager),
          _keyboardManager(keyboardManager),
          _audioManager(audioManager),
          _analytics(analytics) {}

    std::string ViewKey() const override { return "find_user_view"; }
    // The height is passed on as it comes and kept nowhere in this class.
    void OnKeyboardShown(int height) override { _keyboardShownProperty.Execute(height); }
    void OnKeyboardHidden() override { _keyboardHidedProperty.Execute(); }

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    // The keyboard manager knows this object by reference, so it has to be removed before the
    // presenter goes away.
    void OnClose() override { _keyboardManager.RemoveListener(*this); }

    // A reset takes the same path as typing, so whatever follows from a changed name follows from
    // clearing it too.
    void SetDefaultValue() { OnPlayerNameInput(""); }
    void OnPlayerNameInput(const std::string& nickname);
    void OnInviteClicked();
    void OnCompleteSearch(const std::string& id);
    void OnFailedSearch(GameCore::Backend::BackendResponseType responseType, Online::BackendError errorCode);
    void OnSuccessInvite();
    void OnFailedInvite(FriendFailedStatus status);
    void OnComplete();
    void OnCloseClicked();
    // Takes a message key, not finished text.
    void Warn(const char* messageKey) { _msgBoxManager.ShowOkMsg(messageKey, {}, {}, true); }

    GameCore::Backend::Account::IBackendSearchingProvider& _backendSearchingProvider;
    IFriendsDataContext& _friendsDataContext;
    GameCore::DataContexts::IUserDataContext& _userDataContext;
    IMsgBoxManager& _msgBoxManager;
    IUiLoaderManager& _uiLoaderManager;
    IDeviceKeyboardManager& _keyboardManager;
    AudioSystem::UiAudioManager& _audioManager;
    IGameAnalytics& _analytics;
    Rx::ReactiveProperty<std::string> _inputName;
    Rx::ReactiveProperty<bool> _notificationActivation;
    Rx::ReactiveCommand<int> _keyboardShownProperty;
    Rx::ReactiveCommand<> _keyboardHidedProperty;
    IFriendsDataContext::FriendList _existedFriends;
};

}
