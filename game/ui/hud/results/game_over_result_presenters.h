// The screen that closes a match: it decides and shows the local player's result and distinction, leaves the match's
// record for the menu, and leaves the room once its view has played both animations.
#pragma once

#include "game/ui/hud/results/match_standings.h"
#include "game/ui/hud/rounds/match_screen.h"
#include "game/ui/routes/tweens/tween_data.h"

namespace GameCore::DataContexts::SessionEquipment {
// Declared only, since this header holds the service by reference; the source file includes the
// full definition.
class ISessionEquipmentProvider;
}
namespace GameCore::DataContexts::Items {
// Naming the underlying type lets the enum be passed by value without its definition; it has to
// match the one given there.
enum class ItemCategoryType : uint8_t;
}
namespace GameCore::Network::Interfaces {
class INetworkLobby;
}
namespace GameCore::Network::Sessions::Interfaces {
class IGameSessionDataContext;
}
namespace GameCore::SessionModes::Game {
class GameOverInfo;
}

namespace GameLayer::UserInterface::Panels::GameHud::GameOver {

using ::Common::GameResultState;
using GameCore::CommonGameStatistics::GameStatistics::IGameStatistics;

// Runs the whole screen for every kind of match. OnInit and OnShow are final, so a mode changes
// the outcome only through the three virtual methods below: whether the record has one team, and
// how the personal and the team result are judged.
class GameOverResultPresenterBase : public PresenterBase {
public:
    using IGameSessionDataContext = GameCore::Network::Sessions::Interfaces::IGameSessionDataContext;
    using INetworkLobby = GameCore::Network::Interfaces::INetworkLobby;
    using ISessionEquipmentProvider = GameCore::DataContexts::SessionEquipment::ISessionEquipmentProvider;

    // The services are kept as references and not owned, so they must outlive the presenter.
    GameOverResultPresenterBase(ISessionController& sessionController,
                                ISessionEquipmentProvider& sessionEquipmentProvider,
                                IGameSessionDataContext& gameSessionCtx, INetworkLobby& networkLobby,
                                IGameManager& gameManager, IGameStatistics& gameStatistics,
                                UiAudioManager& audioManager, ILanguageManager& languageManager);

    // Final, so that all modes share one view and its binding keys.
    std::string ViewKey() const final { return "game_over_result_view"; }

protected:
    // Whether the record lists everybody as one team.
    virtual bool IsUnitedTeam() const = 0;
    // Judges the player's own kills, assists, team score and place. Called only when
    // GetTeamResultState gives None.
    virtual GameResultState GetPersonalResultState(UserId localId, int localPlace) const;
    // None lets the personal result stand.
    virtual GameResultState GetTeamResultState(UserId /*localId*/) const { return GameResultState::None; }

    // How many teams share the highest value, if the user's is one of them; else 0.
    int LeadersIncluding(UserId user, GameStatisticKey key) const;

private:
    using UserStatisticsData = GameCore::Network::Sessions::UserStatisticsData;
    using TeamStatisticsData = GameCore::Network::Sessions::TeamStatisticsData;

    static constexpr const char* ItemNameCategoryPathPart = "ITEM_NAMES/";
    static constexpr const char* ItemUnknownName = "Unknown";

    void OnInit() final;
    void OnShow(Engine::Callback<> onShowed) final;
    // Drops the wait for the end of the game, so a closed presenter is not called back to leave
    // the room.
    void OnClose() final { _gameEndDispose.Dispose(); }

    void ApplyGameResult();
    void FillResult(int localPlace);
    const GameCore::SessionModes::Game::GameOverInfo& GetGameOverInfo(GameResultState resultState) const;
    void OnShowResultAnimComplete();
    void GameEndProcess();
    void OnLeaveGame();

    UserStatisticsField CreateStatisticsField(UserId userId) const;
    // Fills _playersStatistics. The order of adding matters, because the rankings break ties by
    // it.
    void FillUsersStatistics(UserId localId);
    template <class TItem>
    std::string GetItemValue(UserId userId, GameCore::DataContexts::Items::ItemCategoryType categoryType) const;
    // Its result carries the place and the MVP and assist flags from which ApplyGameResult picks
    // the distinction.
    UserStatisticsData CreateUserData(UserId userId) const;
    TeamStatisticsData CreateUserTeam(int teamIdx) const;
    // Takes the local user's data by value so that the caller can move it in once it is done with
    // it.
    GameCore::Network::Sessions::GameStatisticsData CreateGameStatisticsData(UserStatisticsData localUser,
                                                                             GameStatisticKey sortedKey) const;

    ISessionController& _sessionController;
    ISessionEquipmentProvider& _sessionEquipmentProvider;
    IGameSessionDataContext& _gameSessionCtx;
    INetworkLobby& _networkLobby;
    IGameManager& _gameManager;
    IGameStatistics& _gameStatistics;
    UiAudioManager& _audioManager;
    ILanguageManager& _languageManager;

    // Starts the title animation; the view answers through OnShowResultAnimComplete.
    Rx::ReactiveCommand<bool> _showResultTrigger;
    // Carries the key frames themselves, so the timing of the distinction is set in code and not
    // in the view.
    Rx::ReactiveCommand<Framework::TweenAnimation::Data::VectorChangeInfo> _scaleResultSubAnim;
    Rx::ReactiveCommand<Framework::TweenAnimation::Data::AlphaChangeInfo> _alphaResultSubAnim;
    Rx::ReactiveProperty<std::string> _resultTitleProp, _resultSubTitleProp, _resultPlaceProp, _resultModeProp;
    Rx::ReactiveProperty<bool> _resultSubTitleActivationProp;
    // The first two come from the result's entry, the third from the first colour of the
    // distinction's entry.
    Rx::ReactiveProperty<Engine::Color> _firstColorProp, _secondColorProp, _subColorProp;
    // Holds a subscription only if the match had not yet ended when the animations finished.
    Engine::Subscription _gameEndDispose;

    GameResultState _resultState = GameResultState::None;
    // None means no distinction, which skips both the subtitle and its animations.
    GameResultState _resultSubState = GameResultState::None;
    UsersStatistics _playersStatistics;
};

// Keeps the base's None as team result, so the personal result always decides.
class SimpleGameOverResultPresenter final : public GameOverResultPresenterBase {
public:
    using GameOverResultPresenterBase::GameOverResultPresenterBase;

private:
    bool IsUnitedTeam() const override { return true; }
};

// Win, lose or draw, by the teams' kills.
class TeamGameOverResultPresenter final : public GameOverResultPresenterBase {
public:
    using GameOverResultPresenterBase::GameOverResultPresenterBase;

private:
    bool IsUnitedTeam() const override { return false; }
    // Gives Win to a sole leader, Draw to a shared lead and Lose to the rest.
    GameResultState GetTeamResultState(UserId localId) const override;
};

}
