/*
 * Builds the finished cells of a player's row and of a team's block, so that a table only has to
 * pick them by column or by row. Both kinds share one row height, which keeps a team's block level
 * with its players.
 */
#include "game/ui/hud/scores/statistics_infos.h"

#include "platform/base/format.h"
#include "platform/canvas/text/rich_text.h"
#include "platform/localisation/localisation.h"

namespace GameLayer::UserInterface::GameHud {
namespace {

using Engine::Color;

constexpr float RowHeight = 45;
constexpr int TeamScorePercent = 140;

}

UserStatisticsInfo::UserStatisticsInfo(GameCore::Network::UserId userId, std::string_view name, float kills,
                                       float deaths, float assists, float score, const std::string& primary,
                                       const std::string& secondary, const std::string& avatar, Color cellColor,
                                       Color textColor, Color lineColor)
    : UserId(userId), Score(score) {
    const auto cell = [&](float width, std::string text, Color color = Color::White()) {
        return CollectionLayoutCell{{width, RowHeight}, cellColor, std::move(text), color, lineColor};
    };
    NameCell = cell(NameWidth, Engine::RichText::Escape(name), textColor);
    KillsCell = cell(CountWidth, Localisation::ToText(kills, "F0"));
    DeathsCell = cell(CountWidth, Localisation::ToText(deaths, "F0"));
    AssistsCell = cell(CountWidth, Localisation::ToText(assists, "F0"));
    ScoreCell = cell(ScoreWidth, Localisation::ToText(score, "F0"));
    PrimaryCell = cell(WeaponWidth, primary);
    SecondaryCell = cell(WeaponWidth, secondary);
    AvatarCell = cell(AvatarWidth, avatar);
}

TeamStatisticsInfo::TeamStatisticsInfo(int teamIdx, const std::string& name, float score, Color cellColor,
                                       Color lineColor, std::vector<UserStatisticsInfo> players)
    : TeamIdx(teamIdx), Score(score), Players(std::move(players)) {
    const Engine::Vector2 size(Width, RowHeight);
    // The clear line lets the name and the score read as one block; the score cell carries the
    // visible line.
    NameCell = {size, cellColor, name, Color::White(), Color::Clear()};
    // The size tag enlarges the score to 140 percent, and F0 drops its decimals.
    ScoreCell = {size, cellColor, Localisation::Format("<size={0}%>{1:F0}</size>", TeamScorePercent, score),
                 Color::White(), lineColor};
    EmptyCell = {.Size = size};
    EmptyLineCell = {.Size = size, .LineColor = lineColor};
}

const CollectionLayoutCell& TeamStatisticsInfo::CellBeside(size_t row) const {
    if (row == 0) return NameCell;
    if (row == 1) return ScoreCell;
    // With two players the score's own line closes the block. With five, rows 2 and 3 are empty
    // and row 4, where row + 1 equals 5, brings the line. With one player only the name is used.
    return row + 1 == Players.size() ? EmptyLineCell : EmptyCell;
}

}
