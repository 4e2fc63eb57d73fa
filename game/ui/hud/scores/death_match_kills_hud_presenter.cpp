/*
 * Shows the kills of the leader and of the local player, with the local player's place. A change
 * in anyone's kills leads to a fresh pass over all users, which compares them with the values now
 * shown.
 */
#include "game/ui/hud/scores/death_match_kills_hud_presenter.h"

namespace GameLayer::UserInterface::Panels::GameHud {

void DeathMatchKillsHudPresenter::OnInit() {
    BindContext& context = Context();
    context.BindText("GameTime", _gameTimeProperty);
    context.TextData("TopPlayerKills", _topPlayerKillsProperty);
    context.TextData("TopPlayerName", _topPlayerNameProperty);
    context.TextData("TopPlayerPlace", _topPlayerPlaceProperty);
    context.TextData("LocalPlayerKills", _localPlayerKillsProperty);
    context.TextData("LocalPlayerName", _localPlayerNameProperty);
    context.TextData("LocalPlayerPlace", _localPlayerPlaceProperty);
    _disposable.Add(_userStatistics.StatisticChanged.Add(this, &DeathMatchKillsHudPresenter::OnPlayerStatisticChanged));
    _topPlayerPlaceProperty.SetValue(1);
    _localPlayerNameProperty.SetValue("You");
    // Zero stands until the first change in kills brings a real place.
    _localPlayerPlaceProperty.SetValue(0);
    _localPlayerKillsProperty.SetValue(0);
}

void DeathMatchKillsHudPresenter::OnPlayerStatisticChanged(GameStatisticKey statisticType, UserId id,
                                                           StatisticChanges changes) {
    if (statisticType != GameStatisticKey::Kills) return;
    // This has to precede CheckPlaces, which counts against the shown value.
    if (id == _sessionController.LocalPlayerId()) _localPlayerKillsProperty.SetValue(changes.Value);
    CheckPlaces();
}

// In a tie the lead stays with whoever got there first, and the local player takes the worse place.
void DeathMatchKillsHudPresenter::CheckPlaces() {
    // Starts from last place and moves up one for each user with fewer kills. With kills of 5, 3,
    // 3 and 1 and the local player on 3, only the 1 counts, so 4 becomes 3.
    int place = _sessionController.UserCount();
    for (const UserId user : _sessionController.Users()) {
        const float kills = _userStatistics.GetById(user, GameStatisticKey::Kills).Value;
        // The shown count is the record to beat, and this pass only ever raises it.
        if (kills > _topPlayerKillsProperty.Value()) {
            _topPlayerKillsProperty.SetValue(kills);
            _topPlayerNameProperty.SetValue(_sessionController.GetUserName(user));
        }
        if (kills < _localPlayerKillsProperty.Value()) --place;
    }
    _localPlayerPlaceProperty.SetValue(static_cast<float>(place));
}

}
