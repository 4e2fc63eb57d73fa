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
        Do(b, [=, this] {
            ran += name;
            return status;
        });
    }
    TaskStatus Tick() { return b.Build()->Tick(); }

    BehaviorTree::Builder::BehaviorTreeBuilder b = BehaviorTree::Builder::BehaviorTreeBuilder::Create("test");
    std::string ran;
};

TEST_F(Tree, CompositesStopWhereTheirRuleSays) {
    struct Case {
        void (*composite)(IBehaviorBuilder&, std::string, Scope);
        std::vector<TaskStatus> children;
        TaskStatus result;
        std::string ran;
    };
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
    EXPECT_EQ(ran, "aI()a(");
}

TEST_F(Tree, SplicedTreeRunsUnderItsNewOwner) {
    auto inner = b.Create("inner");
    Wait(inner, 2);
    Sequence(b, [&] {
        b.Splice(*inner.Build());
        Leaf('a', Success);
    });
    EXPECT_EQ(Tick(), Process);
    EXPECT_EQ(b.Build()->ActiveTasks().size(), 1u);
    EXPECT_EQ(Tick(), Process);
    EXPECT_EQ(Tick(), Success);
    EXPECT_EQ(ran, "a");
}

TEST_F(Tree, RootDropsASecondChildAndADecoratorRefusesIt) {
    Leaf('a', Success);
    Leaf('b', Success);
    Tick();
    EXPECT_EQ(ran, "a");
    EXPECT_THROW(Inverter(b,
                          [&] {
                              Leaf('c', Success);
                              Leaf('d', Success);
                          }),
                 Engine::InvalidOperationError);
}

TEST_F(Tree, TransitionSucceedsOnlyWhenItFlipsTheSwitch) {
    bool lit = false;
    const Utility::SwitchCondition::SwitchBehavior<bool> lamp(
        lit, [](const bool& flag) { return flag; }, [](bool& flag, bool value) { flag = value; });
    Sequence(b, [&] {
        SwitchOnTransition(b, "Lamp", lamp);
        SwitchOnSafe(b, "Lamp", lamp);
    });
    EXPECT_EQ(Tick(), Success);
    EXPECT_EQ(Tick(), Failure);
    EXPECT_TRUE(lit);
}

}
}
