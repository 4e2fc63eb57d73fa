/*
 * Builds behaviour trees through a builder and ticks them, mostly with leaves that append a letter
 * to a string, so the string shows which leaves ran, in which order and where a composite stopped.
 * The later tests look at what a tick leaves behind: children that are resumed, the memory noted
 * as read, the plan that is laid out again when children change, and node states that can still be
 * read without the tree. Assigning a new builder to the fixture's own lets the old tree go, which
 * several tests rely on.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "game/gameplay/bots/tree/leaves.h"
#include "game/gameplay/bots/tree/switch_condition.h"
#include "platform/base/errors.h"

namespace Utility::TarnwickBehaviorTree::Runtime {
namespace {

using namespace BehaviorTree::Builder::TreeStandardExtensions;
using namespace Utility::SwitchCondition::TreeSwitchConditionExtensions;
using enum Tasks::TaskStatus;
using Tasks::TaskStatus;

class Tree : public testing::Test {
protected:
    void Leaf(char name, TaskStatus status) {
        // The name and status are copied because the leaf runs at a later tick, when this call has
        // long returned. The string is reached through the fixture, so all leaves share it.
        Do(b, [=, this] {
            ran += name;
            return status;
        });
    }
    // Build gives the same tree each time, so a test can tick, reset or inspect it through
    // repeated calls and the running state carries on between them.
    TaskStatus Tick() { return b.Build()->Tick(); }

    BehaviorTree::Builder::BehaviorTreeBuilder b = BehaviorTree::Builder::BehaviorTreeBuilder::Create("test");
    std::string ran;
};

TEST_F(Tree, CompositesStopWhereTheirRuleSays) {
    struct Case {
        // The pointer's type picks the overload that takes a name where a composite can also be
        // called without one.
        void (*composite)(IBehaviorBuilder&, std::string, Scope);
        std::vector<TaskStatus> children;
        TaskStatus result;
        std::string ran;
    };
    // An empty Sequence succeeds and an empty Selector fails. Parallel ticks both children
    // whatever the first returns, and a failure outweighs a running child. InverterSequence runs
    // through failure, success, failure and succeeds, yet two successes at the start end it at the
    // second child. ReturnSuccess lets a running status through, and RepeatUntilFailure is still
    // running after a success.
    for (const Case& c : std::vector<Case>{{Sequence, {}, Success, ""},
                                           {Sequence, {Success, Failure, Success}, Failure, "ab"},
                                           {Selector, {}, Failure, ""},
                                           {Selector, {Failure, Success, Success}, Success, "ab"},
                                           {InverterSequence, {Failure}, Success, "a"},
                                           {InverterSequence, {Failure, Success, Failure}, Success, "abc"},
                                           {InverterSequence, {Success, Success, Failure}, Failure, "ab"},
                                           {Parallel, {Process, Success}, Process, "ab"},
                                           {Parallel, {Failure, Process}, Failure, "ab"},
                                           {Inverter, {Success}, Failure, "a"},
                                           {ReturnSuccess, {Process}, Process, "a"},
                                           {RepeatUntilFailure, {Success}, Process, "a"}}) {
        // Each case needs a new tree, since the root keeps only its first child and a second
        // composite would never run.
        b = b.Create("test");
        ran.clear();
        c.composite(b, "node", [&] {
            char name = 'a';
            for (TaskStatus status : c.children) Leaf(name++, status);
        });
        EXPECT_EQ(Tick(), c.result);
        EXPECT_EQ(ran, c.ran);
    }
}

TEST_F(Tree, RunningChildIsResumedUntilTheTreeIsReset) {
    const auto running = std::make_shared<Tasks::Actions::ActionGeneric>();
    running->updateLogic = [] { return Process; };
    running->initLogic = [this] { ran += 'I'; };
    running->startLogic = [this] { ran += '('; };
    running->exitLogic = [this] { ran += ')'; };
    Sequence(b, [&] {
        Leaf('a', Success);
        b.AddNode(running);
    });
    Tick();
    Tick();
    b.Build()->Reset();
    Tick();
    // The first tick runs 'a', then initialises and starts the running action. The second resumes
    // that action alone, so 'a' is not repeated and nothing is added. Reset ends the action with
    // ')', and the third tick begins again at 'a' and starts the action without a second 'I'.
    EXPECT_EQ(ran, "aI()a(");
}

TEST_F(Tree, SplicedTreeRunsUnderItsNewOwner) {
    auto inner = b.Create("inner");
    Wait(inner, 2);
    Sequence(b, [&] {
        b.Splice(*inner.Build());
        Leaf('a', Success);
    });
    // The wait spans two ticks and succeeds on the third, and the sequence goes on to 'a' within
    // that same tick. The active task is counted by the outer tree although its node was built for
    // the inner one.
    EXPECT_EQ(Tick(), Process);
    EXPECT_EQ(b.Build()->ActiveTasks().size(), 1u);
    EXPECT_EQ(Tick(), Process);
    EXPECT_EQ(Tick(), Success);
    EXPECT_EQ(ran, "a");
}

// The nodes live in memory of the tree's own, which has to outlast the tree while a node is held.
TEST_F(Tree, ALargeTreeRunsInOrderAndItsNodesOutliveIt) {
    std::string expected;
    Sequence(b, "long", [&] {
        for (int leaf = 0; leaf < 600; ++leaf) {
            // The letters repeat every 26 leaves, so leaf 27 is 'b' again. The order is compared
            // over the whole string.
            const char name = static_cast<char>('a' + leaf % 26);
            Leaf(name, Success);
            expected += name;
        }
    });
    EXPECT_EQ(Tick(), Success);
    EXPECT_EQ(ran, expected);

    // Only the sequence is held when the builder is replaced, yet its name, its 600 children and
    // the status of the last one must still be readable.
    const std::shared_ptr<Tasks::ITask> kept = b.Build()->Root().Children().front();
    b = b.Create("next");
    const auto& children = dynamic_cast<const TaskParents::INodeComposite&>(*kept).Children();
    EXPECT_EQ(kept->Name(), "long");
    EXPECT_EQ(children.size(), 600u);
    EXPECT_EQ(children.back()->LastStatus(), Success);
}

// What a tick read is asked for before the next: the lines of the plan that it ran through and the leaves that ran,
// renewed by each tick and never more than there is room for.
TEST_F(Tree, EachTickNotesWhatItReadForTheNext) {
    Sequence(b, [&] {
        Leaf('a', Success);
        Leaf('b', Failure);
        Leaf('c', Success);
    });
    const BehaviorTree::BehaviorTree& tree = *b.Build();
    const auto& sequence = dynamic_cast<const TaskParents::NodeParentBase&>(*tree.Root().Children().front());
    const auto& leaves = sequence.Children();
    // LastRead mixes addresses of plan lines and of leaves without telling them apart. Comparing
    // each with the known leaves keeps just those, in the order they were noted.
    const auto leavesNoted = [&] {
        std::vector<const void*> noted;
        for (const void* memory : tree.LastRead()) {
            if (std::ranges::any_of(leaves, [&](const auto& leaf) { return leaf.get() == memory; }))
                noted.push_back(memory);
        }
        return noted;
    };
    // No tick has run yet, so there is nothing noted to fetch, and the call has to cope with that.
    tree.PrefetchNodes();
    Tick();
    // Copied, because the next tick renews the list and the two are compared below.
    const std::vector first(tree.LastRead().begin(), tree.LastRead().end());
    // The failure of 'b' ends the sequence, so 'c' is not read and must not be noted.
    EXPECT_EQ(leavesNoted(), (std::vector<const void*>{leaves[0].get(), leaves[1].get()}));
    // Besides the two leaves, the lines of the four entries that ran (the root's, the sequence's and the leaves'): four
    // entries take at most four lines of the plan.
    EXPECT_LE(first.size(), 6u);
    tree.PrefetchNodes();
    Tick();
    EXPECT_EQ(std::vector(tree.LastRead().begin(), tree.LastRead().end()), first);

    b = b.Create("long");
    Sequence(b, [&] {
        for (int leaf = 0; leaf < 100; ++leaf) Leaf('a', Success);
    });
    Tick();
    const auto& many = dynamic_cast<const TaskParents::NodeParentBase&>(*b.Build()->Root().Children().front());
    const auto noted = b.Build()->LastRead();
    // All hundred leaves ran, but the list has a fixed room, so it must hold fewer entries than
    // there were leaves.
    ASSERT_LT(noted.size(), 100u);
    // The first leaves, in order, between the lines of the plan.
    size_t inOrder = 0, found = 0;
    for (const void* memory : noted) {
        found += std::ranges::any_of(many.Children(), [&](const auto& leaf) { return leaf.get() == memory; });
        // Moves on only when the address is the next leaf expected, while the other counter takes
        // a leaf in any position. Had leaves 0, 1 and 3 been noted, three would be found but only
        // two in order, and the comparison below would fail.
        if (inOrder < many.Children().size() && memory == many.Children()[inOrder].get()) ++inOrder;
    }
    EXPECT_GT(found, noted.size() / 2);
    EXPECT_EQ(inOrder, found);
}

// The plan follows the tree: children added, removed or swapped after a tick run on the next, and the nodes' states
// are theirs again once the tree has let them go.
TEST_F(Tree, APlanIsLaidOutAgainWhenTheTreeChanges) {
    std::shared_ptr<TaskParents::Composites::Selector> selector;
    Sequence(b, [&] {
        Leaf('a', Success);
        Selector(b, "choice", [&] {
            Leaf('b', Failure);
            Leaf('c', Success);
        });
        // This works inside the scope because the sequence already hangs under the root and the
        // selector is the child it received last.
        selector = std::dynamic_pointer_cast<TaskParents::Composites::Selector>(
            dynamic_cast<const TaskParents::INodeComposite&>(*b.Build()->Root().Children().front()).Children().back());
    });
    ASSERT_TRUE(selector);
    EXPECT_EQ(Tick(), Success);
    EXPECT_EQ(ran, "abc");
    EXPECT_EQ(selector->LastStatus(), Success);

    // The selector now holds c, b. As 'c' succeeds at once, 'b' is not reached and the tick gives
    // "ac".
    selector->SwapChild(0, 1);
    ran.clear();
    EXPECT_EQ(Tick(), Success);
    EXPECT_EQ(ran, "ac");

    // This takes out 'c', which the swap had put first. Only the failing 'b' is left, so the
    // selector fails and the sequence with it.
    selector->RemoveChildAt(0);
    ran.clear();
    EXPECT_EQ(Tick(), Failure);
    EXPECT_EQ(ran, "ab");
    EXPECT_EQ(selector->LastStatus(), Failure);

    const auto added = std::make_shared<Tasks::Actions::ActionGeneric>();
    added->updateLogic = [this] {
        ran += 'd';
        return Success;
    };
    // The new leaf goes behind 'b', so the selector tries 'b', fails, and succeeds with 'd'.
    b.Build()->AddNode(*selector, added);
    ran.clear();
    EXPECT_EQ(Tick(), Success);
    EXPECT_EQ(ran, "abd");

    // A leaf that changes a planned node's children while the tree ticks stops the tick; the next runs the new shape.
    const auto changer = std::make_shared<Tasks::Actions::ActionGeneric>();
    changer->updateLogic = [&] {
        selector->RemoveChildAt(2);
        return Failure;
    };
    b.Build()->AddNode(*selector, changer);
    // The children were b, d, changer and become changer, d, b. The changer therefore runs first
    // and removes 'b' at index 2 while its own parent is being ticked.
    selector->SwapChild(0, 2);
    ran.clear();
    EXPECT_THROW(Tick(), Engine::InvalidOperationError);
    b.Build()->Reset();
    // The removal did happen before the tick was stopped, so index 2 is gone and the leaf needs
    // other logic before it runs again. The selector now holds changer, d, which gives "aed".
    changer->updateLogic = [this] {
        ran += 'e';
        return Failure;
    };
    ran.clear();
    EXPECT_EQ(Tick(), Success);
    EXPECT_EQ(ran, "aed");

    b = b.Create("next");
    EXPECT_EQ(selector->LastStatus(), Success);
    EXPECT_TRUE(selector->HasBeenActive());
    EXPECT_EQ(selector->ChildIndex(), 0);
}

// A member leaf runs from the plan without its node, and the node still tells what it did.
TEST_F(Tree, MemberLeavesRunFromThePlanAndKeepTheirState) {
    struct Owner {
        bool Pass() {
            calls += 'p';
            return true;
        }
        bool Fail() {
            calls += 'f';
            return false;
        }
        std::string calls;
    } owner;
    using Pass = Tasks::Actions::MemberAction<Owner, &Owner::Pass>;
    using Fail = Tasks::Actions::MemberAction<Owner, &Owner::Fail>;
    std::shared_ptr<Fail> fail;
    std::shared_ptr<Pass> pass, skipped;
    Sequence(b, [&] {
        Inverter(b, [&] { fail = b.AddLeaf<Fail>("inverted", owner); });
        pass = b.AddLeaf<Pass>("pass", owner);
        b.AddLeaf<Fail>("fail", owner);
        skipped = b.AddLeaf<Pass>("skipped", owner);
    });
    // Each tick calls the inverted Fail, then Pass, then the plain Fail, which ends the sequence
    // before the last leaf. The calls are not cleared between ticks, so the second round expects
    // "fpf" twice.
    for (const std::string expected : {"fpf", "fpffpf"}) {
        EXPECT_EQ(Tick(), Failure);
        EXPECT_EQ(owner.calls, expected);
    }
    // The nodes' addresses must be missing from what was read, since these leaves run from the
    // plan alone.
    for (const void* memory : b.Build()->LastRead()) {
        EXPECT_NE(memory, fail.get());
        EXPECT_NE(memory, pass.get());
    }
    b = b.Create("next");
    EXPECT_EQ(pass->LastStatus(), Success);
    // This is the leaf's own result, not the Success that the inverter made of it.
    EXPECT_EQ(fail->LastStatus(), Failure);
    EXPECT_TRUE(fail->HasBeenActive());
    EXPECT_FALSE(skipped->HasBeenActive());
}

// A tree's first block is as large as the largest tree before it: a larger one goes on past it, a smaller one fits.
TEST_F(Tree, TreesLargerAndSmallerThanTheOnesBeforeRunInOrder) {
    // 600 comes twice so that a tree just as large as the one before is tried, between growing to
    // 1500 and falling back to 5.
    for (const int leaves : {5, 600, 600, 1500, 5}) {
        b = b.Create("sized");
        ran.clear();
        std::string expected;
        Sequence(b, "long", [&] {
            for (int leaf = 0; leaf < leaves; ++leaf) {
                const char name = static_cast<char>('a' + leaf % 26);
                Leaf(name, Success);
                expected += name;
            }
        });
        EXPECT_EQ(Tick(), Success) << leaves;
        EXPECT_EQ(ran, expected) << leaves;
    }
}

TEST_F(Tree, RootDropsASecondChildAndADecoratorRefusesIt) {
    // Both leaves go straight to the root, as no composite is open. The second is dropped without
    // an error, so the tick runs 'a' alone.
    Leaf('a', Success);
    Leaf('b', Success);
    Tick();
    EXPECT_EQ(ran, "a");
    // Unlike the root, the decorator throws, and it does so while the tree is being built, before
    // any tick.
    EXPECT_THROW(Inverter(b,
                          [&] {
                              Leaf('c', Success);
                              Leaf('d', Success);
                          }),
                 Engine::InvalidOperationError);
}

TEST_F(Tree, TransitionSucceedsOnlyWhenItFlipsTheSwitch) {
    bool lit = false;
    // The behaviour works on the local flag itself through these two functions, which is why the
    // flag can be checked at the end.
    const Utility::SwitchCondition::SwitchBehavior<bool> lamp(
        lit, [](const bool& flag) { return flag; }, [](bool& flag, bool value) { flag = value; });
    Sequence(b, [&] {
        SwitchOnTransition(b, "Lamp", lamp);
        SwitchOnSafe(b, "Lamp", lamp);
    });
    // The first tick flips the flag from false to true, and SwitchOnSafe then accepts that it is
    // already on. On the second tick there is nothing left to flip, so the transition fails and
    // ends the sequence.
    EXPECT_EQ(Tick(), Success);
    EXPECT_EQ(Tick(), Failure);
    EXPECT_TRUE(lit);
}

}
}
