/*
 * Checks a nickname while it is typed, sends it on confirmation and waits for the backend's
 * answer. Input passes through OnPlayerNameChanged, which keeps valid names only and sets the
 * button and the hint. After confirmation the screen stays open: NicknameChanged takes the player
 * back, while BackendFailed may raise the warning. Both events and the keyboard are listened to
 * from OnShow until the screen hides or closes.
 */
#include "game/ui/shop/player/nickname_presenter.h"

#include "game/backend/services/analytics/game_analytics.h"
#include "game/core/logging/debug_log.h"
#include "game/data/account/user_data_context.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "platform/base/text.h"

namespace GameLayer::UserInterface::Panels::Player {

using GameCore::Backend::BackendResponseType;

void NicknamePresenter::OnInit() {
    Context().Bind("NicknameInputField", _playerName, this, &NicknamePresenter::OnPlayerNameChanged);
    Context().Bind("ConfirmNicknameButtonActivation", _buttonAcceptActivation);
    Context().Bind("NicknameInfoActivation", _nicknameInfoActivation);
    Context().Bind("WarningMessageActivation", _warningMessageActivation);
    Context().Trigger("KeyboardShown", _keyboardShownProperty);
    Context().Trigger("KeyboardHided", _keyboardHidedProperty);
    Context().Signal("ConfirmNickname", this, &NicknamePresenter::OnConfirmClick);
    Context().Signal("CloseClick", this, &NicknamePresenter::OnCloseClick);
}

void NicknamePresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    // The name that a new account is given may be too long to keep, and the player must be told why it cannot be.
    _playerName.SetValue(NicknameOf(_userDataContext));
    // The button starts disabled even for a valid name, until the player has typed something.
    SetState(false, !IsValidNickname(_playerName.Value()), false);
    _subscriptions.Add(_userDataContext.NicknameChanged.Add(this, &NicknamePresenter::OnNicknameChanged));
    _subscriptions.Add(_userDataContext.BackendFailed.Add(this, &NicknamePresenter::OnFailed));
    _keyboardManager.RegisterListener(*this);
    _audioManager.WindowAction();
}

void NicknamePresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    StopListening();
}

// Reached from both OnHide and OnClose, so it may run when nothing is left to remove.
void NicknamePresenter::StopListening() {
    _subscriptions.Clear();
    _keyboardManager.RemoveListener(*this);
}

// Sets all three flags together so that none is left over from an earlier state. A valid input
// enables the button alone, an invalid one shows the hint alone, and a taken name shows the
// warning with the button enabled.
void NicknamePresenter::SetState(bool canConfirm, bool showsHint, bool showsWarning) {
    _buttonAcceptActivation.SetValue(canConfirm);
    _nicknameInfoActivation.SetValue(showsHint);
    _warningMessageActivation.SetValue(showsWarning);
}

bool NicknamePresenter::IsValidNickname(const std::string& nickname) {
    const int length = Engine::Utf16Length(nickname);
    // Three spaces have a valid length but are blank, so they are refused. A character outside the
    // basic plane, such as an emoji, counts as two units.
    return !Engine::IsBlank(nickname) && length >= MinNicknameLength && length <= MaxNicknameLength;
}

void NicknamePresenter::OnPlayerNameChanged(const std::string& nickname) {
    const bool isValid = IsValidNickname(nickname);
    // Invalid input is not stored. After "Anna" is shortened to "An", the property still holds
    // "Anna", and the disabled button keeps it from being sent.
    if (isValid) _playerName.SetValue(nickname);
    SetState(isValid, !isValid, false);
}

void NicknamePresenter::OnConfirmClick() {
    _audioManager.SimpleClick();
    UpdateNickname();
}

void NicknamePresenter::UpdateNickname() {
    // A copy, so that the name sent and the length reported belong together even if the property
    // changes during the call.
    const std::string nickname = _playerName.Value();
    _userDataContext.ChangeNickname(nickname);
    _analytics.NicknameChange(Engine::Utf16Length(nickname));
}

void NicknamePresenter::OnCloseClick() {
    _audioManager.SimpleClick();
    Back();
}

void NicknamePresenter::Back() {
    // The screen below may have hidden itself before it opened this one, as the profile does, so
    // going back also has to show it again.
    const RoutePtr previous = Route() ? Route()->RouteBack() : nullptr;
    if (previous && !previous->IsShow()) previous->RouteShow();
}

void NicknamePresenter::OnFailed(BackendResponseType backendResponseType, Online::BackendError errorCode) {
    using namespace GameCore::Logging;
    // The event reports failures of other requests too, and those must not change this screen.
    if (backendResponseType != BackendResponseType::ChangeNickName) return;
    if (errorCode != Online::BackendError::UsernameNotAvailable) return;
    // The name is well formed but taken, so the hint stays off. The next edit clears the warning
    // through OnPlayerNameChanged.
    SetState(true, false, true);
    DebugLog::WarningFormat(LogCtg::Authorization, "Change nickname warning: {0} || {1}", backendResponseType,
                            errorCode);
}

}
