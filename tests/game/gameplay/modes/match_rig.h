// A match's own services on top of a client's session, with a mode that has short rounds and neither screens nor world.
#pragma once

#include "game/backend/services/ads/ads_manager.h"
#include "game/gameplay/modes/preloading/i_resources_preload_manager.h"
#include "game/gameplay/modes/rules/round_rules.h"
#include "game/gameplay/modes/sessions/game_manager.h"
#include "game/gameplay/modes/sessions/game_result_holder.h"
#include "tests/support/game/session_rig.h"

namespace GameCore::SessionModes {

// Two rounds of two seconds; team 1 takes both.
class TwoShortRounds final : public Engine::Tracked, public Game::Interfaces::IGameController {
public:
    using TimerPtr = Network::NetworkTime::TimerPtr;

    // Both references are kept, so the config and the time manager must outlive the controller.
    TwoShortRounds(const Game::Interfaces::IGameConfig& config, Network::NetworkTime::INetworkTimeManager& time)
        : _config(config), _time(time) {}

    const Game::Interfaces::IGameConfig& Config() const override { return _config; }
    // Looks the timer up on every call and doesn't store it, so callers get the new one after
    // Restart.
    TimerPtr GameTimer() const override { return _time.GetTimer(::Common::GameTimer::Game); }
    TimerPtr RoundTimer() const override { return _time.GetTimer(::Common::GameTimer::Round); }
    // Counts finished rounds: 0 during the first, 1 during the second and 2 once the game is over.
    int RoundIdx() const override { return _rounds; }
    void InitUi(UserInterfaceFramework::Managers::IUiManager&) override {}
    void DisposeUi() override {}
    // Has to run before a round can end, because the round's completion goes through this pointer.
    void Initialize(GameStates& states) override { _states = &states; }
    void InitGame(double beginTime) override { Restart(::Common::GameConst::GameTimerTag, beginTime); }
    // The end of the game takes the same one second as the end of a round.
    void FinalizeGame(Engine::Callback<> onComplete) override { FinalizeRound(onComplete); }

    void InitRound(double beginTime, Game::GameModeRules::IRulesManager& rules,
                   std::shared_ptr<Game::GameModeRules::IConditionRule>& root) override {
        // Comes before the rule is set up; otherwise RoundTimer() would hand the rule the previous
        // round's timer, or none in the first round.
        Restart(::Common::GameConst::RoundTimerTag, beginTime);
        const auto timeRule = rules.CreateRule<GameLayer::GameModes::GameRules::RoundTimeRule>();
        timeRule->Setup(RoundTimer(), 2);
        // The rule is handed back through the parameter. With the time rule as its only child, it
        // is met as soon as the time is up.
        root = rules.CreateConditionRule<Game::GameModeRules::AnyConditionRule>();
        const Engine::Callback<> complete(this, [this] { _states->UseTrigger(::Common::GameTrigger::StageComplete); });
        root->AddRule(timeRule).AddListener(std::make_shared<Game::GameModeRules::ActionRuleListener>(complete));
    }

    // Expects one call per round, as each adds a point for team 1 and moves the index on. The
    // first call makes it 1 and returns true, the second makes it 2 and returns false, which ends
    // the game.
    bool NextRound(Game::Interfaces::IGameResultHolder& results) override {
        results.AddTeamPoint(1, 1);
        return ++_rounds < 2;
    }

    void FinalizeRound(Engine::Callback<> onComplete) override {
        // Scheduled on the game timer, which lives through all rounds, while the round timer is
        // replaced by the next InitRound. At game time 5 the callback is due at 6.
        GameTimer()->Schedule(Utilities::TaskSchedulers::UpdateType::LateUpdate, GameTimer()->Time() + 1, onComplete);
    }

private:
    // The tag is used again for every round, so the old timer has to go before the new one is
    // made. A pointer taken earlier still refers to the old timer. Starting from a shared
    // beginTime lets the clients' timers agree, however late each gets here.
    void Restart(uint32_t tag, double beginTime) {
        _time.RemoveTimer(tag);
        _time.CreateNetworkTimer(tag, beginTime);
    }

    const Game::Interfaces::IGameConfig& _config;
    Network::NetworkTime::INetworkTimeManager& _time;
    GameStates* _states = nullptr;
    int _rounds = 0;
};

// Stands in for three services that a match asks for. Only Create does real work: preloading does
// nothing and every question about ads is answered with false, so a match never waits for either.
struct MatchSurroundings : Game::Interfaces::IGameControllerFactoryChain,
                           Implementation::ItemLoader::IResourcesPreloadManager,
                           Ads::IAdsManager {
    int Ordering() const override { return 0; }
    std::shared_ptr<Game::Interfaces::IGameController> Create(Di::Container& container,
                                                              const Game::Interfaces::IGameConfig& config) override {
        // Only the config is passed by hand; the time manager comes from the match's container.
        return container.Instantiate<TwoShortRounds>(config);
    }

    void LoadPlayerItems(const std::vector<Network::UserId>&) override {}
    void Unload() override {}
    void LoadConfigResources() override {}
    std::string ProviderName() const override { return {}; }
    bool IsLoading(Ads::AdConfigType) const override { return false; }
    bool CheckRewardedCanShow(Ads::AdConfigType) const override { return false; }
    bool ShowRewardedVideo(Ads::AdConfigType) override { return false; }
    bool RequestAdPreload(Ads::AdConfigType) override { return false; }
};

class MatchRig : public Testing::SessionRig {
protected:
    void TearDown() override {
        // Matches go first, because their containers are children of the session containers that
        // the base class takes down.
        for (const auto& match : _matches) match->Dispose();
        SessionRig::TearDown();
    }

    // What the map's scene would hold.
    Di::Container& OpenMap(Testing::SessionClient& client) {
        namespace Statistics = CommonGameStatistics::GameStatistics;
        // The vector shares ownership of the container, so the returned reference stays valid when
        // later matches make the vector grow, and until the fixture lets go of them.
        Di::Container& c = *_matches.emplace_back(client.Session().SessionContainer().CreateChild());
        // One object serves all three interfaces.
        c.Bind<MatchSurroundings>()
            .As<Game::Interfaces::IGameControllerFactoryChain, Implementation::ItemLoader::IResourcesPreloadManager,
                Ads::IAdsManager>();
        c.Bind<Game::GameControllerFactory>();
        c.Bind<Statistics::Implementation::TeamStatistics>().As<Statistics::ITeamsStatisticsManager>();
        c.Bind<Statistics::Implementation::UserStatistics>().As<Statistics::IUserStatisticsManager>();
        c.Bind<Game::GameModeRules::RulesManager>().As<Game::GameModeRules::IRulesManager>();
        c.Bind<Implementation::Game::GameResultHolder>().As<Game::Interfaces::IGameResultHolder>();
        // The lifecycle interfaces are bound as well, so that the container itself initializes,
        // ticks and disposes the manager.
        c.Bind<Implementation::Game::GameManager>()
            .As<Game::Interfaces::IGameManager, Di::IInitializable, Di::ILateTickable, Di::IDisposable>();
        // Must follow the bindings, since starting initializes the manager, which needs the
        // services bound above.
        c.Start();
        return c;
    }

    std::vector<std::shared_ptr<Di::Container>> _matches;
};

}
