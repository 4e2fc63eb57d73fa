/*
 * Turns changes of the teams' kill statistic into text and numbers for the view. The one-line
 * panel reads both totals again on each show and each kill change, and listens only while it is
 * shown. The other panels take the new value straight from the change event and listen from
 * PublishTotals until they close. One of them also copies the game timer into a property on every
 * frame.
 */
#include "game/ui/hud/scores/team_score_presenters.h"

#include "game/core/common/timer_tags.h"
#include "game/core/logging/debug_log.h"
#include "game/gameplay/modes/configs/lobby_config.h"
#include "game/gameplay/modes/sessions/i_lobby_manager.h"
#include "game/network/session/session_data_context.h"
#include "platform/localisation/localisation.h"
#include "platform/rx/sources.h"

namespace GameLayer::UserInterface {

namespace GameHud {

void TeamScoreGamePresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(onShowed);
    // The subscription reports only later changes, so the current totals have to be read once
    // here.
    Refresh();
    // The team index is ignored because Refresh rebuilds the line for both teams.
    _statisticChanged = _teamStatistics.StatisticChanged.Add(this, [this](GameStatisticKey key, int, StatisticChanges) {
        if (key == GameStatisticKey::Kills) Refresh();
    });
}

void TeamScoreGamePresenter::OnHide(Engine::Callback<> onHidden) {
    // Kills scored while the panel is hidden go unheard; the Refresh in OnShow catches up with
    // them.
    _statisticChanged.Dispose();
    PresenterBase::OnHide(onHidden);
}

void TeamScoreGamePresenter::Refresh() {
    // Both team 0 and team 1 must be in the lobby configuration, since their colours are looked up
    // there. Totals of 12 and 7 give "12 : 7", each number in its team's colour.
    const auto total = [this](int team) {
        const float kills = _teamStatistics.GetById(team, GameStatisticKey::Kills).Value;
        return MatchTexts::Colored(Localisation::ToText(kills),
                                   _sessionController.LobbyManager().Config().Teams().at(team).TeamColor());
    };
    _teamScoreProperty.SetValue(total(0) + " : " + total(1));
}

}

namespace Panels::GameHud {

void TeamTotalsPresenterBase::PublishTotals(std::string_view firstKey, std::string_view secondKey) {
    Context().TextData(firstKey, _totals[0]);
    Context().TextData(secondKey, _totals[1]);
    _disposable.Add(_teamStatistics.StatisticChanged.Add(this, &TeamTotalsPresenterBase::OnStatisticChanged));
}

void TeamTotalsPresenterBase::OnStatisticChanged(GameStatisticKey key, int teamId, StatisticChanges changes) {
    using namespace GameCore::Logging;
    if (key != GameStatisticKey::Kills) return;
    // The index selects an element of the two-element _totals, so any other team has to be turned
    // away before the write.
    if (teamId != 0 && teamId != 1) return DebugLog::WarningFormat(LogCtg::Ui, "Unknown team index {0}", teamId);
    _totals[teamId].SetValue(changes.Value);
}

void TeamKillsHudPresenter::OnInit() {
    Context().BindText("GameTime", _gameTimeProperty);
    PublishTotals("FirstTeamKills", "SecondTeamKills");
    _disposable.Add(Rx::EveryUpdate().Subscribe(this, &TeamKillsHudPresenter::OnUpdate));
}

void TeamKillsHudPresenter::OnUpdate() {
    // Without a session or a game timer the property is left alone, and the view keeps the last
    // time shown.
    if (!_sessionCtx.HasActiveSession()) return;
    TimerPtr timer;
    if (!_sessionCtx.SessionController()->NetworkTimeManager().TryGetTimer(::Common::GameConst::GameTimerTag, timer))
        return;
    // Clamping comes before rounding down: 61.8 becomes 61, and -0.3 becomes 0 where floor alone
    // would give -1.
    _gameTimeProperty.SetValue(Engine::TimeSpan::FromSeconds(std::floor(std::max(timer->Time(), 0.0f))));
}

}
}
