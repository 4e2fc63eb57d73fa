// The screen on which the player types a new nickname. It goes back once the backend has accepted one.
#pragma once

#include "game/backend/backend_results.h"
#include "game/ui/routes/controls/device_keyboard_manager.h"
#include "game/ui/shop/player/player_presenters.h"

namespace GameLayer::UserInterface::Panels::Player {

using Framework::UserControls::DeviceKeyboardManagement::IDeviceKeyboardListener;
using Framework::UserControls::DeviceKeyboardManagement::IDeviceKeyboardManager;

// It registers itself with the keyboard manager as a listener, and so has to be removed again
// before it is destroyed.
class NicknamePresenter final : public PresenterBase, public IDeviceKeyboardListener {
public:
    // In UTF-16 units, as the backend counts.
    static constexpr int MinNicknameLength = 3;
    // Both limits are inclusive, so 3 and 12 units are accepted.
    static constexpr int MaxNicknameLength = 12;

    NicknamePresenter(IUserDataContext& userDataContext, IDeviceKeyboardManager& keyboardManager,
                      AudioSystem::UiAudioManager& audioManager, IGameAnalytics& analytics)
        : _userDataContext(userDataContext),
          _keyboardManager(keyboardManager),
          _audioManager(audioManager),
          _analytics(analytics) {}

    std::string ViewKey() const override { return "nickname_view"; }
    // The keyboard events are passed straight on to the view as commands, and the presenter keeps
    // no keyboard state.
    void OnKeyboardShown(int height) override { _keyboardShownProperty.Execute(height); }
    void OnKeyboardHidden() override { _keyboardHidedProperty.Execute(); }

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    // Closing needs the same clean-up as hiding, because the user data and the keyboard manager
    // live outside this screen and would go on calling it.
    void OnClose() override { StopListening(); }

    static bool IsValidNickname(const std::string& nickname);
    void OnPlayerNameChanged(const std::string& nickname);
    void OnConfirmClick();
    void UpdateNickname();
    void OnCloseClick();
    // The name is ignored, since this screen only needs to know that a change went through. The
    // badge and the profile read the name for themselves.
    void OnNicknameChanged(const std::string&) { Back(); }
    void OnFailed(GameCore::Backend::BackendResponseType backendResponseType, Online::BackendError errorCode);
    void SetState(bool canConfirm, bool showsHint, bool showsWarning);
    void Back();
    void StopListening();

    // The four services are not owned and must outlive the presenter.
    IUserDataContext& _userDataContext;
    IDeviceKeyboardManager& _keyboardManager;
    AudioSystem::UiAudioManager& _audioManager;
    IGameAnalytics& _analytics;
    // The last valid name typed.
    Rx::ReactiveProperty<std::string> _playerName;
    // Written through SetState only, so that the three stay consistent with each other.
    Rx::ReactiveProperty<bool> _buttonAcceptActivation, _nicknameInfoActivation, _warningMessageActivation;
    Rx::ReactiveCommand<int> _keyboardShownProperty;
    Rx::ReactiveCommand<> _keyboardHidedProperty;
    // Filled in OnShow and emptied in StopListening, so a second showing does not add the handlers
    // twice.
    Rx::CompositeDisposable _subscriptions;
};

}
