/*
 * Drives one state machine per user through a small match graph and checks what is sent, logged
 * and told to subscribers. UseTrigger and TryUseTrigger move the local user's machine and pass
 * accepted triggers on to _sent, while ApplyUserTrigger moves a named user's machine and sends
 * nothing. CreateStateFor has to come first, because the manager starts without machines.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/gameplay/modes/sessions/state_manager.h"
#include "tests/support/log_capture.h"

namespace GameCore::SessionModes {
namespace {

using ::Common::GameState;
using ::Common::GameTrigger;
using Network::UserId;
using States = Implementation::Common::StateManager<GameState, GameTrigger>;

// A few states of the match: loaded, then waiting or playing, both of which count as loaded; anybody may leave.
class StateManagerTest : public testing::Test {
protected:
    // A substate inherits the permits of the state around it, so LeftGame works from
    // WaitingAnotherPlayers and InGame though it is declared on Initialized alone. NotInitialized
    // lies outside and refuses it.
    void Configure(States::Machine& machine) {
        using enum GameState;
        machine.Configure(Initialized).Permit(GameTrigger::LeftGame, OutOfGame);
        machine.Configure(GameLoaded).SubstateOf(Initialized);
        machine.Configure(WaitingAnotherPlayers)
            .SubstateOf(GameLoaded)
            .Permit(GameTrigger::AllIsLoaded, InGame)
            .OnEntry(&_log, [this, &machine] {
                // The flag is read on entry, so a test may set it after the machine was made. The
                // captured machine is the one being entered, so the trigger stays with the same
                // user.
                if (_chainOnWaiting) machine.Fire(GameTrigger::AllIsLoaded);
            });
        machine.Configure(InGame).SubstateOf(GameLoaded).PermitReentry(GameTrigger::StageComplete);
        machine.Configure(NotInitialized).Permit(GameTrigger::GameIsLoaded, WaitingAnotherPlayers);
    }

    UserId User(int id) const { return UserId(Network::UserTag::Player, id); }

    Testing::LogCapture _log;
    std::vector<uint8_t> _sent;
    bool _chainOnWaiting = false;
    // Declared last, so that it is built after, and destroyed before, the members its callbacks
    // use.
    States _states{GameState::NotInitialized,
                   {&_log, [this](States::Machine& machine) { Configure(machine); }},
                   {&_log, [this](uint8_t trigger) { _sent.push_back(trigger); }}};
};

TEST_F(StateManagerTest, ATriggerFiredInsideAnEntryActionFollowsTheTransitionAndIsSentAfterIt) {
    EXPECT_THROW(_states.LocalState(), Engine::InvalidOperationError);
    // The remote user is created first, to show that the local machine is picked by the flag and
    // not by order.
    _states.CreateStateFor(User(2), false);
    _states.CreateStateFor(User(1), true);
    States::Machine* local = nullptr;
    ASSERT_TRUE(_states.TryGetStateMachine(User(1), local));
    _chainOnWaiting = true;

    std::vector<GameState> entered;
    _states.LocalState().WhenEntry(GameState::WaitingAnotherPlayers).Subscribe(&_log, [&](const GameTransition& step) {
        entered.push_back(step.Destination);
        EXPECT_EQ(step.UserId, User(1));
    });
    _states.LocalState().WhenEntry(GameState::GameLoaded).Subscribe(&_log, [&](const GameTransition&) {
        entered.push_back(GameState::GameLoaded);
    });
    // This one call goes from NotInitialized through WaitingAnotherPlayers to InGame. The
    // AllIsLoaded fired on entry has to wait until the first transition is finished and sent. If
    // it ran nested, it would be sent ahead of GameIsLoaded.
    _states.UseTrigger(GameTrigger::GameIsLoaded);

    EXPECT_THAT(_sent, testing::ElementsAre(static_cast<uint8_t>(GameTrigger::GameIsLoaded),
                                            static_cast<uint8_t>(GameTrigger::AllIsLoaded)));
    // Entering a substate from outside enters the state around it; moving between its substates does not.
    EXPECT_THAT(entered, testing::ElementsAre(GameState::GameLoaded, GameState::WaitingAnotherPlayers));
    EXPECT_TRUE(_states.LocalState().IsInState(GameState::InGame));

    // The other user's machine is driven from the network only, and tells nobody.
    _states.ApplyUserTrigger(User(2), GameTrigger::GameIsLoaded);
    // _chainOnWaiting is still set, so this machine fires AllIsLoaded by itself as well, and even
    // that must not be sent.
    EXPECT_EQ(_sent.size(), 2u);
}

TEST_F(StateManagerTest, AllInStateCountsSubstatesAndIgnoresTheLeftButNeedsSomebody) {
    EXPECT_FALSE(_states.AllInState(GameState::GameLoaded, GameState::OutOfGame));
    for (int id = 1; id <= 3; ++id) _states.CreateStateFor(User(id), id == 1);
    EXPECT_FALSE(_states.AllInState(GameState::GameLoaded, GameState::OutOfGame));

    _states.UseTrigger(GameTrigger::GameIsLoaded);
    _states.UseTrigger(GameTrigger::AllIsLoaded);
    _states.ApplyUserTrigger(User(2), GameTrigger::GameIsLoaded);
    EXPECT_FALSE(_states.AllInState(GameState::GameLoaded, GameState::OutOfGame));
    // User 3 has to load before leaving. From NotInitialized, LeftGame would be refused with a
    // warning, and the test ends by expecting none.
    _states.ApplyUserTrigger(User(3), GameTrigger::GameIsLoaded);
    _states.ApplyUserTrigger(User(3), GameTrigger::LeftGame);
    // User 1 is in InGame and user 2 in WaitingAnotherPlayers, both substates of GameLoaded, and
    // user 3 is passed over as OutOfGame.
    EXPECT_TRUE(_states.AllInState(GameState::GameLoaded, GameState::OutOfGame));
    EXPECT_FALSE(_states.AllInState(GameState::InGame, GameState::OutOfGame));

    _states.UseTrigger(GameTrigger::LeftGame);
    _states.ApplyUserTrigger(User(2), GameTrigger::LeftGame);
    // With all three users passed over nobody is left to count, and that gives false, not a
    // vacuous true.
    EXPECT_FALSE(_states.AllInState(GameState::GameLoaded, GameState::OutOfGame));
    EXPECT_THAT(_log.Warnings, testing::IsEmpty());
}

TEST_F(StateManagerTest, RefusedTriggersChangeNothingAndOnlyTheUntriedOnesAreLogged) {
    _states.CreateStateFor(User(1), true);
    auto& local = _states.LocalState();
    EXPECT_FALSE(_states.TryUseTrigger(GameTrigger::AllIsLoaded));
    EXPECT_THAT(_log.Warnings, testing::IsEmpty());

    _states.UseTrigger(GameTrigger::AllIsLoaded);
    // The single warning belongs to UseTrigger. TryUseTrigger tells of a refusal through its
    // return value alone.
    ASSERT_EQ(_log.Warnings.size(), 1u);
    EXPECT_TRUE(_log.HasWarning("Unhandled trigger AllIsLoaded from state NotInitialized by user"));
    // User 9 has no machine, which leads to a warning and not to an exception.
    _states.ApplyUserTrigger(User(9), GameTrigger::GameIsLoaded);
    EXPECT_TRUE(_log.HasWarning("Apply trigger GameIsLoaded by user"));
    EXPECT_TRUE(local.IsInState(GameState::NotInitialized));
    EXPECT_THAT(_sent, testing::IsEmpty());

    // A re-entry leaves and enters again, on the one stream that every subscriber shares.
    EXPECT_TRUE(_states.TryUseTrigger(GameTrigger::GameIsLoaded));
    // InGame is entered before the subscriptions below, so this first entry leaves no note in
    // seen.
    _states.UseTrigger(GameTrigger::AllIsLoaded);
    std::vector<std::string> seen;
    const auto note = [&](const char* what) {
        // A bool prints as 1 or 0, so a re-entry gives "entry1" where a plain entry would give
        // "entry0".
        return [&seen, what](const GameTransition& step) { seen.push_back(what + std::to_string(step.IsReentry())); };
    };
    local.WhenExit(GameState::InGame).Subscribe(&_log, note("exit"));
    local.WhenEntry(GameState::InGame).Subscribe(&_log, note("entry"));
    local.WhenEntry(GameState::InGame).Subscribe(&_log, note("again"));
    EXPECT_TRUE(_states.TryUseTrigger(GameTrigger::StageComplete));
    EXPECT_THAT(seen, testing::ElementsAre("exit1", "entry1", "again1"));
}

}
}
