// What every mode's game controller shares: the screens follow the local game state, and the match ends when a team has
// enough round points.
#pragma once

#include "game/gameplay/modes/controllers/i_game_controller.h"
#include "game/ui/routes/navigation/route.h"
#include "platform/rx/composite_disposable.h"

namespace GameCore::UserInterfaceFramework::WaitLoader {
class IBlurBackLongController;
class IUiDoorManager;
}

namespace GameCore::SessionModes::Game {

// The presenters of the three screens that a match shows in turn.
struct MatchScreens {
    using PresenterType = UserInterfaceFramework::Presenter::PresenterType;

    // The order of the arguments matters: waiting, HUD, result. All three are plain types to the
    // compiler, so a swap would still build and show the wrong screen.
    template <class TWaitPresenter, class TGameHudPresenter, class TGameOverResultPresenter>
    static MatchScreens Of() {
        return {PresenterType::Of<TWaitPresenter>(), PresenterType::Of<TGameHudPresenter>(),
                PresenterType::Of<TGameOverResultPresenter>()};
    }

    PresenterType Waiting;
    PresenterType Hud;
    PresenterType Result;
};

// Fixes the course of a match and leaves the details to the mode. A derived controller supplies
// the timers, InitGame, InitRound and the protected hooks, while this class decides when the hooks
// run.
class GameControllerBase : public Engine::Tracked, public Interfaces::IGameController, public Di::IDisposable {
public:
    static constexpr const char* GameSceneKey = "GameScene";
    static constexpr const char* GameHudRouteKey = "GameHud";
    static constexpr const char* WaitingSceneKey = "WaitingScene";
    static constexpr const char* WaitingRouteKey = "WaitingPlayers";
    static constexpr const char* GameResultSceneKey = "GameResultScene";
    static constexpr const char* GameResultRouteKey = "GameResult";
    // InitUi adds no node under this key. ShowRoundResult reaches it from the HUD's route.
    static constexpr const char* RoundResultRouteKey = "round_result";
    // Seconds.
    static constexpr int ForceFinalizeTimeout = 3;
    static constexpr int RoundFinalizeTimeout = 1;

    const Interfaces::IGameConfig& Config() const final { return _config; }
    int RoundIdx() const final { return _roundIdx; }

    void InitUi(UserInterfaceFramework::Managers::IUiManager& uiManager) final;
    void DisposeUi() final;
    // Keeps a pointer to the states, which therefore have to outlive the controller's use of them.
    void Initialize(GameStates& stateManager) final;
    // Call it once per finished round, since each call scores and advances the index. It needs a
    // round timer, which it disposes.
    bool NextRound(Interfaces::IGameResultHolder& resultHolder) final;
    // An override should call this one too, or the handlers added by Watch stay subscribed.
    void Dispose() override { _disposable.Dispose(); }
    // The delay runs on the game timer, so that timer must exist. The same holds for
    // FinalizeRound.
    void FinalizeGame(Engine::Callback<> onComplete) final { CallAfter(ForceFinalizeTimeout, std::move(onComplete)); }
    // Left open to overriding, unlike FinalizeGame, so a mode can choose its own pause after a
    // round.
    void FinalizeRound(Engine::Callback<> onComplete) override {
        CallAfter(RoundFinalizeTimeout, std::move(onComplete));
    }

protected:
    using INode = UserInterfaceFramework::RouteManagement::Scenes::Nodes::INode;
    using IRoute = UserInterfaceFramework::RouteManagement::Routes::IRoute;

    GameControllerBase(const Interfaces::IGameConfig& config,
                       UserInterfaceFramework::WaitLoader::IUiDoorManager& uiDoorManager,
                       UserInterfaceFramework::WaitLoader::IBlurBackLongController& blurController)
        : _config(config), _uiDoorManager(uiDoorManager), _blurController(blurController) {}

    // Valid only after Initialize, as the pointer is null until then.
    GameStates& State() const { return *_state; }
    GameStateController& LocalState() const { return _state->LocalState(); }

    // Calls the method, which takes the transition or nothing, until the controller is disposed.
    template <class TController, class Method>
    void Watch(const Rx::Observable<GameTransition>& transitions, TController* self, Method method) {
        // The method's signature is tested at compile time, so a handler that ignores the
        // transition needs no unused parameter.
        _disposable.Add(transitions.Subscribe(this, [self, method](const GameTransition& transition) {
            if constexpr (std::is_invocable_v<Method, TController*>) {
                (self->*method)();
            } else {
                (self->*method)(transition);
            }
        }));
    }

    // Called once by each InitUi, before any scene exists.
    virtual MatchScreens Screens() const = 0;
    // Has to add the round's points to the holder, because NextRound reads the best score right
    // afterwards.
    virtual void OnRoundResult(Interfaces::IGameResultHolder& resultHolder) = 0;
    // Runs at the end of Initialize, when State and LocalState can be used and the shared handlers
    // are in place.
    virtual void OnInitialized() = 0;
    // The first declares the head-up display's children, and the second opens them.
    virtual void ConstructGameHud(INode& route) = 0;
    virtual void ShowGameHud(IRoute& gameHudRoute) = 0;

private:
    using RoutePtr = UserInterfaceFramework::RouteManagement::Routes::RoutePtr;
    using UiScenePtr = UserInterfaceFramework::RouteManagement::Scenes::UiScenePtr;

    void CallAfter(int seconds, Engine::Callback<> action);
    void ShowWaiting();
    void CloseWaiting();
    void OpenHud(const GameTransition& transition);
    void ShowRoundResult();
    void CloseRoundResult();
    void OnGameResult();
    void ShowGameResult();

    // Not owned: the configuration must live as long as the controller.
    const Interfaces::IGameConfig& _config;
    UserInterfaceFramework::WaitLoader::IUiDoorManager& _uiDoorManager;
    UserInterfaceFramework::WaitLoader::IBlurBackLongController& _blurController;
    GameStates* _state = nullptr;
    // During play this is the current round's index from 0. After NextRound it equals the number
    // of finished rounds.
    int _roundIdx = 0;

    UiScenePtr _waitingScene;
    UiScenePtr _gameScene;
    UiScenePtr _gameResultScene;
    RoutePtr _waitingRoute;
    RoutePtr _gameHudRoute;
    // Null until the first round result opens. Later it keeps the last route even when closed, so
    // users check IsShow as well.
    RoutePtr _roundEndRoute;
    Rx::CompositeDisposable _disposable;
    // Hides the blur once the round's result has closed.
    Engine::Subscription _disposableRound;
};

}
