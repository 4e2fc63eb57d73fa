/*
 * Fills the last match's screen from a single statistics record. OnInit ties properties and
 * commands to the view's keys; after that the other methods set values or run commands. OnShow
 * reads the record and hands it to the header, the team scores and the table in turn, and OnHide
 * empties the table, so a later showing has to fill it again. The table is built by column:
 * Columns gives the order and Rows the players.
 */
#include "game/ui/menu/last_match/last_game_presenter.h"

#include <algorithm>

#include "game/core/logging/debug_log.h"
#include "platform/base/text.h"
#include "platform/localisation/localisation.h"

namespace GameLayer::UserInterface::Panels::LastGameResult {

using GameCore::Network::Sessions::TeamStatisticsData;
using GameCore::Network::Sessions::UserStatisticsData;
using GameHud::CollectionLayoutCell;
using GameHud::UserStatisticsInfo;

namespace {

// Ties a heading to the UserStatisticsInfo member that holds its cells, so one loop can build
// title and body alike.
struct Column {
    const char* TitlePath;
    float Width;
    CollectionLayoutCell UserStatisticsInfo::*Cell;
};

constexpr float TitleHeight = 45;
// The order here is the order in which columns are sent to the view. Adding an entry adds both the
// heading and its body cells.
constexpr Column Columns[] = {
    {LastGamePresenter::NamesPath, UserStatisticsInfo::NameWidth, &UserStatisticsInfo::NameCell},
    {LastGamePresenter::KillsPath, UserStatisticsInfo::CountWidth, &UserStatisticsInfo::KillsCell},
    {LastGamePresenter::DeathsPath, UserStatisticsInfo::CountWidth, &UserStatisticsInfo::DeathsCell},
    {LastGamePresenter::AssistsPath, UserStatisticsInfo::CountWidth, &UserStatisticsInfo::AssistsCell},
    {LastGamePresenter::ScorePath, UserStatisticsInfo::ScoreWidth, &UserStatisticsInfo::ScoreCell},
    {LastGamePresenter::PrimaryPath, UserStatisticsInfo::WeaponWidth, &UserStatisticsInfo::PrimaryCell},
    {LastGamePresenter::SecondaryPath, UserStatisticsInfo::WeaponWidth, &UserStatisticsInfo::SecondaryCell},
    {LastGamePresenter::AvatarPath, UserStatisticsInfo::AvatarWidth, &UserStatisticsInfo::AvatarCell},
};

std::string NumberText(float value) { return Localisation::Format("{0}", value); }

}

void LastGamePresenter::OnInit() {
    BindContext& context = Context();
    context.Trigger("FillBodyKey", _fillBodyCommand);
    context.Trigger("ClearBodyKey", _clearBodyCommand);
    context.Trigger("FillTitleKey", _fillTitleCommand);
    context.Trigger("ClearTitleKey", _clearTitleCommand);
    context.TextData("PlayerName", _playerNameProp);
    context.TextData("PlayerMessage", _playerMessageProp);
    context.TextData("GameModeName", _gameModeNameProp);
    context.TextData("GameModeTime", _gameModeTimeProp);
    context.TextData("GameModeTimeName", _gameModeTimeNameProp);
    context.Bind("PlayerIcon", _playerIconProp, RelationType::OneWay);
    context.Bind("GameModeIcon", _gameModeIconProp, RelationType::OneWay);
    context.Bind("BackHomeInteraction", _backHomeInteractionProp, RelationType::OneWay);
    context.Signal("BackClick", this, &LastGamePresenter::OnBackClick);
    context.TextData("PlayerScoreTitle", _playerScoreTitleProp);
    context.TextData("PlayersScoreTitle", _playersScoreTitleProp);
    context.TextData("Kills", _killsProp);
    context.TextData("Deaths", _deathsProp);
    context.TextData("Assists", _assistsProp);
    context.TextData("Score", _scoreProp);
    context.Bind("TeamsResultActivation", _teamsResultActivationProp, RelationType::OneWay);
    context.TextData("FirstTeamValue", _firstTeamValueProp);
    context.TextData("SecondTeamValue", _secondTeamValueProp);
    context.Bind("FirstTeamColor", _firstTeamColorProp, RelationType::OneWay);
    context.Bind("SecondTeamColor", _secondTeamColorProp, RelationType::OneWay);
}

void LastGamePresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    // Set before the record is looked up, so that the player can go back even when there is none.
    _backHomeInteractionProp.SetValue(true);

    Record record;
    if (!_sessionCtx.TryGetValidStatistics(record))
        return GameCore::Logging::DebugLog::Warning("Last game statistics does not exist");
    ShowHeader(record);
    ShowTeams(record);
    RefreshStatistics(record);
}

void LastGamePresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    _clearTitleCommand.Execute();
    _clearBodyCommand.Execute();
}

// The reward screen hides itself before it opens this one.
void LastGamePresenter::OnBackClick() {
    _audioManager.SimpleClick();
    const RoutePtr previous = Route()->RouteBack();
    // A screen that is still shown is left alone; one that hid itself, as the reward screen does,
    // has to be shown again.
    if (previous && !previous->IsShow()) previous->RouteShow();
}

void LastGamePresenter::ShowHeader(const Record& record) {
    const auto& mode = *record.GameModeInfo;
    _gameModeNameProp.SetValue(GetLocalizedValue(mode.ModeName()));
    _gameModeIconProp.SetValue(mode.Icon());
    _gameModeTimeProp.SetValue(record.GameTime);
    _playerNameProp.SetValue(_userCtx.AccountInfo()->Name());
    _playerMessageProp.SetValue(Engine::ToUpper(GetResultTitleValue(mode, record.GameResult)));
    _gameModeTimeNameProp.SetValue(GetLocalizedValue(GameTimePath));
    _playerScoreTitleProp.SetValue(GetLocalizedValue(PlayerTitlePath));
    _playersScoreTitleProp.SetValue(GetLocalizedValue(PlayersTitlePath));

    const auto& own = record.LocalUser.LocalStatistics;
    _killsProp.SetValue(NumberText(own.Kills));
    _deathsProp.SetValue(NumberText(own.Deaths));
    _assistsProp.SetValue(NumberText(own.Assists));
    _scoreProp.SetValue(NumberText(own.Score));
}

// The score block fits exactly two teams. With one, three or none it is switched off and the old
// colours and values stay behind it. The teams keep the record's order here, so the player's own
// may be second, although Rows lists it first.
void LastGamePresenter::ShowTeams(const Record& record) {
    _teamsResultActivationProp.SetValue(record.Teams.size() == 2);
    if (record.Teams.size() != 2) return;
    _firstTeamColorProp.SetValue(record.Teams[0].Color);
    _secondTeamColorProp.SetValue(record.Teams[1].Color);
    _firstTeamValueProp.SetValue(NumberText(record.Teams[0].Data.Value));
    _secondTeamValueProp.SetValue(NumberText(record.Teams[1].Data.Value));
}

// Turns rows of players into columns of cells: ten players give eight body columns of ten cells,
// beside eight title columns of one cell. With no players the body columns are still sent, but
// empty.
void LastGamePresenter::RefreshStatistics(const Record& lastGameStatistics) {
    const std::vector<UserStatisticsInfo> rows = Rows(lastGameStatistics);
    GameHud::CollectionLayoutData title, body;
    for (const Column& column : Columns) {
        // The size before the push is the index of this column, so 0, 2 and 4 are dark and 1, 3
        // and 5 light. Title and body share the shade.
        const Engine::Color shade = title.Columns.size() % 2 == 0 ? _defaultDarkColor : _defaultLightColor;
        title.Columns.push_back(
            {shade, 0, {GetTitleCell(column.TitlePath, _titleColor, {column.Width, TitleHeight}, _defaultLineColor)}});
        body.Columns.push_back({shade, 0, {}});
        for (const UserStatisticsInfo& row : rows) body.Columns.back().Cells.push_back(row.*column.Cell);
    }
    _fillTitleCommand.Execute(title);
    _fillBodyCommand.Execute(body);
}

std::vector<UserStatisticsInfo> LastGamePresenter::Rows(const Record& record) const {
    // A copy, because the partition and the sorts below reorder it and the record is const.
    std::vector<TeamStatisticsData> teams = record.Teams;
    // Teams A, B and C with the player in B become B, A, C; being stable, it keeps the order of
    // the others.
    std::ranges::stable_partition(teams, &TeamStatisticsData::HasLocalUser);

    std::vector<UserStatisticsInfo> rows;
    for (TeamStatisticsData& team : teams) {
        // Lowest place first. Players on equal places keep the record's order: places 2, 1, 1 come
        // out as second, third, first.
        std::ranges::stable_sort(team.Users, {}, &UserStatisticsData::Place);
        for (const UserStatisticsData& user : team.Users) {
            const auto& figures = user.LocalStatistics;
            // The player's own row is picked out by Id and takes the highlight in place of the
            // team's colour.
            rows.emplace_back(user.Id, figures.Name, figures.Kills, figures.Deaths, figures.Assists, figures.Score,
                              user.PrimaryName, user.SecondaryName, user.AvatarName,
                              user.Id == record.LocalUser.Id ? _yellowAlpha : team.Color, user.Color,
                              _defaultLineColor);
        }
    }
    return rows;
}

// The lookup's result is not checked, so no substitute text is put in for a missing key;
// GetTitleCell does that for the headings.
std::string LastGamePresenter::GetLocalizedValue(std::string_view path) const {
    std::string text;
    _languageManager.TryLocalize(path, text);
    return text;
}

// A result for which the mode has no title gives an empty message.
std::string LastGamePresenter::GetResultTitleValue(const GameCore::SessionModes::GameModeInfo& gameModeInfo,
                                                   ::Common::GameResultState resultState) const {
    const auto* title = gameModeInfo.GameOverConfig().Find(resultState);
    return title ? GetLocalizedValue(title->LocalizationKey()) : "";
}

// A heading without a translation reads ItemUnknownName, so its column still has a label.
CollectionLayoutCell LastGamePresenter::GetTitleCell(std::string_view path, Engine::Color color, Engine::Vector2 size,
                                                     Engine::Color lineColor) const {
    std::string text;
    if (!_languageManager.TryLocalize(path, text)) text = ItemUnknownName;
    return {size, color, text, Engine::Color::White(), lineColor};
}

}
