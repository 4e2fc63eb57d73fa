/*
 * Runs the screens shown while places fill before a match. Showing one subscribes to slot changes,
 * slides the loader in and builds a socket for each place from the slots already taken; later
 * changes find their socket by key. The game timer decides whether the loader or the countdown is
 * in view, and two flags carry that state between the timer events and the routine. The derived
 * OnInit, OnShow and OnClose call the base first and then see to their own collections.
 */
#include "game/ui/hud/rounds/waiting_presenters.h"

#include "game/core/common/timer_tags.h"
#include "game/gameplay/modes/configs/lobby_config.h"
#include "game/gameplay/modes/sessions/i_lobby_manager.h"
#include "game/network/session/slot_manager.h"
#include "game/ui/hud/hud_screen.h"
#include "platform/base/log.h"

namespace GameLayer::UserInterface::GameHud::TeamAssembly {
namespace {

using Framework::TweenAnimation::Data::TweenSettingsData;
using Framework::TweenAnimation::Data::VectorChangeInfo;
using GameCore::Network::UserTag;

constexpr TweenSettingsData LoaderTweenSettings(0.3f, Tweens::Ease::InOutSine);
// The hidden place lies 925 along x from the resting place at zero. The loader and the countdown
// both use it, one sliding out as the other comes in.
constexpr Engine::Vector3 LoaderHiddenPos(925, 0, 0);

VectorChangeInfo SlideIn(float startTime) {
    return {startTime, 0, {{LoaderHiddenPos, Engine::Vector3(0), LoaderTweenSettings}}};
}
VectorChangeInfo SlideOut() { return {0, 0, {{Engine::Vector3(0), LoaderHiddenPos, LoaderTweenSettings}}}; }

}

void WaitingPresenterBase::OnInit() {
    Context().TextData("ModeName", _gameModeNameProperty);
    Context().TextData("MapName", _mapNameProperty);
    Context().Trigger("GameTimeTween", _gameTimePosAnim);
    Context().TextData("GameTime", _gameTime);
    Context().Trigger("WaitTween", _waitPosAnim);
    // Timer events are heard from OnInit until OnClose, slot changes only from a showing until its
    // hiding.
    _timerEvents.Add(_networkTimeManager.TimerCreate.Add(this, &WaitingPresenterBase::OnTimerCreate));
    _timerEvents.Add(_networkTimeManager.TimerRemove.Add(this, &WaitingPresenterBase::OnTimerRemove));
}

void WaitingPresenterBase::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(onShowed);
    _gameModeNameProperty.SetValue(MatchTexts::ModeName(_languageManager, _sessionController));
    _mapNameProperty.SetValue("");
    _slotChange = _sessionController.SlotManager().SlotChange.Add(this, &WaitingPresenterBase::SlotManagerOnSlotChange);
    ShowLoader(true);
    // A timer may have been created before this showing, so it is looked up as well. ShowLoader
    // has to come first: TimerActivation slides the loader out only if it is marked as shown.
    if (TimerPtr timer; _networkTimeManager.TryGetTimer(::Common::GameConst::GameTimerTag, timer))
        TimerActivation(timer);
}

void WaitingPresenterBase::OnHide(Engine::Callback<> onHidden) {
    _slotChange.Dispose();
    PresenterBase::OnHide(onHidden);
}

void WaitingPresenterBase::OnClose() {
    _slotChange.Dispose();
    _timerEvents.Clear();
}

void WaitingPresenterBase::OnTimerCreate(const TimerPtr& timer) {
    if (timer->Tag() == ::Common::GameConst::GameTimerTag) TimerActivation(timer);
}

void WaitingPresenterBase::OnTimerRemove(const TimerPtr& timer) {
    // Clearing the flag also ends the loop in StartTimer at its next check, so the countdown
    // slides out while the loader comes back.
    if (timer->Tag() == ::Common::GameConst::GameTimerTag) _timerActive = false;
    if (!_timerActive && !_waitingLoaderActive) ShowLoader(true);
}

void WaitingPresenterBase::TimerActivation(const TimerPtr& timer) {
    // OnShow and OnTimerCreate can both report the same timer. The exchange lets the first through
    // and turns the second away, so one routine runs for it.
    if (std::exchange(_timerActive, true)) return;
    if (_waitingLoaderActive) ShowLoader(false);
    Engine::Start(this, StartTimer(timer));
}

// The countdown comes in once the loader has gone.
Engine::Routine WaitingPresenterBase::StartTimer(TimerPtr timer) {
    if (timer->IsActive()) _gameTimePosAnim.Execute(SlideIn(LoaderTweenSettings.Duration()));
    Panels::GameHud::WholeNumberText left("{0:F0}");
    // The countdown is the time below zero: at -12 the label is given 12, and at zero the loop
    // ends. A timer that is removed or turns inactive ends it too, and in each case the label goes
    // to 0 and the panel slides out.
    while (_timerActive && timer->IsActive() && timer->Time() < 0) {
        if (left.Update(-timer->Time())) _gameTime.SetValue(left.Text());
        co_await Engine::NextFrame();
    }
    _gameTime.SetValue("0");
    _gameTimePosAnim.Execute(SlideOut());
}

void WaitingPresenterBase::ShowLoader(bool shown) {
    _waitingLoaderActive = shown;
    _waitPosAnim.Execute(shown ? SlideIn(0) : SlideOut());
}

// A second showing starts each socket afresh.
void WaitingPresenterBase::AddSocket(Sockets& sockets, const std::string& key, SlotId slot) {
    const auto socket = std::make_shared<TeamSocketDataContext>(slot.SlotIdx, _sessionController);
    // The key may remain from an earlier showing, since hiding leaves the collections filled and
    // closing is what empties them.
    sockets.Remove(key);
    sockets.Add(key, socket);
    // Slot changes tell only of what happens from now on, so a place that is already taken is
    // seated at once.
    if (_sessionController.SlotManager().HasUser(slot))
        Seat(*socket, slot, _sessionController.SlotManager().GetUser(slot));
}

TeamSocketDataContext* WaitingPresenterBase::FindSocket(const Sockets* sockets, const std::string& key, SlotId slot) {
    // A null collection, which SocketsOf gives for a team index other than 0 or 1, ends in the
    // same warning as a missing key.
    if (const auto* socket = sockets ? sockets->Find(key) : nullptr) return socket->get();
    Engine::Log::Warning(Engine::Format("Unknown slot id ({0})", slot));
    return nullptr;
}

void WaitingPresenterBase::SeatPlayer(TeamSocketDataContext& socket, SlotId slot, UserId user) {
    TeamSocketDataContext::StateController* state = nullptr;
    if (!_gameManager.StateManager().TryGetState(user, state)) return;
    socket.SetPlayer(*state, _sessionController.GetUserName(user),
                     _sessionController.ColorSlotManager().GetPlaceColor(slot.SlotIdx));
}

void WaitingPresenterBase::Seat(TeamSocketDataContext& socket, SlotId slot, UserId user) {
    // A bot is seated without looking for a state controller; every other tag goes through
    // SeatPlayer, which needs one.
    if (user.Tag != UserTag::Bot) return SeatPlayer(socket, slot, user);
    socket.SetBot(_sessionController.GetUserName(user),
                  _sessionController.ColorSlotManager().GetPlaceColor(slot.SlotIdx));
}

void SingleWaitingPresenter::OnInit() {
    WaitingPresenterBase::OnInit();
    Context().BindItems("Players", _playersCollection);
}

void SingleWaitingPresenter::OnShow(Engine::Callback<> onShowed) {
    WaitingPresenterBase::OnShow(onShowed);
    const auto& slots = _sessionController.SlotManager();
    for (int team = 0; team < slots.TeamCount(); ++team) {
        for (int place = 0; place < slots.SlotsInOneTeam(); ++place) {
            // Team 0, place 10 gives the key 0_A. SlotManagerOnSlotChange builds its key from the
            // slot's own team and place, so the two must stay in step.
            AddSocket(_playersCollection, CreateKey(team, place), slots.CombineToPlaceId(team, place));
        }
    }
}

void SingleWaitingPresenter::OnClose() {
    WaitingPresenterBase::OnClose();
    _playersCollection.Clear();
}

void SingleWaitingPresenter::SlotManagerOnSlotChange(SlotId slot, UserId user) {
    TeamSocketDataContext* socket = FindSocket(&_playersCollection, CreateKey(slot.TeamIdx(), slot.PlaceIdx()), slot);
    if (!socket) return;
    user.Tag == UserTag::Player || user.Tag == UserTag::Bot ? SeatPlayer(*socket, slot, user) : socket->Reset();
}

void TeamWaitingPresenter::OnInit() {
    WaitingPresenterBase::OnInit();
    Context().BindItems("TeamA", _teamA);
    Context().BindItems("TeamB", _teamB);
    Context().TextData("TeamNameA", _firstTeamNameProperty);
    Context().TextData("TeamNameB", _secondTeamNameProperty);
}

void TeamWaitingPresenter::OnShow(Engine::Callback<> onShowed) {
    WaitingPresenterBase::OnShow(onShowed);
    InitializeTeam(0, _firstTeamNameProperty);
    InitializeTeam(1, _secondTeamNameProperty);
}

void TeamWaitingPresenter::OnClose() {
    WaitingPresenterBase::OnClose();
    ReleaseTeam(0);
    ReleaseTeam(1);
}

void TeamWaitingPresenter::InitializeTeam(int teamIdx, Rx::ReactiveProperty<std::string>& title) {
    const auto& team = _sessionController.LobbyManager().Config().Teams().at(teamIdx);
    title.SetValue(MatchTexts::Localized(_languageManager, TeamPath) + " " + team.TeamName());
    const auto& slots = _sessionController.SlotManager();
    for (int place = 0; place < slots.SlotsInOneTeam(); ++place) {
        const SlotId slot = slots.CombineToPlaceId(teamIdx, place);
        AddSocket(*SocketsOf(teamIdx), KeyOf(slot), slot);
    }
}

void TeamWaitingPresenter::SlotManagerOnSlotChange(SlotId slot, UserId user) {
    TeamSocketDataContext* socket = FindSocket(SocketsOf(slot.TeamIdx()), KeyOf(slot), slot);
    // A slot that passes to the System tag counts as vacated, so its socket is reset and not
    // seated.
    if (socket) user.Tag == UserTag::System ? socket->Reset() : Seat(*socket, slot, user);
}

}
