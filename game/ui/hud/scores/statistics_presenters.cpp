/*
 * Builds the statistics table of a match and hands it to the view as one record. A showing clears
 * and fills the table, then listens for changes; GetStatisticsData is the step that the simple and
 * the team presenter each supply. Both turn users into sorted rows, and AddPlayerColumns turns
 * those rows into columns, since the record is laid out by column. The team presenter puts one
 * more column in front, whose cells must match the player rows one for one.
 */
#include "game/ui/hud/scores/statistics_presenters.h"

#include "game/data/session_equipment/i_session_equipment_context.h"
#include "game/gameplay/combat/items/records/i_items.h"
#include "game/gameplay/modes/configs/lobby_config.h"
#include "game/gameplay/modes/sessions/i_lobby_manager.h"
#include "game/network/session/slot_manager.h"

namespace GameLayer::UserInterface::GameHud {
namespace {

using GameCore::DataContexts::Items::ItemCategoryType;

// The blank in the three keys of the counts is a part of them.
constexpr std::string_view NamesPath = "GAME/NAMES_TITLE_PATH";
constexpr std::string_view KillsPath = "GAME/KDA_STATISTICS _KILLS";
constexpr std::string_view DeathsPath = "GAME/KDA_STATISTICS _DEATHS";
constexpr std::string_view AssistsPath = "GAME/KDA_STATISTICS _ASSISTS";
constexpr std::string_view ScorePath = "GAME/SCORE_TITLE_PATH";
constexpr std::string_view PrimaryPath = "GAME/PRIMARY_TITLE_PATH";
constexpr std::string_view SecondaryPath = "GAME/SECONDARY_TITLE_PATH";
constexpr std::string_view AvatarPath = "GAME/AVATAR_TITLE_PATH";
constexpr std::string_view TeamsPath = "GAME/TEAMS_TITLE_PATH";
constexpr std::string_view TeamPath = "GAME/TEAM_TITLE_PATH";
// A character pointer can be joined to a std::string with +, which a std::string_view cannot
// before C++26.
constexpr const char* ItemNameCategoryPathPart = "ITEM_NAMES/";
constexpr const char* ItemUnknownName = "Unknown";
constexpr float TitleHeight = 60;

// Pairs a title and a width with a pointer to the row member that supplies the cells, so one loop
// can build every player column.
struct PlayerColumn {
    std::string_view TitlePath;
    float Width;
    CollectionLayoutCell UserStatisticsInfo::*Cell;
};

// The order here is the order of the columns from left to right. Each width is the one
// UserStatisticsInfo gives its own cells, so titles and cells line up.
constexpr PlayerColumn PlayerColumns[] = {
    {NamesPath, UserStatisticsInfo::NameWidth, &UserStatisticsInfo::NameCell},
    {KillsPath, UserStatisticsInfo::CountWidth, &UserStatisticsInfo::KillsCell},
    {DeathsPath, UserStatisticsInfo::CountWidth, &UserStatisticsInfo::DeathsCell},
    {AssistsPath, UserStatisticsInfo::CountWidth, &UserStatisticsInfo::AssistsCell},
    {ScorePath, UserStatisticsInfo::ScoreWidth, &UserStatisticsInfo::ScoreCell},
    {PrimaryPath, UserStatisticsInfo::WeaponWidth, &UserStatisticsInfo::PrimaryCell},
    {SecondaryPath, UserStatisticsInfo::WeaponWidth, &UserStatisticsInfo::SecondaryCell},
    {AvatarPath, UserStatisticsInfo::AvatarWidth, &UserStatisticsInfo::AvatarCell},
};

}

void StatisticsPresenterBase::OnInit() {
    Context().Trigger("FillKey", _fillCommand);
    Context().Trigger("ClearKey", _clearCommand);
    Context().Signal("SkipKey", this, &StatisticsPresenterBase::OnSkipClick);
}

void StatisticsPresenterBase::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(onShowed);
    Refill();
    // Subscribing follows the first fill, which has already read the current values.
    _statisticChanged = _userStatistics.StatisticChanged.Add(this, &StatisticsPresenterBase::OnPlayerStatisticChanged);
}

void StatisticsPresenterBase::OnHide(Engine::Callback<> onHidden) {
    // Ended before the clear, so no later change reaches a table that has been emptied.
    _statisticChanged.Dispose();
    _clearCommand.Execute();
    PresenterBase::OnHide(onHidden);
}

// A fill only adds columns, and a pooled view still has those of a showing that was closed by force.
void StatisticsPresenterBase::Refill() {
    _clearCommand.Execute();
    _fillCommand.Execute(GetStatisticsData(_sessionController));
}

std::string StatisticsPresenterBase::Localize(std::string_view path) const {
    return MatchTexts::Localized(_languageManager, path, ItemUnknownName);
}

template <class T>
std::string StatisticsPresenterBase::GetItemValue(UserId userId, ItemCategoryType categoryType) const {
    std::shared_ptr<T> item;
    // An item without Info counts as missing. The order of the tests keeps item from being read
    // when none was found.
    if (!_sessionEquipmentProvider.TryGetFirstItem<T>(userId, categoryType, item) || !item->Info())
        return ItemUnknownName;
    return Localize(ItemNameCategoryPathPart + item->Info()->LocalizationKey());
}

UserStatisticsInfo StatisticsPresenterBase::BuildRow(UserId userId) const {
    using ::Common::Items::IAvatarItem;
    using ::Common::Items::IWeaponItem;
    // The values must follow the constructor's order: four floats and then three strings stand
    // side by side, so the compiler would accept two that were swapped.
    return {userId,
            _sessionController.GetUserName(userId),
            GetStatisticsValue(userId, GameStatisticKey::Kills),
            GetStatisticsValue(userId, GameStatisticKey::Deaths),
            GetStatisticsValue(userId, GameStatisticKey::Assists),
            GetStatisticsValue(userId, GameStatisticKey::Score),
            GetItemValue<IWeaponItem>(userId, ItemCategoryType::PrimaryWeapon),
            GetItemValue<IWeaponItem>(userId, ItemCategoryType::SecondaryWeapon),
            GetItemValue<IAvatarItem>(userId, ItemCategoryType::Avatar),
            userId == _sessionController.LocalPlayerId() ? YellowAlpha : Engine::Color::Clear(),
            GetUserColor(userId),
            DefaultLineColor};
}

std::vector<UserStatisticsInfo> StatisticsPresenterBase::SortedRows(const std::vector<UserId>& users) const {
    std::vector<UserStatisticsInfo> rows;
    for (const UserId user : users) rows.push_back(BuildRow(user));
    // A stable sort leaves rows that compare equal in the order of users, so a tie falls the same
    // way on each refill while that order holds.
    std::ranges::stable_sort(rows, SortStatistics);
    return rows;
}

CollectionLayoutCell StatisticsPresenterBase::GetTitleCell(std::string_view path, Engine::Color color,
                                                           Engine::Vector2 size, Engine::Color lineColor) const {
    return {size, color, Localize(path), Engine::Color::White(), lineColor};
}

CollectionLayoutColumn& StatisticsPresenterBase::AddColumn(CollectionLayoutData& table, std::string_view titlePath,
                                                           float width) const {
    // The count is taken before the new column goes in, so the first column is dark and the second
    // light. The names are therefore dark in the simple table and light in the team table, where
    // they come second.
    const Engine::Color shade = table.Columns.size() % 2 == 0 ? DefaultDarkColor : DefaultLightColor;
    table.Columns.push_back({shade, 0, {GetTitleCell(titlePath, TitleColor, {width, TitleHeight}, DefaultLineColor)}});
    return table.Columns.back();
}

void StatisticsPresenterBase::AddPlayerColumns(CollectionLayoutData& table,
                                               const std::vector<UserStatisticsInfo>& rows) const {
    for (const PlayerColumn& kind : PlayerColumns) {
        CollectionLayoutColumn& column = AddColumn(table, kind.TitlePath, kind.Width);
        // Cells already holds the title, so the row at index 0 lands in cell 1.
        for (const UserStatisticsInfo& row : rows) column.Cells.push_back(row.*kind.Cell);
    }
}

CollectionLayoutData SimpleStatisticsPresenter::GetStatisticsData(ISessionController& sessionController) {
    CollectionLayoutData table;
    AddPlayerColumns(table, SortedRows(sessionController.Users()));
    return table;
}

TeamStatisticsInfo TeamStatisticsPresenter::BuildTeam(ISessionController& sessionController, int teamIdx) const {
    std::vector<UserId> members;
    for (const UserId user : sessionController.Users()) {
        // A user without a slot belongs to no team and is left out.
        if (SlotId slot; sessionController.SlotManager().TryGetSlot(user, slot) && slot.TeamIdx() == teamIdx)
            members.push_back(user);
    }
    const auto& config = sessionController.LobbyManager().Config().Teams()[teamIdx];
    // The number handed over as the team's score is its Kills statistic.
    return {teamIdx,
            Localize(TeamPath) + " " + config.TeamName(),
            GetTeamStatisticsValue(teamIdx, GameStatisticKey::Kills),
            config.TeamColor(),
            DefaultLineColor,
            SortedRows(members)};
}

CollectionLayoutData TeamStatisticsPresenter::GetStatisticsData(ISessionController& sessionController) {
    CollectionLayoutData table;
    // This reference points into the table, so the column is filled completely before
    // AddPlayerColumns adds others, which can move the columns.
    CollectionLayoutColumn& teamColumn = AddColumn(table, TeamsPath, TeamStatisticsInfo::Width);
    std::vector<UserStatisticsInfo> rows;
    for (int teamIdx = 0; teamIdx < std::ssize(sessionController.LobbyManager().Config().Teams()); ++teamIdx) {
        const TeamStatisticsInfo team = BuildTeam(sessionController, teamIdx);
        // Teams of three and two players give name, score, closing line, name, score beside five
        // player rows. A team without players adds nothing to either side, so the two stay level.
        for (size_t row = 0; row < team.Players.size(); ++row) teamColumn.Cells.push_back(team.CellBeside(row));
        rows.insert(rows.end(), team.Players.begin(), team.Players.end());
    }
    AddPlayerColumns(table, rows);
    return table;
}

}
