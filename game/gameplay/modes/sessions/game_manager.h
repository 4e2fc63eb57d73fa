// Leads the local player through a match: waits for everybody to load, starts the game and its rounds on the master's
// times, finishes each round with the others, and reports the result.
#pragma once

#include "game/backend/backend_results.h"
#include "game/gameplay/modes/sessions/i_game_manager.h"
#include "game/gameplay/modes/sessions/state_manager.h"
#include "game/network/session/session_controller.h"

namespace GameCore::Ads {
class IAdsManager;
}
namespace GameCore::Backend::GameStatistics::Interfaces {
class IBackendPlayerStatisticsProvider;
}
namespace GameCore::SessionModes::Game {
class GameControllerFactory;
}
namespace GameCore::SessionModes::Implementation::ItemLoader {
class IResourcesPreloadManager;
}

namespace GameCore::SessionModes::Implementation::Game {

// The class moves by firing triggers on `_states`, and the methods below are mostly reactions to a
// state being entered. A reaction either fires the next trigger itself, hands it to a backend call
// as the reply callback, or leaves it to a barrier.
class GameManager final : public Engine::Tracked,
                          public SessionModes::Game::Interfaces::IGameManager,
                          public Di::IInitializable,
                          public Di::ILateTickable,
                          public Di::IDisposable {
public:
    // Tells the kinds of message apart on receipt, so all clients in a room must agree on these
    // numbers.
    enum class OpCode : uint8_t { Trigger = 0, GameBeginTimer = 1, RoundBeginTimer = 2 };

    GameManager(SessionModes::Game::GameControllerFactory& controllerFactory,
                Network::Sessions::Interfaces::ISessionController& sessionController,
                Network::Interfaces::ICommonEventChannel& networkChannel,
                SessionModes::Game::GameModeRules::IRulesManager& roundRulesManager,
                SessionModes::Game::Interfaces::IGameResultHolder& gameResultHolder,
                Backend::GameStatistics::Interfaces::IBackendPlayerStatisticsProvider& backendProvider,
                ItemLoader::IResourcesPreloadManager& resourcesPreloadManager, Ads::IAdsManager& adsManager);

    SessionModes::Game::Interfaces::IGameController& Controller() const override;
    GameStates& StateManager() override { return _states; }
    // Goes through `Controller()`, so whatever that call needs, this one needs too.
    const SessionModes::Game::Interfaces::IGameConfig& Config() const override { return Controller().Config(); }
    const SessionModes::Game::Interfaces::IGameResult& GameResult() const override;
    std::string GetCurrentMapName() const override { throw Engine::NotImplementedError(); }

    void Initialize() override;
    void GameSceneIsLoaded() override;
    // Sixteen bits hold ticks 0 to 65535; at 50 steps a second, for example, that lasts just under
    // 22 minutes.
    uint16_t GetGameTick(float offset = 0) const override;
    float GetGameTime() const override;
    bool EndGame() override { return _states.TryUseTrigger(::Common::GameTrigger::LeftGame); }

    void LateTick() override;
    void Dispose() override;

private:
    using States = Common::StateManager<::Common::GameState, ::Common::GameTrigger>;

    void Configure(States::Machine& machine);
    void ConfigureRounds(States::Machine& machine);
    // Nests the states of the result road in `GameFinalized`, itself inside `AllLoaded`.
    // `GameIsEnd` hangs under `Initialized` instead, so reaching it leaves `GameFinalized`.
    void ConfigureResult(States::Machine& machine);
    void SubscribeLocalReactions();
    void OnEntry(GameStateController& machine, ::Common::GameState state, void (GameManager::*reaction)());
    bool IsLocalIn(::Common::GameState state) const { return _states.LocalState().IsInState(state); }
    // Wraps a trigger for later use. The result road passes it to the backend calls, so the state
    // moves on when the answer comes and not when the request goes out.
    Engine::Callback<> Firing(::Common::GameTrigger trigger);

    // The barriers. Each is tested whenever anybody reaches it, and when somebody leaves.
    bool PassBarrier(::Common::GameState everybodyIn, ::Common::GameTrigger onward);
    void OnGameLoadedAny();
    void OnRoundFinalizedAny();
    // Holds the full records back until the hashes are in: a player reaches this state only after
    // the backend has answered its own hash.
    void OnGameProofAwaiting();
    // Sends to a changed neighbour first and tests the barrier second. Passing the barrier moves
    // the player to `GameIsEnd`, where that last send would no longer take place.
    void OnGameResultSuccessAny();

    void OnGameLoadedLocally();
    void OnAllLoaded();
    void OnBeginGameTimer();
    void OnRoundInitialize(const GameTransition& transition);
    void BeginRound();
    void OnRoundFinalizing();
    void OnRoundFinalized();
    void OnGameFinalize();

    // The result road: prove one's own record by its hash, then send the neighbour's in full.
    void OnGameResult();
    // Relies on `OnGameResult` having just recalculated the records, since the hash is taken from
    // the stored one. Any result code in the answer moves the player on.
    void OnGameResultPushing();
    void OnGameResultSend();
    // Notes the neighbour in `_actualNeighbor`, then looks up its record and throws when there is
    // none.
    void SendNeighborResult(Backend::DataCallback onSent);
    void SendNewNeighborResultAtTheEnd();
    // Goes back to `GameResultSend` while the neighbour differs from the one last served. In a
    // ring 1, 2, 3, player 1 has sent the record of 2; if 2 leaves, the neighbour becomes 3, and
    // 3's record is sent as well.
    void OnGameResultSuccess();
    // Asked afresh each time, because the answer changes when a player leaves. Users who are not
    // real online players are passed over.
    Network::UserId FindNeighbor() const;
    // Used for the hash and for the full record alike, so both reach the backend under the same
    // account text.
    std::string AccountText(Network::UserId user) const;

    // Keeps the very time that was announced instead of reading the clock again, so the sender
    // starts on the same time as the receivers.
    void SendGameTimerStart() { _gameBeginTime = AnnounceBeginTime(OpCode::GameBeginTimer); }
    void SendRoundTimerStart() { _roundBeginTime = AnnounceBeginTime(OpCode::RoundBeginTimer); }
    double AnnounceBeginTime(OpCode timer);
    void OnLocalTriggerUse(uint8_t trigger);
    void OnGameReceived(std::optional<OpCode> opCode, MessagePack::Reader& reader, Network::UserId sender);
    void OnRemoteTrigger(Network::UserId sender, ::Common::GameTrigger trigger);
    void RecheckBarriers();
    void OnRemoteGameBegin(double beginTime);
    void OnRemoteRoundBegin(double beginTime);

    void OnSessionEnd(Network::UserId user);
    void OnMasterPlayerSwitched(Network::UserId oldMaster, Network::UserId newMaster);
    // The returned flag can be dropped: false only means that the player was out already.
    void OnBeforeSessionClosed(Network::Sessions::Interfaces::ISessionController&) { EndGame(); }

    SessionModes::Game::GameControllerFactory& _controllerFactory;
    Network::Sessions::Interfaces::ISessionController& _sessionController;
    Network::Interfaces::ICommonEventChannel& _networkChannel;
    SessionModes::Game::GameModeRules::IRulesManager& _roundRulesManager;
    SessionModes::Game::Interfaces::IGameResultHolder& _gameResultHolder;
    Backend::GameStatistics::Interfaces::IBackendPlayerStatisticsProvider& _backendProvider;
    ItemLoader::IResourcesPreloadManager& _resourcesPreloadManager;
    Ads::IAdsManager& _adsManager;

    // Knows the other players' states as well as the local one, which the barriers depend on.
    States _states;
    std::shared_ptr<SessionModes::Game::Interfaces::IGameController> _controller;
    // On the network clock. One that arrives before its state is reached waits here.
    std::optional<double> _gameBeginTime;
    std::optional<double> _roundBeginTime;
    // Whose record was sent last.
    Network::UserId _actualNeighbor;
};

}
