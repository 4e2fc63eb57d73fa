/*
 * Keeps a collection of friend rows in step with the friends data context while the screen is
 * shown. On show the cached list is drawn first and a refresh is asked for, and the answers come
 * back through events: a whole list rebuilds the rows, while a change to one friend updates or
 * removes a single row. A click goes the other way, from the row through its callback to the
 * presenter, which sends the request and plays the sound. The subscriptions share one disposable,
 * which is cleared on hide, so a hidden screen no longer reacts to those events.
 */
#include "game/ui/menu/social/friends_presenters.h"

#include <algorithm>

#include "game/core/logging/debug_log.h"
#include "platform/localisation/localisation.h"

namespace GameLayer::UserInterface::Panels::Friends {

using GameCore::Backend::Friends::FriendStatus;
using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;

namespace {

// The status as the player reads it, in the player's language.
std::string StatusText(FriendStatus status) {
    // A status outside these four has no term, and ends up as its plain formatted value below.
    const char* term = status == FriendStatus::Follow      ? "MENU/FRIEND_STATUS_FOLLOW"
                       : status == FriendStatus::Await     ? "MENU/FRIEND_STATUS_AWAIT"
                       : status == FriendStatus::Confirmed ? "MENU/FRIEND_STATUS_CONFIRMED"
                       : status == FriendStatus::Removed   ? "MENU/FRIEND_STATUS_REMOVED"
                                                           : nullptr;
    // The same fallback serves a term without a translation, so the row always has some text to
    // show.
    const std::optional<std::string> text = term ? Localisation::TryTranslate(term) : std::nullopt;
    return text ? *text : Engine::Format("{0}", status);
}

}

FriendDataContext::FriendDataContext(const FriendInfoData& data, RowCallback removeCallBack,
                                     RowCallback approveCallBack)
    : _data(data), _removeCallBack(std::move(removeCallBack)), _approveCallBack(std::move(approveCallBack)) {
    FillContext();
}

// The row object stays the same, so a view bound to it sees the new values through the properties
// and needs no new binding.
void FriendDataContext::UpdateData(const FriendInfoData& data) {
    _data = data;
    FillContext();
}

void FriendDataContext::Bind(BindContext& context) {
    context.TextData("FriendName", _nameReactiveProperty);
    context.TextData("FriendStatus", _statusReactiveProperty);
    context.Signal("RemoveClick", this, &FriendDataContext::OnRemoveClicked);
    context.Signal("ApproveClick", this, &FriendDataContext::OnApproveClicked);
    context.Bind("ApproveInteractive", _approveInteractiveProperty, RelationType::OneWay);
    context.Bind("ApproveColor", _approveColorProperty, RelationType::OneWay);
    context.Bind("RemoveActivation", _removeInteractiveProperty, RelationType::OneWay);
    context.Bind("RemoveColor", _removeColorProperty, RelationType::OneWay);
}

void FriendDataContext::FillContext() {
    _nameReactiveProperty.SetValue(_data.Name);
    // Await turns both buttons on, Removed turns both off, and any other status in this range
    // leaves only the remove button on. A status above Removed leaves the buttons as they were,
    // though its text is still updated.
    if (_data.Status <= FriendStatus::Removed) {
        ApproveButtonInteract(_data.Status == FriendStatus::Await);
        RemoveButtonInteract(_data.Status != FriendStatus::Removed);
    }
    _statusReactiveProperty.SetValue(StatusText(_data.Status));
}

void FriendDataContext::ApproveButtonInteract(bool isOn) {
    _approveInteractiveProperty.SetValue(isOn);
    // The colour is set together with the flag, so that a button never looks active while it is
    // not, or the reverse.
    _approveColorProperty.SetValue(isOn ? _activeColor : _inactiveColor);
}

void FriendDataContext::RemoveButtonInteract(bool isOn) {
    _removeInteractiveProperty.SetValue(isOn);
    _removeColorProperty.SetValue(isOn ? _activeColor : _inactiveColor);
}

// The buttons change before the request is answered. An approved friend can still be removed, so
// that button stays on. The next UpdateData or list rebuild sets both from the data again.
void FriendDataContext::OnApproveClicked() {
    ApproveButtonInteract(false);
    RemoveButtonInteract(true);
    FireOnce(_approveCallBack);
}

void FriendDataContext::OnRemoveClicked() {
    // Both go off, since nothing is left to answer once the friend is being removed.
    ApproveButtonInteract(false);
    RemoveButtonInteract(false);
    FireOnce(_removeCallBack);
}

// The id is a copy, since the callback changes this row's data.
void FriendDataContext::FireOnce(RowCallback& callback) const { std::exchange(callback, {})(std::string(_data.Id)); }

void FriendsPresenterBase::OnInit() {
    // Bound once. Later changes to the collection reach the view by themselves, so the other
    // methods only edit the collection.
    Context().BindItems("FriendsList", _friendsCollection);
    Context().Signal("Back", this, &FriendsPresenterBase::OnBackClicked);
    Context().Signal("RefreshFriends", this, &FriendsPresenterBase::OnRefreshFriendsClicked);
    Context().Signal("InviteFriends", this, &FriendsPresenterBase::OnInviteFriendsClicked);
}

void FriendsPresenterBase::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    _analytics.WindowOpen(ViewKey());
    // The cached list fills the screen at once, so the player need not look at an empty one until
    // the refresh is answered.
    IFriendsDataContext::FriendList cached;
    _friendsCtx.FillFriendList(cached);
    RefreshFriends(cached);
    _friendsCtx.ForceRefresh();

    // The event's argument is not used: a new follower leads to a fresh request for the whole
    // list, and the rows change when that arrives.
    _whileShown.Add(_friendsCtx.FriendFollowed.Add(this, [this](const auto&) { _friendsCtx.ForceRefresh(); }));
    _whileShown.Add(_friendsCtx.UpdateFriendsComplete.Add(this, &FriendsPresenterBase::OnListArrived));
    _whileShown.Add(_friendsCtx.UpdateFriendsFailed.Add(this, &FriendsPresenterBase::OnListFailed));
    _whileShown.Add(_friendsCtx.UpdateExistingFriend.Add(this, &FriendsPresenterBase::OnRowChanged));
    _friendsCtx.SetRefreshState(true);
    // Holds only while the screen is shown, as OnHide sets it back to 0.
    _friendsCtx.SetLimitRefreshTime(RefreshLimitTime);
    _audioManager.WindowAction();
}

void FriendsPresenterBase::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    _whileShown.Clear();
    _friendsCtx.SetLimitRefreshTime(0);
    _friendsCtx.SetRefreshState(false);
}

// Builds all rows anew. Each row takes its own copies of the two callbacks, so a row that empties
// one after a click leaves the others working, and a rebuilt row can be answered again.
void FriendsPresenterBase::RefreshFriends(const IFriendsDataContext::FriendList& dataList) {
    const FriendDataContext::RowCallback remove(this, &FriendsPresenterBase::OnRemoveFriendClicked);
    const FriendDataContext::RowCallback approve(this, &FriendsPresenterBase::OnApproveFriendClicked);
    _friendsCollection.Clear();
    for (const FriendInfoData& data : dataList)
        _friendsCollection.Add(std::make_shared<FriendDataContext>(data, remove, approve));
}

void FriendsPresenterBase::OnApproveFriendClicked(const std::string& id) {
    _audioManager.SimpleClick();
    // Success has no handler here, as rows change only through the context's events. The analytics
    // event below is sent along with the request and does not wait for its result.
    _friendsCtx.ConfirmRequest(id, {}, {this, &FriendsPresenterBase::OnFriendFailed});
    _analytics.FriendRequestAccepted();
}

void FriendsPresenterBase::OnRemoveFriendClicked(const std::string& id) {
    _audioManager.SimpleClick();
    _friendsCtx.RefuseRequest(id, {}, {this, &FriendsPresenterBase::OnFriendFailed});
    _analytics.FriendRequestRejected();
}

// Serves both approving and removing. It only logs, and leaves the row as the click left it.
void FriendsPresenterBase::OnFriendFailed(FriendFailedStatus status) {
    DebugLog::ErrorFormat(LogCtg::BackEnd, "{0}", status);
}

void FriendsPresenterBase::OnRefreshFriendsClicked() {
    _audioManager.SimpleClick();
    // OnListArrived and OnListFailed both hide the loader again, so either answer ends the wait.
    // The refresh made in OnShow runs without showing it.
    _loaderManager.Show();
    _friendsCtx.ForceRefresh();
}

void FriendsPresenterBase::OnInviteFriendsClicked() {
    _audioManager.SimpleClick();
    // Hides this screen before the next one opens on top of it.
    Route()->RouteHide();
    Route()->RouteTo("find_user_view", true);
}

void FriendsPresenterBase::OnListArrived(const IFriendsDataContext::FriendList& list) {
    _loaderManager.Hide();
    RefreshFriends(list);
}

void FriendsPresenterBase::OnListFailed() {
    _loaderManager.Hide();
    DebugLog::Error(LogCtg::BackEnd, "Friends update failed");
}

// Touches one row only, and the others keep their state. A friend who is not in the list is
// ignored, not added; such a friend appears with the next full list.
void FriendsPresenterBase::OnRowChanged(const FriendInfoData& data) {
    const auto found =
        std::ranges::find_if(_friendsCollection, [&](const auto& row) { return row->Data().Id == data.Id; });
    if (found == _friendsCollection.end()) return;
    // A copy of the shared pointer, not a reference into the collection: Remove erases that
    // element, and the row must stay valid until the call is over.
    const auto row = *found;
    if (data.Status == FriendStatus::Removed)
        _friendsCollection.Remove(row);
    else
        row->UpdateData(data);
}

void SimpleFriendsPresenter::OnBackClicked() {
    _audioManager.SimpleClick();
    Route()->RouteBack();
}

void SubFriendsPresenter::OnBackClicked() {
    _audioManager.SimpleClick();
    const RoutePtr previous = Route()->RouteBack();
    // There may be no previous route, and one that is already shown must not be shown a second
    // time.
    if (previous && !previous->IsShow()) previous->RouteShow();
}

}
