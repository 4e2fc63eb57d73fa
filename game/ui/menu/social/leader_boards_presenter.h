// The players ranked by kills to deaths, a page at a time.
#pragma once

#include "game/backend/services/analytics/game_analytics.h"
#include "game/data/account/user_data_context.h"
#include "game/data/social/leader_board_data_context.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/ui/screen.h"

namespace GameLayer::UserInterface::Panels::LeaderBoards {

using GameCore::Backend::LeaderBoards::LeaderBoardData;

// One row. `onSelected` gets the player's id.
class LeaderBoardCollectionDataContext final : public Engine::Tracked, public IDataContext {
public:
    // Copies what it shows out of the entry, so the row does not depend on the list that came with
    // the answer.
    LeaderBoardCollectionDataContext(const LeaderBoardData& entry, const std::string& localPlayerId,
                                     Engine::Callback<const std::string&> onSelected = {});

    void Bind(BindContext& context) override;

private:
    std::string _id;
    Rx::ReactiveProperty<std::string> _place, _name, _score;
    Rx::ReactiveProperty<bool> _isLocalPlayer;
    // From 0 to 3, where 3 stands for every place after the third.
    Rx::ReactiveProperty<int> _rankIconIdx;
    Engine::Callback<const std::string&> _onSelected;
};

// Keeps only the rows of the page on show. Going back to an earlier page requests it again.
class LeaderBoardsPresenter final : public PresenterBase {
public:
    using IUiAnalytics = GameCore::Backend::Analytics::EventsInterfaces::IUiAnalytics;

    // Used for both kinds of request. They have to agree, since the page number found around the
    // player is then the starting point for the arrows.
    static constexpr int PageLength = 25;
    static constexpr Engine::Color ActiveColor{0.18f, 0.7f, 0.887f, 0.6f};
    static constexpr Engine::Color InactiveColor{0.6f, 0.6f, 0.6f, 1};

    LeaderBoardsPresenter(GameCore::DataContexts::ILeaderBoardDataContext& leaderBoards,
                          GameCore::DataContexts::IUserDataContext& user, IUiLoaderManager& loader,
                          AudioSystem::UiAudioManager& audio, IUiAnalytics& analytics)
        : _leaderBoards(leaderBoards), _user(user), _loader(loader), _audio(audio), _analytics(analytics) {}

    std::string ViewKey() const override { return "leader_boards_view"; }

private:
    using Entries = std::vector<LeaderBoardData>;

    // Keeps an arrow's flag and colour together; changing them through Enable alone keeps the two
    // in step.
    struct Arrow {
        void Enable(bool isOn);

        Rx::ReactiveProperty<bool> Interaction;
        Rx::ReactiveProperty<Engine::Color> Color;
    };

    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    // The rows are dropped on hide and on close alike, and OnShow asks for the first page again.
    void OnClose() override { _rows.Clear(); }

    void OnCloseClicked() { Route()->RouteBack(); }
    void OnShowTopClicked() { ShowTop(); }
    void OnLeftClicked();
    // Has no upper bound of its own. The arrow is turned off on the last page, and an empty answer
    // puts the requested page back.
    void OnRightClicked() { RequestPage(_requestedPage + 1); }
    void OnShowPlayerClicked();

    void ShowTop() { RequestPage(0); }
    void RequestPage(int page);
    void OnLeaderBoardUpdated(const Entries& entries, bool isLast);
    void OnGetStatisticAroundPlayer(std::int32_t page, const Entries& entries, bool isLast);
    void OnLeaderBoardFailed(GameCore::Backend::BackendResponseType responseType, Online::BackendError errorCode);
    void RefreshPageView(const Entries& entries, bool isLast);

    GameCore::DataContexts::ILeaderBoardDataContext& _leaderBoards;
    GameCore::DataContexts::IUserDataContext& _user;
    IUiLoaderManager& _loader;
    AudioSystem::UiAudioManager& _audio;
    IUiAnalytics& _analytics;
    // Both from 0. They differ only while a request is under way.
    int _requestedPage = 0;
    // Changes only when a page with entries has arrived, so the number on the screen belongs to
    // the rows under it.
    Rx::ReactiveProperty<int> _shownPage;
    Arrow _left, _right;
    Rx::ReactiveCollection<std::shared_ptr<LeaderBoardCollectionDataContext>> _rows;
};

}
