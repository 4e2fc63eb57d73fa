/*
 * Runs the lobby screen: the player count, join and leave notices, ships on their stands, and two
 * countdowns. OnInit binds the view and subscribes; OnShow then reads the state that was there
 * before. Users wait in a queue until the backdrop reaches its lobby state, when AssignHolders
 * gives out stands and requests equipment. An equipment event rents a preview for the user's
 * stand, and a preview event colours and shows it. Timers start a routine that drives a countdown
 * panel, and the waiting loader stands in while no countdown is active.
 */
#include "game/ui/menu/search/game_searching_presenter.h"

#include <algorithm>

#include "game/core/common/timer_tags.h"
#include "game/core/logging/debug_log.h"
#include "game/gameplay/combat/items/records/user_items.h"
#include "game/gameplay/modes/configs/game_mode_info.h"
#include "game/network/core/color_slots.h"
#include "platform/canvas/text/rich_text.h"
#include "platform/localisation/localisation.h"

namespace GameLayer::UserInterface::Panels {

using namespace Framework::TweenAnimation::Data;
using namespace GameCore::PreviewSystem;
using Common::LobbyConst;
using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;
using SceneComposition::CompositionState;
using SceneComposition::CompositionTrigger;

namespace {

constexpr const char* JoinedNotificationLocalizeKey = "MENU/GAME_LOBBY_PLAYER_JOINED";
constexpr const char* LeftNotificationLocalizeKey = "MENU/GAME_LOBBY_PLAYER_LEFT";
const Engine::Vector2 NotifySizeDelta(900, 60);
constexpr Engine::Color NotifyBackgroundColor(0.075f, 0.167f, 0.207f);
// Shared by the slides and the background's fade-out. Its duration is also the delay before a
// countdown panel comes in, so changing it keeps the two in step.
constexpr TweenSettingsData LoaderTweenSettings(0.3f, Tweens::Ease::InOutSine);
// The slides start or end here, 925 units along x from the zero position where a panel rests.
const Engine::Vector3 LoaderHiddenPos(925, 0, 0);

// Runs from the hidden position to zero after startTime; SlideOut runs the same way back with no
// delay.
VectorChangeInfo SlideIn(float startTime = 0) { return {startTime, 0, {{LoaderHiddenPos, {}, LoaderTweenSettings}}}; }

VectorChangeInfo SlideOut() { return {0, 0, {{{}, LoaderHiddenPos, LoaderTweenSettings}}}; }

}

void GameSearchingPresenter::OnInit() {
    BindView();
    _backgroundProp.SetValue(NotifyBackgroundColor);
    _foregroundProp.SetValue(Engine::Color::White());
    _sizeDeltaProp.SetValue(NotifySizeDelta);
    // Has to be set before Subscribe, which adds a handler to this controller.
    _compositionController = _compositionManager.Current();
    Subscribe();
}

void GameSearchingPresenter::BindView() {
    BindContext& context = Context();
    context.Trigger("WaitTween", _waitPosAnim);
    context.Trigger("LongTimeTween", _long.PosAnim);
    context.Trigger("ShortTimeTween", _short.PosAnim);
    context.Trigger("BackAlphaTween", _backAlphaAnim);
    context.TextData("LongTime", _long.Time);
    context.TextData("ShortTime", _short.Time);
    context.TextData("CurrentPlayers", _currentPlayersCount);
    context.TextData("MaxPlayers", _maxPlayersCount);
    context.Bind("InteractionKey", _interactionProperty);
    context.Signal("CancelClick", this, &GameSearchingPresenter::OnCancelClicked);
    context.Trigger("NotifyMessage", _messageProp);
    context.Bind("NotifyForegroundColor", _foregroundProp);
    context.Bind("NotifyBackgroundColor", _backgroundProp);
    context.Bind("NotifySizeDelta", _sizeDeltaProp);
}

void GameSearchingPresenter::Subscribe() {
    // The slot id is not passed on, because AddPlayerRecord asks the slot manager for the user's
    // slot itself.
    _subscriptions.Add(_session.SlotManager().SlotChange.Add(
        this, [this](GameCore::Network::SlotId, UserId user) { OnSlotChange(user); }));
    _subscriptions.Add(_session.UsersSessionEnd.Add(this, &GameSearchingPresenter::OnUserSessionEnd));
    _subscriptions.Add(
        _compositionController->LayerStateEntered.Add(this, [this](auto, auto, CompositionTrigger trigger) {
            // Serves the users who were queued while the backdrop was still on its way to this
            // state.
            if (trigger == CompositionTrigger::ToPlayerLobbyIdle) AssignHolders();
        }));
    // Both events share one handler, so a refreshed view is coloured and shown again just like a
    // newly rented one.
    _subscriptions.Add(_previewManager.HolderViewRented.Add(this, &GameSearchingPresenter::OnHolderFilled));
    _subscriptions.Add(_previewManager.HolderViewRefreshed.Add(this, &GameSearchingPresenter::OnHolderFilled));
    _subscriptions.Add(_equipment.EquipmentChanged.Add(this, &GameSearchingPresenter::OnEquipmentChanged));
    _subscriptions.Add(_networkTime.TimerCreate.Add(this, &GameSearchingPresenter::OnTimerCreate));
    _subscriptions.Add(_networkTime.TimerRemove.Add(this, &GameSearchingPresenter::OnTimerRemove));
}

void GameSearchingPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(onShowed);
    _maxPlayersCount.SetValue(std::to_string(_session.GameModeInfo().LobbyConfig().MaxPlayers()));
    ShowPlayersCount();
    _interactionProperty.SetValue(true);
    _backAlphaAnim.Execute(AlphaChangeInfo(0, 0, {{1, 1, TweenSettingsData::Default}}));

    // Must come before the stands are given out, since AssignHolders serves only those queued by
    // then.
    CollectPresentUsers();
    // A backdrop already in this state does not enter it anew, so waiting for the event would
    // leave the stands empty; the stands are given out directly instead.
    if (_compositionController->IsInComposition(CompositionState::PlayerLobbyIdle))
        AssignHolders();
    else
        _compositionController->SetTrigger(CompositionTrigger::ToPlayerLobbyIdle);

    // The loader comes in before the timers are looked up, so that a running one can send it out
    // again through ActivateCountdown. The other way round, loader and countdown would be up
    // together.
    SwitchWaitingLoader(true);
    for (const uint32_t tag : {LobbyConst::LobbyLongTimerTag, LobbyConst::LobbyShortTimerTag}) {
        // A timer created before the subscription raised no event here, so it is looked up by tag.
        if (TimerPtr timer; _networkTime.TryGetTimer(tag, timer)) OnTimerCreate(timer);
    }
}

void GameSearchingPresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(onHidden);
    _subscriptions.Clear();
}

// The stands give their views back themselves, when the backdrop closes.
void GameSearchingPresenter::OnClose() {
    _userToHolder.clear();
    _holdersBuffer.clear();
    _playersForIdle.clear();
    _playersEnteredEarlier.clear();
    _earlierIsAssigned = false;
    _subscriptions.Clear();
}

void GameSearchingPresenter::OnCancelClicked() {
    _audio.SimpleClick();
    // Turns interaction off, so that further clicks do not ask to leave again.
    _interactionProperty.SetValue(false);
    _lobby.LeaveRoom();
}

void GameSearchingPresenter::CollectPresentUsers() {
    _playersForIdle.clear();
    // The local player heads the queue and so gets the first stand. He is not put in
    // _playersForIdle, so his ship comes in with its trails on while the ships of those already
    // present are set to rest.
    _playersEnteredEarlier = {_session.LocalPlayerId()};
    _earlierIsAssigned = false;
    for (const UserId user : _session.Users()) {
        if (user == _session.LocalPlayerId()) continue;
        _playersForIdle.push_back(user);
        _playersEnteredEarlier.push_back(user);
        AddPlayerRecord(user);
    }
}

void GameSearchingPresenter::OnSlotChange(UserId user) {
    if (user.Tag == GameCore::Network::UserTag::System) return;
    // Once the stands have been given out, a newcomer is served alone. Before that he joins both
    // queues, and his ship will be at rest like those of the users met on opening.
    if (_earlierIsAssigned) {
        GiveHolder(user);
        _equipment.EquipmentRequest({user});
    } else {
        _playersForIdle.push_back(user);
        _playersEnteredEarlier.push_back(user);
    }
    PostNotice(AddPlayerRecord(user), JoinedNotificationLocalizeKey);
    ShowPlayersCount();
}

void GameSearchingPresenter::OnUserSessionEnd(UserId user) {
    // extract takes the record out of the map but keeps it alive in the node, so the name and
    // colour are still there for the notice.
    if (const auto record = _playerIdToInfo.extract(user))
        PostNotice(record.mapped(), LeftNotificationLocalizeKey);
    else
        DebugLog::Warning("Can`t get player info record.");
    // Runs even without a record, because a user may hold a stand or a place in the queue all the
    // same.
    ReleaseHolder(user);
    ShowPlayersCount();
}

const GameSearchingPresenter::PlayerInfoRecord& GameSearchingPresenter::AddPlayerRecord(UserId user) {
    GameCore::Network::SlotId slot;
    const bool hasSlot = _session.SlotManager().TryGetSlot(user, slot);
    if (!hasSlot) DebugLog::WarningFormat(LogCtg::User, "User {0} hasn't slot yet", user);

    // Somebody who was still waiting for a slot when the screen opened is met a second time, and that is no fault.
    const auto known = _playerIdToInfo.find(user);
    if (known != _playerIdToInfo.end() && known->second.HasSlot)
        DebugLog::ErrorFormat("Already exist user {0} record", user);

    // Without a slot the colour of place 0 stands in, and HasSlot stays false, which lets the next
    // call overwrite the record without an error.
    const Engine::Color color = _session.ColorSlotManager().GetPlaceColor(hasSlot ? slot.SlotIdx : 0).MainColor();
    return _playerIdToInfo[user] = {_session.GetUserName(user), color, hasSlot};
}

void GameSearchingPresenter::PostNotice(const PlayerInfoRecord& player, const char* localizeKey) {
    std::string format;
    _languageManager.TryLocalize(localizeKey, format);
    // The name is escaped so that markup characters in it appear as plain text; only the colour
    // tag around it takes effect.
    const std::string name =
        "<color=#" + player.PlayerColor.ToHexRgb() + ">" + Engine::RichText::Escape(player.PlayerName) + "</color>";
    _messageProp.Execute(Localisation::Format(format, name));
}

void GameSearchingPresenter::ShowPlayersCount() { _currentPlayersCount.SetValue(std::to_string(_session.UserCount())); }

void GameSearchingPresenter::AssignHolders() {
    _holdersBuffer.clear();
    _previewManager.GetPreviewHolders(PreviewSceneType::Lobby, PreviewType::Ship, _holdersBuffer);

    // The queue is emptied as it is read, so entering the state again does not serve the same
    // users twice. The local copy is used for both the stands and the equipment request.
    const std::vector<UserId> users = std::exchange(_playersEnteredEarlier, {});
    for (const UserId user : users) GiveHolder(user);
    _equipment.EquipmentRequest(users);
    // From here on OnSlotChange hands out stands itself instead of queueing.
    _earlierIsAssigned = true;
}

void GameSearchingPresenter::GiveHolder(UserId user) {
    // With four free stands and five users, the fifth gets no entry and his equipment events are
    // ignored. The second test keeps a user whose slot changes again on the stand he has.
    if (_holdersBuffer.empty() || _userToHolder.contains(user)) return;
    _userToHolder.emplace(user, _holdersBuffer.front());
    _holdersBuffer.erase(_holdersBuffer.begin());
}

void GameSearchingPresenter::ReleaseHolder(UserId user) {
    // A user who leaves before the backdrop is ready is still queued, and would otherwise be given
    // a stand after he has gone.
    std::erase(_playersEnteredEarlier, user);
    const auto assigned = _userToHolder.extract(user);
    if (!assigned || !assigned.mapped()) return;

    const Engine::Ref<IPreviewHolder>& holder = assigned.mapped();
    // Trails and colours are reset before the preview is returned, so the stand's next user does
    // not start with them.
    if (const auto trails = holder.As<IPreviewTrailHolder>()) trails->SwitchTrailState(false);
    if (const auto colored = holder.As<IPreviewColoredHolder>()) colored->ResetColors();
    _previewManager.ReturnPreview(*holder);
    // Goes to the front, so a freed stand is the next one given: with 3 and 4 free, releasing 1
    // makes the order 1, 3, 4.
    _holdersBuffer.insert(_holdersBuffer.begin(), holder);
}

// Null when the lookup finds no ship; both callers test for it.
std::shared_ptr<Common::Items::User::ShipUserItem> GameSearchingPresenter::ShipOf(UserId user) const {
    std::shared_ptr<Common::Items::User::ShipUserItem> ship;
    _equipment.TryGetFirstItem<Common::Items::User::ShipUserItem>(
        user, GameCore::DataContexts::Items::ItemCategoryType::Ship, ship);
    return ship;
}

void GameSearchingPresenter::OnEquipmentChanged(UserId user) {
    const auto assigned = _userToHolder.find(user);
    if (assigned == _userToHolder.end() || !assigned->second) return;
    // The view key comes from the ship's info, so without it nothing is rented. Colours and trails
    // are left to OnHolderFilled.
    if (const auto ship = ShipOf(user); ship && ship->Info())
        _previewManager.RentPreview(*assigned->second, ship->Info()->ViewKey(), true);
}

void GameSearchingPresenter::OnHolderFilled(IPreviewHolder& holder) {
    // The events are not limited to this screen's stands, so the holder is matched by address
    // against those assigned, and any other is ignored.
    const auto assigned =
        std::ranges::find_if(_userToHolder, [&](const auto& entry) { return entry.second.Get() == &holder; });
    if (assigned == _userToHolder.end()) return;
    const auto ship = ShipOf(assigned->first);
    if (!ship) return;

    if (auto* colored = dynamic_cast<IPreviewColoredHolder*>(&holder)) {
        for (const auto& [tag, part] : ship->Colors()) colored->SetColor(tag, part.Color());
    }
    // erase returns how many entries it removed, so this is true only for the first filling after
    // a user was queued. That one puts the ship at rest with trails off; a later one, such as
    // after a change of ship, finds no entry and turns the trails on.
    const bool atRest = std::erase(_playersForIdle, assigned->first) > 0;
    if (auto* platform = dynamic_cast<IPreviewPlatformAnimationHolder*>(&holder); platform && atRest)
        platform->ToIdle();
    if (auto* trails = dynamic_cast<IPreviewTrailHolder*>(&holder)) trails->SwitchTrailState(!atRest);
    // Comes last, so the ship is not shown before its colours and trails are set.
    holder.ShowPreview();
}

void GameSearchingPresenter::OnTimerCreate(const TimerPtr& timer) {
    if (timer->Tag() == LobbyConst::LobbyLongTimerTag) ActivateCountdown(_long, timer);
    if (timer->Tag() == LobbyConst::LobbyShortTimerTag) ActivateCountdown(_short, timer);
}

void GameSearchingPresenter::OnTimerRemove(const TimerPtr& timer) {
    // Clearing the flag ends the loop in RunCountdown, and the panel slides out from there.
    if (timer->Tag() == LobbyConst::LobbyLongTimerTag) _long.Active = false;
    if (timer->Tag() == LobbyConst::LobbyShortTimerTag) _short.Active = false;
    // The loader returns only when neither countdown is active, and is not slid in again if it is
    // already up.
    if (!_long.Active && !_short.Active && !_waitingLoaderActive) SwitchWaitingLoader(true);
}

void GameSearchingPresenter::ActivateCountdown(Countdown& countdown, const TimerPtr& timer) {
    // While this countdown is active another timer for it is ignored, so no second routine writes
    // to the same panel.
    if (std::exchange(countdown.Active, true)) return;
    countdown.Timer = timer;
    if (_waitingLoaderActive) SwitchWaitingLoader(false);
    // Only the short countdown turns interaction off and fades the background from 1 to 0.
    if (&countdown == &_short) {
        _interactionProperty.SetValue(false);
        _backAlphaAnim.Execute(AlphaChangeInfo(0, 0, {{1, 0, LoaderTweenSettings}}));
    }
    Engine::Start(this, RunCountdown(&countdown, timer));
}

// The timer is taken by value, so the routine keeps its own pointer across frames. The countdown
// is a plain pointer to a member of the presenter.
Engine::Routine GameSearchingPresenter::RunCountdown(Countdown* countdown, TimerPtr timer) {
    // The panel arrives after the loader has left.
    if (!timer->IsDisposed()) countdown->PosAnim.Execute(SlideIn(LoaderTweenSettings.Duration()));
    // The timer counts up towards zero: at -5 the panel shows 5, and at 0 the loop ends. Disposal
    // or a cleared Active ends it sooner.
    while (!timer->IsDisposed() && timer->Time() < 0 && countdown->Active) {
        countdown->Time.SetValue(Localisation::Format("{0:F0}", -timer->Time()));
        co_await Engine::NextFrame();
    }
    // If timer A is removed and B created before this routine resumes, Timer already holds B. A's
    // routine then leaves without touching the panel, which B's routine now drives.
    if (countdown->Timer != timer) co_return;
    countdown->Timer = nullptr;
    countdown->Time.SetValue("0");
    countdown->PosAnim.Execute(SlideOut());
}

void GameSearchingPresenter::SwitchWaitingLoader(bool active) {
    // ActivateCountdown and OnTimerRemove read this flag, so it has to change together with the
    // slide.
    _waitingLoaderActive = active;
    _waitPosAnim.Execute(active ? SlideIn() : SlideOut());
}

}
