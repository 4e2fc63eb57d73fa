/*
 * Runs whole lobbies and matches with several clients against a simulated server and backend.
 * Lobby tests follow clients until the game is ready; match tests then open a map for each client,
 * report the scenes as loaded and wait for the end of the game. Many tests hang the master at a
 * chosen moment or send a NaN time, and the remaining clients must still finish and deliver their
 * records. _clients and _managers share the same order, so index 0 is account A, the master, in
 * both.
 */
#include "game/network/core/network_buffer_writer.h"
#include "tests/game/gameplay/modes/match_rig.h"

namespace GameCore::SessionModes {
namespace {

using ::Common::GameState;
using ::Common::LobbyState;
using Network::UserId;
using Testing::SessionClient;

class LobbyFlow : public MatchRig {};

TEST_F(LobbyFlow, OnePlayerGetsAFullMatchOfBotsInEveryMode) {
    int account = 0;
    for (const auto& [mode, map] : {std::pair{"deathmatch", "Foundry"},
                                    {"team_deathmatch", "Outpost"},
                                    {"capture_point", "Reactor"},
                                    {"simple", "Foundry"}}) {
        // A new account for each mode, so no client has to leave one lobby to enter the next.
        SessionClient& client = Join(std::to_string(++account), mode);
        Await([&] { return client.Scenes.Names.back() == map; }, 12);
        auto& session = client.Session();
        // The human counts as well: bots only fill the places left up to this number.
        EXPECT_EQ(session.UserCount(), session.LobbyManager().Config().MaxBotCount());
        EXPECT_TRUE(
            std::ranges::all_of(session.Users(), [&](UserId user) { return session.SlotManager().IsPlaced(user); }));
        EXPECT_FALSE(session.IsVisible());
    }
    EXPECT_THAT(_log.Errors, testing::IsEmpty());
}

TEST_F(LobbyFlow, ALateJoinerReplaysTheLobbyAndAllAgreeOnTheBots) {
    SessionClient& host = Join("1");
    Join("2");
    // Lets the lobby get past its minimum and start the countdown before the third client joins,
    // which therefore sees none of these changes as they happen.
    Engine::Loop::RunFor(3);
    SessionClient& late = Join("3");
    // This is the late client's copy of the host's state machine, not the host's own.
    LobbyStateController* hostsMachine = nullptr;
    ASSERT_TRUE(late.Session().LobbyManager().StateManager().TryGetState(host.Id(), hostsMachine));
    EXPECT_TRUE(hostsMachine->IsInState(LobbyState::MinReqReached));
    EXPECT_NEAR(late.Session().LobbyManager().Controller().FilingTimer()->Time(),
                host.Session().LobbyManager().Controller().FilingTimer()->Time(), 0.05);

    for (SessionClient& client : _clients) Await([&] { return client.IsIn(LobbyState::GameReady); });
    for (SessionClient& client : _clients) {
        for (int number = 1; number <= 7; ++number) {
            const UserId bot(Network::UserTag::Bot, number);
            // Bots are dealt to the three clients in turn: bot 3 goes to client 3, bot 4 to client
            // (4 - 1) % 3 + 1 = 1, and bot 7 to client 1 again. Each client has to reach the same
            // answer for itself.
            EXPECT_EQ(client.Session().BotManager().GetBotManager(bot).Id, (number - 1) % 3 + 1);
            EXPECT_EQ(client.Session().SlotManager().GetSlot(bot).SlotIdx,
                      host.Session().SlotManager().GetSlot(bot).SlotIdx);
        }
    }
}

TEST_F(LobbyFlow, ANewMasterSendsTheCountdownThatTheOldOneNeverDid) {
    SessionClient& host = Join("1");
    SessionClient& heir = Join("2");
    SessionClient& third = Join("3");
    // Comparisons with NaN are false, so a countdown begun from it would never run out. The two
    // remaining clients reaching GameReady shows that it was not used.
    third.Session().NetworkChannel().SendEventToOther(::Common::Network::EventCode::LobbyManager, uint8_t{1},
                                                      Network::Buffers::NetworkBufferWriter::Payload(double{NAN}),
                                                      true);
    Engine::Loop::RunFor(4);
    // A hung client says no goodbye; the others go on without it only after the server has given
    // it up.
    host.IsHung = true;

    Await([&] { return heir.IsIn(LobbyState::GameReady) && third.IsIn(LobbyState::GameReady); });
    EXPECT_FALSE(third.Session().IsVisible());
}

class MatchFlow : public MatchRig {
protected:
    // Joins A, B and C in this order, and opens no map before all three lobbies are ready, because
    // each match is built on its client's session.
    void StartThree() {
        for (const char* account : {"A", "B", "C"}) Join(account);
        for (SessionClient& client : _clients) Await([&] { return client.IsIn(LobbyState::GameReady); });
        for (SessionClient& client : _clients)
            _managers.push_back(&OpenMap(client).Resolve<Game::Interfaces::IGameManager>());
    }

    // Starts the scenes of all clients but waits only from index firstToFinish on. Pass 0 when
    // everyone finishes and 1 when the master hangs, since a hung client never reaches the end and
    // the wait would fail.
    void Play(size_t firstToFinish) {
        for (auto* manager : _managers) {
            manager->GameSceneIsLoaded();
            // The clients load one after another, so the earlier ones must wait for the later.
            Engine::Loop::RunFor(0.3f);
        }
        for (auto* manager : std::span(_managers).subspan(firstToFinish)) {
            Await([&] { return manager->StateManager().LocalState().IsInState(GameState::GameIsEnd); });
            // NextRound raises the index after the last round as well, so two played rounds leave
            // it at 2.
            EXPECT_EQ(manager->Controller().RoundIdx(), 2);
        }
    }

    std::vector<Game::Interfaces::IGameManager*> _managers;
};

TEST_F(MatchFlow, EveryRecordReachesTheBackendWithAMatchingProof) {
    StartThree();
    Play(0);

    ASSERT_EQ(_backend.Results.size(), 3u);
    for (const auto& [account, stats] : _backend.Results) EXPECT_EQ(stats.ProofHash(), _backend.Proofs.at(account));
    // Team 1 gets a point in each of the two rounds, hence the 2 in B's record and the 0 in that
    // of C, who is on the other team.
    EXPECT_EQ(_backend.Results["B"].TeamStat, (Backend::GameStatistics::TeamStat{1, 2, 1}));
    EXPECT_EQ(_backend.Results["C"].TeamStat, (Backend::GameStatistics::TeamStat{0, 0, 2}));
    EXPECT_NEAR(_managers[0]->GetGameTime(), _managers[2]->GetGameTime(), 0.05);
    EXPECT_THAT(_log.Errors, testing::IsEmpty());
}

TEST_F(MatchFlow, APlayerWhoQuitsWhileAwaitedReleasesTheRest) {
    StartThree();
    const auto isIn = [&](size_t player, GameState state) {
        return _managers[player]->StateManager().LocalState().IsInState(state);
    };
    // The first player's scene is never reported as loaded, which holds the other two in
    // WaitingAnotherPlayers.
    _managers[1]->GameSceneIsLoaded();
    _managers[2]->GameSceneIsLoaded();
    Engine::Loop::RunFor(1);
    ASSERT_TRUE(isIn(1, GameState::WaitingAnotherPlayers));

    // Ends the game for the first player alone while the others still wait for it; only then does
    // its client fall silent.
    ASSERT_TRUE(_managers[0]->EndGame());
    Engine::Loop::RunFor(1);
    _clients.front().IsHung = true;

    Await([&] { return isIn(1, GameState::GameIsEnd) && isIn(2, GameState::GameIsEnd); });
    EXPECT_TRUE(_backend.Results.contains("B"));
    EXPECT_TRUE(_backend.Results.contains("C"));
}

TEST_F(MatchFlow, ANonFiniteBeginTimeFromAPeerIsIgnored) {
    StartThree();
    // It comes after the master's begin time and before the first round starts from it.
    SessionClient& sender = _clients.back();
    _managers[2]->StateManager().LocalState().WhenEntry(GameState::GameReady).Subscribe(&_log, [&](const auto&) {
        sender.Session().NetworkChannel().SendEventToOther(::Common::Network::EventCode::GameManager, uint8_t{1},
                                                           Network::Buffers::NetworkBufferWriter::Payload(double{NAN}),
                                                           true);
    });
    // A NaN taken as the begin time would keep the round from ever running out, and Play would
    // wait in vain for GameIsEnd.
    Play(0);
    EXPECT_EQ(_backend.Results.size(), 3u);
}

// The master hangs as it enters a state, so that the others wait for it there until the server gives it up.
class MasterLeaves : public MatchFlow, public testing::WithParamInterface<GameState> {};
// Each state becomes a test of its own, named after its enumerator. GoogleTest needs these names
// to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, MasterLeaves,
                         testing::Values(GameState::GameLoaded, GameState::GameInitial, GameState::RoundFinalizedLocal,
                                         GameState::RoundFinalized, GameState::GameProofAwaiting,
                                         GameState::GameResultSend, GameState::GameResultSuccess),
                         [](const auto& state) { return Engine::EnumName(state.param); });

TEST_P(MasterLeaves, AndTheRestFinish) {
    StartThree();
    // Subscribed before Play, because the early states are entered as soon as the scenes are
    // loaded.
    _managers[0]->StateManager().LocalState().WhenEntry(GetParam()).Subscribe(&_log, [&](const GameTransition&) {
        _clients.front().IsHung = true;
    });
    Play(1);

    // Nothing is asked about A's record: whether it was sent depends on the state in which the
    // master hung.
    EXPECT_TRUE(_backend.Results.contains("B"));
    EXPECT_TRUE(_backend.Results.contains("C"));
    EXPECT_THAT(_log.Errors, testing::IsEmpty());
}

// The master dies as it sends the record of its neighbour, which never arrives; the others are already waiting at the
// end of the road, and the one whose neighbour it was must send that record in its place.
TEST_F(MatchFlow, TheRecordThatALeaverNeverSentIsSentByTheNextInTheRing) {
    StartThree();
    // Only A, whose neighbour B is, sends the record of B.
    auto& master = _managers[0]->StateManager().LocalState();
    // The loss is set up just before records are sent, and the hang follows on entering the
    // sending state, so the master can't try again after its record is lost.
    master.WhenEntry(GameState::GameProofAwaiting).Subscribe(&_log, [&](const auto&) { _backend.LosesResultOf = "B"; });
    master.WhenEntry(GameState::GameResultSend).Subscribe(&_log, [&](const auto&) { _clients.front().IsHung = true; });
    Play(1);

    // The master's copy was lost, so this record can only come from a client that took over for
    // it.
    EXPECT_TRUE(_backend.Results.contains("B"));
    EXPECT_TRUE(_backend.Results.contains("C"));
    EXPECT_EQ(_backend.LosesResultOf, "");
    EXPECT_THAT(_log.Errors, testing::IsEmpty());
}

}
}
