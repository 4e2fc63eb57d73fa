/*
 * Requests pages of the ranking and shows each one that arrives. The arrows and the top button ask
 * for a page by number, while the player button lets the backend find the page; both kinds of
 * answer end in RefreshPageView, which swaps the rows and sets the arrows. The requested page
 * moves ahead of the shown one when a request starts, and either becomes the shown page or falls
 * back to it when the answer is empty or failed.
 */
#include "game/ui/menu/social/leader_boards_presenter.h"

#include <algorithm>

#include "game/core/logging/debug_log.h"

namespace GameLayer::UserInterface::Panels::LeaderBoards {

namespace {

constexpr auto RankedStatistic = GameCore::DataContexts::ContextData::PlayerStatisticType::KillDeath;
// The first three places have an icon each, and all others share this one.
constexpr int PlainRankIcon = 3;

}

// Position counts from 0. Position 0 gives place "1" and icon 0, and position 7 gives place "8"
// and the shared icon 3. The sum is made in 64 bits, so even the largest position cannot overflow,
// and the clamp keeps the icon index within 0 to 3.
LeaderBoardCollectionDataContext::LeaderBoardCollectionDataContext(const LeaderBoardData& entry,
                                                                   const std::string& localPlayerId,
                                                                   Engine::Callback<const std::string&> onSelected)
    : _id(entry.PlayerId),
      _place(std::to_string(std::int64_t{entry.Position} + 1)),
      _name(entry.PlayerName),
      _score(std::to_string(entry.StatValue)),
      _isLocalPlayer(entry.PlayerId == localPlayerId),
      _rankIconIdx(std::clamp(entry.Position, 0, PlainRankIcon)),
      _onSelected(std::move(onSelected)) {}

void LeaderBoardCollectionDataContext::Bind(BindContext& context) {
    context.Signal("Select", this, [this] { _onSelected(_id); });
    context.TextData("Place", _place);
    context.TextData("Name", _name);
    context.TextData("Score", _score);
    context.Bind("IsLocalPlayer", _isLocalPlayer, RelationType::OneWay);
    context.Bind("RankIconIdx", _rankIconIdx, RelationType::OneWay);
}

void LeaderBoardsPresenter::Arrow::Enable(bool isOn) {
    Interaction.SetValue(isOn);
    Color.SetValue(isOn ? ActiveColor : InactiveColor);
}

void LeaderBoardsPresenter::OnInit() {
    // Wraps each handler so that the click sounds first, which keeps the handlers free of audio.
    const auto button = [this](const char* signal, void (LeaderBoardsPresenter::*handler)()) {
        Context().Signal(signal, this, [this, handler] {
            _audio.SimpleClick();
            (this->*handler)();
        });
    };
    Context().Bind("LeftArrowInteraction", _left.Interaction, RelationType::OneWay);
    Context().Bind("RightArrowInteraction", _right.Interaction, RelationType::OneWay);
    Context().Bind("LeftArrowColor", _left.Color, RelationType::OneWay);
    Context().Bind("RightArrowColor", _right.Color, RelationType::OneWay);
    Context().BindItems("LeaderBoard", _rows);
    // Pages count from 0 inside and from 1 on the screen.
    Context().TextData("Position", _shownPage.Select([](int page) { return page + 1; }));
    button("CloseClick", &LeaderBoardsPresenter::OnCloseClicked);
    button("ShowTop", &LeaderBoardsPresenter::OnShowTopClicked);
    button("Left", &LeaderBoardsPresenter::OnLeftClicked);
    button("Right", &LeaderBoardsPresenter::OnRightClicked);
    button("ShowPlayer", &LeaderBoardsPresenter::OnShowPlayerClicked);
}

void LeaderBoardsPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    _analytics.WindowOpen(ViewKey());
    _left.Enable(true);
    _right.Enable(true);
    ShowTop();
    _audio.WindowAction();
}

void LeaderBoardsPresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    _rows.Clear();
}

void LeaderBoardsPresenter::OnLeftClicked() {
    // Steps from the requested page, not the shown one, so two quick clicks on page 3 ask for 2
    // and then 1. Page 0 is the lower bound.
    if (_requestedPage > 0) RequestPage(_requestedPage - 1);
}

// Leaves the requested page alone, since its number is known only when the answer comes.
void LeaderBoardsPresenter::OnShowPlayerClicked() {
    _loader.Show();
    _leaderBoards.GetStatisticAroundPlayer(RankedStatistic, PageLength,
                                           {this, &LeaderBoardsPresenter::OnGetStatisticAroundPlayer},
                                           {this, &LeaderBoardsPresenter::OnLeaderBoardFailed});
}

void LeaderBoardsPresenter::RequestPage(int page) {
    _loader.Show();
    // Set before the call, because the answer reads it to learn which page it has brought.
    _requestedPage = page;
    _leaderBoards.GetStatistic(RankedStatistic, page, PageLength, {this, &LeaderBoardsPresenter::OnLeaderBoardUpdated},
                               {this, &LeaderBoardsPresenter::OnLeaderBoardFailed});
}

void LeaderBoardsPresenter::OnLeaderBoardUpdated(const Entries& entries, bool isLast) {
    RefreshPageView(entries, isLast);
    _loader.Hide();
}

void LeaderBoardsPresenter::OnGetStatisticAroundPlayer(std::int32_t page, const Entries& entries, bool isLast) {
    // Has to come first: RefreshPageView takes the shown page from this field.
    _requestedPage = page;
    OnLeaderBoardUpdated(entries, isLast);
}

void LeaderBoardsPresenter::OnLeaderBoardFailed(GameCore::Backend::BackendResponseType responseType,
                                                Online::BackendError errorCode) {
    using namespace GameCore::Logging;
    DebugLog::ErrorFormat(LogCtg::BackEnd, "{0} || {1}", responseType, errorCode);
    // Without this the next click would skip a page. If page 2 is shown and page 3 fails, the
    // right arrow asks for 3 again, not 4.
    _requestedPage = _shownPage.Value();
    _loader.Hide();
}

void LeaderBoardsPresenter::RefreshPageView(const Entries& entries, bool isLast) {
    if (entries.empty()) {
        // An empty page keeps the old rows and page number. If page 4 is shown and 5 comes back
        // empty as the last, 4 stays, the right arrow goes off and the left one stays on.
        _requestedPage = _shownPage.Value();
    } else {
        _rows.Clear();
        _shownPage.SetValue(_requestedPage);
        for (const LeaderBoardData& entry : entries)
            _rows.Add(std::make_shared<LeaderBoardCollectionDataContext>(entry, _user.AccountInfo()->IdStg()));
    }
    _right.Enable(!isLast);
    _left.Enable(_shownPage.Value() > 0);
}

}
