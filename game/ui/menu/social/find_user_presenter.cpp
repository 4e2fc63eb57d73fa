/*
 * Sends a friend request to a player found by nickname. The input is first checked here, for
 * length and against the friends read when the screen was shown. The backend then turns the
 * nickname into an id, and that id goes into a follow request. Replies come through callbacks that
 * end in the notice, a warning, a log line or a confirmation, after which the friends are
 * refreshed and the screen closes.
 */
#include "game/ui/menu/social/find_user_presenter.h"

#include <algorithm>

#include "game/core/logging/debug_log.h"
#include "platform/base/text.h"

namespace GameLayer::UserInterface::Panels::Friends {

using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;

void FindUserPresenter::OnInit() {
    Context().Bind("NicknameInputField", _inputName, this, &FindUserPresenter::OnPlayerNameInput);
    Context().Bind("NotificationActivation", _notificationActivation, RelationType::OneWay);
    Context().Trigger("KeyboardShown", _keyboardShownProperty);
    Context().Trigger("KeyboardHided", _keyboardHidedProperty);
    Context().Signal("CloseClick", this, &FindUserPresenter::OnCloseClicked);
    Context().Signal("InviteClick", this, &FindUserPresenter::OnInviteClicked);
}

void FindUserPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    _analytics.WindowOpen(ViewKey());
    // Emptied before each filling, so friends from an earlier showing do not linger in the check.
    _existedFriends.clear();
    _friendsDataContext.FillFriendList(_existedFriends);
    SetDefaultValue();
    _keyboardManager.RegisterListener(*this);
}

void FindUserPresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    // Pairs with the registration in OnShow, so keyboard events come only while the screen is up.
    _keyboardManager.RemoveListener(*this);
}

void FindUserPresenter::OnPlayerNameInput(const std::string& nickname) {
    _inputName.SetValue(nickname);
    // Typing takes the notice away; the new text is not judged until the next invite click.
    _notificationActivation.SetValue(false);
}

void FindUserPresenter::OnInviteClicked() {
    _audioManager.SimpleClick();
    const std::string nickname = _inputName.Value();
    // Counts UTF-16 units rather than bytes, so an accented letter such as é is one, though UTF-8
    // stores it in two.
    const int length = Engine::Utf16Length(nickname);
    if (Engine::IsBlank(nickname) || length < MinNicknameLength || length > MaxNicknameLength)
        return _notificationActivation.SetValue(true);
    // The match is exact, so a name typed in another letter case passes here; UsersAlreadyFriends
    // in OnFailedInvite catches a friend who gets this far.
    if (std::ranges::count(_existedFriends, nickname, &FriendInfoData::Name) > 0)
        return Warn("invite_old_friend_warning");

    if (!_uiLoaderManager.IsShown()) _uiLoaderManager.Show();
    _backendSearchingProvider.FindUserByName(nickname, {this, &FindUserPresenter::OnCompleteSearch},
                                             {this, &FindUserPresenter::OnFailedSearch});
    _analytics.FriendRequestSend();
}

void FindUserPresenter::OnCompleteSearch(const std::string& id) {
    _uiLoaderManager.Hide();
    // The player's own account can be recognised only now, because the comparison needs the id
    // that the search returns.
    if (id == _userDataContext.AccountInfo()->IdStg()) {
        Warn("invite_myself_warning");
        return SetDefaultValue();
    }
    _friendsDataContext.FollowRequest(id, {this, &FindUserPresenter::OnSuccessInvite},
                                      {this, &FindUserPresenter::OnFailedInvite});
}

void FindUserPresenter::OnFailedSearch(GameCore::Backend::BackendResponseType responseType,
                                       Online::BackendError errorCode) {
    _uiLoaderManager.Hide();
    // Only an unknown account raises the notice; other errors leave nothing but the log line.
    if (errorCode == Online::BackendError::AccountNotFound) _notificationActivation.SetValue(true);
    DebugLog::WarningFormat(LogCtg::BackEnd, "{0} || {1}", responseType, errorCode);
}

void FindUserPresenter::OnSuccessInvite() {
    _uiLoaderManager.Hide();
    // The screen stays open behind the message, and closes from OnComplete.
    _msgBoxManager.ShowOkMsg("invite_friend_complete", {}, {this, &FindUserPresenter::OnComplete}, false);
    SetDefaultValue();
}

void FindUserPresenter::OnFailedInvite(FriendFailedStatus status) {
    _uiLoaderManager.Hide();
    DebugLog::WarningFormat(LogCtg::BackEnd, "{0}", status);
    // Other failures are only logged, but the input is reset in every case.
    if (status == FriendFailedStatus::UsersAlreadyFriends) Warn("already_friend_warning");
    SetDefaultValue();
}

void FindUserPresenter::OnComplete() {
    // Asked for before closing, so the refresh has been requested by the time the previous screen
    // is shown again.
    _friendsDataContext.ForceRefresh();
    OnCloseClicked();
}

// The friends screen hid itself before it opened this one.
void FindUserPresenter::OnCloseClicked() {
    _audioManager.SimpleClick();
    // There may be no route, or nothing to go back to, and a previous screen that is already
    // visible is not shown a second time.
    const RoutePtr previous = Route() ? Route()->RouteBack() : nullptr;
    if (previous && !previous->IsShow()) previous->RouteShow();
}

}
