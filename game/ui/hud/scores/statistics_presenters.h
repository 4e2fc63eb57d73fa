// The scoreboard. It is sent to the view as one table, and built anew whenever a player's statistic changes.
#pragma once

#include "game/data/items/model/i_item.h"
#include "game/ui/hud/rounds/match_screen.h"
#include "game/ui/hud/scores/statistics_infos.h"

namespace GameCore::DataContexts::SessionEquipment {
class ISessionEquipmentProvider;
}

namespace GameLayer::UserInterface::GameHud {

// Fixes the course that both scoreboards share and leaves the layout to GetStatisticsData. The
// derived class decides how users are grouped, while this class holds the managers, the helpers
// for rows and columns, and the commands that carry the result to the view.
class StatisticsPresenterBase : public PresenterBase {
public:
    using ISessionEquipmentProvider = GameCore::DataContexts::SessionEquipment::ISessionEquipmentProvider;

    // Only references are kept, so all five objects must outlive the presenter.
    StatisticsPresenterBase(ILanguageManager& languageManager, IUserStatisticsManager& userStatistics,
                            ITeamsStatisticsManager& teamStatistics, ISessionController& sessionController,
                            ISessionEquipmentProvider& sessionEquipmentProvider)
        : _languageManager(languageManager),
          _userStatistics(userStatistics),
          _teamStatistics(teamStatistics),
          _sessionController(sessionController),
          _sessionEquipmentProvider(sessionEquipmentProvider) {}

protected:
    // The last component is the opacity: at 0.3 the shade lets 70 percent of what lies behind it
    // show through.
    static constexpr Engine::Color YellowAlpha{1, 0.75f, 0.25f, 0.3f};
    static constexpr Engine::Color TitleColor{0.2f, 0.7f, 0.75f, 0.3f};
    static constexpr Engine::Color DefaultLineColor{0.85f, 0.85f, 0.85f, 0.4f};
    static constexpr Engine::Color DefaultLightColor{0.5f, 0.5f, 0.5f, 0.25f};
    static constexpr Engine::Color DefaultDarkColor{0, 0, 0, 0.25f};

    // Returns a complete new table by value, so an implementation has no earlier table to patch or
    // clear.
    virtual CollectionLayoutData GetStatisticsData(ISessionController& sessionController) = 0;

    // The highest score first; equal scores keep the order of `users`.
    std::vector<UserStatisticsInfo> SortedRows(const std::vector<UserId>& users) const;
    // A column that holds only its title so far, shaded apart from the one before it.
    CollectionLayoutColumn& AddColumn(CollectionLayoutData& table, std::string_view titlePath, float width) const;
    void AddPlayerColumns(CollectionLayoutData& table, const std::vector<UserStatisticsInfo>& rows) const;

    // The index goes straight to the manager, so the caller is responsible for passing a team that
    // exists.
    float GetTeamStatisticsValue(int teamId, GameStatisticKey key) const {
        return _teamStatistics.GetById(teamId, key).Value;
    }
    std::string Localize(std::string_view path) const;

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    // Ends the subscription with the panel, since its callback would otherwise still reach a
    // closed presenter.
    void OnClose() override { _statisticChanged.Dispose(); }

    void Refill();
    // The arguments are ignored: a change to one player's score can move other rows too, so the
    // table is rebuilt instead of a single cell.
    void OnPlayerStatisticChanged(GameStatisticKey, UserId, StatisticChanges) { Refill(); }
    void OnSkipClick() { Route()->RouteBack(false, true); }

    UserStatisticsInfo BuildRow(UserId userId) const;
    float GetStatisticsValue(UserId userId, GameStatisticKey key) const {
        return _userStatistics.GetById(userId, key).Value;
    }
    Engine::Color GetUserColor(UserId userId) const { return MatchTexts::UserColor(_sessionController, userId); }
    CollectionLayoutCell GetTitleCell(std::string_view path, Engine::Color color, Engine::Vector2 size,
                                      Engine::Color lineColor) const;
    // Only declared here, so it can be used only where its definition is visible. T cannot be
    // deduced from the arguments and has to be named in the call.
    template <class T>
    std::string GetItemValue(UserId userId, GameCore::DataContexts::Items::ItemCategoryType categoryType) const;
    // Strictly greater, as a sort's comparison must be: 7 against 5 gives true, while 5 against 5
    // gives false both ways and counts as equal. With >= the sort's contract would be broken.
    // Equal scores keep their given order only under a stable sort.
    static bool SortStatistics(const UserStatisticsInfo& x, const UserStatisticsInfo& y) { return x.Score > y.Score; }

    ILanguageManager& _languageManager;
    IUserStatisticsManager& _userStatistics;
    ITeamsStatisticsManager& _teamStatistics;
    ISessionController& _sessionController;
    ISessionEquipmentProvider& _sessionEquipmentProvider;
    // Carries the complete table as its value, so the view needs no access to the managers.
    Rx::ReactiveCommand<CollectionLayoutData> _fillCommand;
    Rx::ReactiveCommand<> _clearCommand;
    Engine::Subscription _statisticChanged;
};

// Everybody in one block.
class SimpleStatisticsPresenter final : public StatisticsPresenterBase {
public:
    using StatisticsPresenterBase::StatisticsPresenterBase;

    std::string ViewKey() const override { return "simple_statistics_view"; }

private:
    CollectionLayoutData GetStatisticsData(ISessionController& sessionController) override;
};

// A block for each team, by index. Users without a place in a configured team are not listed.
class TeamStatisticsPresenter final : public StatisticsPresenterBase {
public:
    using StatisticsPresenterBase::StatisticsPresenterBase;

    std::string ViewKey() const override { return "team_statistics_view"; }

private:
    CollectionLayoutData GetStatisticsData(ISessionController& sessionController) override;
    TeamStatisticsInfo BuildTeam(ISessionController& sessionController, int teamIdx) const;
};

}
