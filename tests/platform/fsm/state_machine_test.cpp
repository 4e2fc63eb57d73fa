/*
 * Checks the order in which the state machine calls its exit, transition and entry callbacks, by
 * having them write letters into one shared trace. Each test builds a machine, gives it the same
 * tree of five states, fires triggers and compares the trace or the final state with a literal.
 * The trace belongs to the fixture, so loops that build several machines clear it before they
 * fire.
 */
#include "platform/fsm/state_machine.h"

#include <gtest/gtest.h>

#include "platform/base/errors.h"

namespace Fsm {

// Out holds A and B, and B holds C. Far stands alone.
struct Machines : testing::Test, Engine::Tracked {
    // The values are letters so that a callback can append the state itself to the trace.
    enum State : char { Out = 'O', A = 'A', B = 'B', C = 'C', Far = 'F' };
    enum Trigger { ToOut, ToA, ToC, ToFar, Again, Unknown };
    using Machine = StateMachine<State, Trigger>;

    // The trace reads "-X" for an exit, "|" for the transition callback and "+X" for an entry.
    void Declare(Machine& machine) {
        machine.Configure(Out).Permit(ToFar, Far).Permit(ToA, A).Permit(ToC, C);
        machine.Configure(A).SubstateOf(Out).Permit(ToOut, Out);
        machine.Configure(B).SubstateOf(Out).PermitReentry(Again);
        machine.Configure(C).SubstateOf(B);
        machine.Configure(Far).Permit(ToC, C);
        machine.OnTransitioned(this, [this] { Trace += '|'; });
        // Configures each state a second time, which adds the callbacks to the rules above and
        // replaces none of them.
        for (const State state : {Out, A, B, C, Far}) {
            machine.Configure(state)
                .OnEntry(this,
                         [this, state] {
                             Trace += {'+', state};
                         })
                .OnExit(this, [this, state] {
                    Trace += {'-', state};
                });
        }
    }

    std::string Trace;
};

TEST_F(Machines, OnlyStatesBelowTheCommonAncestorAreLeftAndEntered) {
    // From C to A the common ancestor is Out, so C and B are left and A entered, but Out is not
    // touched. A has no rule of its own for ToA and takes Out's; as the target is the state it is
    // already in, nothing is left or entered.
    const std::tuple<State, Trigger, const char*> cases[] = {
        {Far, ToC, "-F|+O+B+C"}, {C, ToFar, "-C-B-O|+F"}, {C, ToA, "-C-B|+A"}, {A, ToOut, "-A|"},
        {Out, ToC, "|+B+C"},     {B, Again, "-B|+B"},     {A, ToA, "|"},
    };
    for (const auto& [start, trigger, expected] : cases) {
        Machine machine(start);
        Declare(machine);
        Trace.clear();
        machine.Fire(trigger);
        EXPECT_EQ(Trace, expected);
    }
}

TEST_F(Machines, TriggerFiredDuringATransitionWaitsOrNests) {
    // Queued, the inner trigger waits until C has been entered. Immediate, it runs inside Out's
    // entry: C and B are left before their entries have run, and those entries still follow after
    // A's.
    for (const auto& [mode, expected] :
         {std::pair{FiringMode::Queued, "-F|+O+B+C-C-B|+A"}, std::pair{FiringMode::Immediate, "-F|+O-C-B|+A+B+C"}}) {
        Machine machine(Far, mode);
        Declare(machine);
        // Registered after Declare, so "+O" is written before the inner trigger fires.
        machine.Configure(Out).OnEntryFrom(ToC, this, [&] { machine.Fire(ToA); });
        Trace.clear();
        machine.Fire(ToC);
        EXPECT_EQ(Trace, expected);
        EXPECT_EQ(machine.State(), A);
        EXPECT_TRUE(machine.IsInState(Out));
    }
}

TEST_F(Machines, FailuresLeaveTheMachineUsable) {
    Machine machine(A);
    Declare(machine);
    EXPECT_THROW(machine.Fire(Unknown), Engine::InvalidOperationError);
    // With this handler set, an unknown trigger calls it instead of throwing.
    machine.OnUnhandledTrigger(this, [this](State state, Trigger) { Trace += state; });
    machine.Fire(Unknown);
    EXPECT_EQ(Trace, "A");

    // The throw comes during the entry, when the state has already changed, so the machine stays
    // in Far and must still take the next trigger.
    machine.Configure(Far).OnEntry(this, [] { throw Engine::ArgumentError(); });
    EXPECT_THROW(machine.Fire(ToFar), Engine::ArgumentError);
    EXPECT_EQ(machine.State(), Far);
    machine.Fire(ToC);
    EXPECT_EQ(machine.State(), C);
}

}  // namespace Fsm
