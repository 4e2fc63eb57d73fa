// Puts a behaviour tree together in code. A composite's children are added inside the function it is given:
//
//     Selector(b, "Shooting", [&] {
//         Condition(b, "Out of range", [this] { return IsFar(); });
//         Do(b, "Fire", [this] { return Fire(); });
//     });
#pragma once

#include <functional>

#include "game/gameplay/bots/tree/behavior_tree.h"

namespace Utility::TarnwickBehaviorTree::Runtime::BehaviorTree::Builder {

// What the building functions need of a builder. The templates rest on the virtual members: they
// make a node through `Build()->MakeNode`, name it and pass it on. `Build` must therefore give the
// tree from the start, not only when it is complete.
class IBehaviorBuilder {
public:
    virtual ~IBehaviorBuilder() = default;

    // Nodes added from here on are its children, until `EndComposite`.
    template <class TParent>
    IBehaviorBuilder& AddCompositeNode(std::string name) {
        auto node = Build()->MakeNode<TParent>();
        node->SetName(std::move(name));
        // `TParent` cannot be deduced from an argument, so this call goes to the virtual overload,
        // which opens the composite.
        return AddCompositeNode(std::move(node));
    }
    // Made in the tree's own memory, after the nodes added before it.
    template <class TLeaf, class... Arguments>
    std::shared_ptr<TLeaf> AddLeaf(std::string name, Arguments&&... arguments) {
        auto leaf = Build()->MakeNode<TLeaf>(std::forward<Arguments>(arguments)...);
        leaf->SetName(std::move(name));
        // Passed as a copy, since the caller gets the same leaf back to set it up.
        AddNode(leaf);
        return leaf;
    }
    // Adds the node to the open composite and then opens it in turn.
    virtual IBehaviorBuilder& AddCompositeNode(std::shared_ptr<TaskParents::INodeComposite> node) = 0;
    virtual IBehaviorBuilder& AddNode(std::shared_ptr<Tasks::ITask> node) = 0;
    // The other tree's nodes are shared, not copied, and belong to the tree being built from then
    // on.
    virtual IBehaviorBuilder& Splice(const BehaviorTree& tree) = 0;
    // Needed once for each `AddCompositeNode`, after the last child.
    virtual IBehaviorBuilder& EndComposite() = 0;
    virtual std::shared_ptr<BehaviorTree> Build() = 0;
};

// Holds the tree by a shared pointer and the open composites in a vector, so a copy of a builder
// adds to the same tree but opens and ends composites on its own.
class BehaviorTreeBuilder final : public IBehaviorBuilder {
public:
    static BehaviorTreeBuilder Create(std::string treeName) { return BehaviorTreeBuilder(std::move(treeName)); }

    using IBehaviorBuilder::AddCompositeNode;
    // Without the `using` above, this override would hide the template of the same name from calls
    // on a `BehaviorTreeBuilder`.
    IBehaviorBuilder& AddCompositeNode(std::shared_ptr<TaskParents::INodeComposite> node) override;
    IBehaviorBuilder& AddNode(std::shared_ptr<Tasks::ITask> node) override;
    IBehaviorBuilder& Splice(const BehaviorTree& tree) override;
    IBehaviorBuilder& EndComposite() override;
    // Gives the tree itself, whether or not composites are still open; nodes added later appear in
    // it too.
    std::shared_ptr<BehaviorTree> Build() override { return _tree; }

private:
    explicit BehaviorTreeBuilder(std::string treeName);

    // The innermost open composite. Throws once they have all been ended, the root included.
    TaskParents::INodeComposite& PointerCurrent() const;

    std::shared_ptr<BehaviorTree> _tree;
    // Innermost last; the first is the tree's root.
    std::vector<std::shared_ptr<TaskParents::INodeComposite>> _pointers;
};

namespace TreeStandardExtensions {

using Scope = const std::function<void()>&;
using Action = std::function<Tasks::TaskStatus()>;
using Predicate = std::function<bool()>;
using DecoratorLogic = std::function<Tasks::TaskStatus(Tasks::ITask& child)>;

// Runs its children in order until one does not succeed; without children it succeeds.
void Sequence(IBehaviorBuilder& b, std::string name, Scope children);
// Runs its children in order until one does not fail; without children it fails.
void Selector(IBehaviorBuilder& b, std::string name, Scope children);
void InverterSequence(IBehaviorBuilder& b, std::string name, Scope children);
// A selector whose children are shuffled before its first run and again whenever it is reset.
void SelectorRandom(IBehaviorBuilder& b, std::string name, Scope children);
// Goes on until all children have succeeded or one has failed; those that have succeeded are not
// run again meanwhile.
void Parallel(IBehaviorBuilder& b, std::string name, Scope children);

void Inverter(IBehaviorBuilder& b, std::string name, Scope child);
void ReturnSuccess(IBehaviorBuilder& b, std::string name, Scope child);
void ReturnFailure(IBehaviorBuilder& b, std::string name, Scope child);
void RepeatUntilSuccess(IBehaviorBuilder& b, std::string name, Scope child);
void RepeatUntilFailure(IBehaviorBuilder& b, std::string name, Scope child);
void RepeatForever(IBehaviorBuilder& b, std::string name, Scope child);
void Decorator(IBehaviorBuilder& b, std::string name, DecoratorLogic logic, Scope child);

// The function is stored in the node and called in later ticks, unlike a `Scope`. Whatever it
// captures by reference must live as long as the node; the same holds for predicates and a
// decorator's logic.
void Do(IBehaviorBuilder& b, std::string name, Action action);
void Condition(IBehaviorBuilder& b, std::string name, Predicate predicate);
void Wait(IBehaviorBuilder& b, std::string name, int turns);
void WaitTime(IBehaviorBuilder& b, std::string name, float time);
void RandomChance(IBehaviorBuilder& b, std::string name, int chance, int outOf, int seed = 0);

// For nodes that need no name of their own.
inline void Sequence(IBehaviorBuilder& b, Scope children) { Sequence(b, "sequence", children); }
inline void Selector(IBehaviorBuilder& b, Scope children) { Selector(b, "selector", children); }
inline void InverterSequence(IBehaviorBuilder& b, Scope children) {
    InverterSequence(b, "inverter sequence", children);
}
inline void Inverter(IBehaviorBuilder& b, Scope child) { Inverter(b, "inverter", child); }
inline void ReturnSuccess(IBehaviorBuilder& b, Scope child) { ReturnSuccess(b, "return success", child); }
inline void Decorator(IBehaviorBuilder& b, DecoratorLogic logic, Scope child) {
    Decorator(b, "decorator", std::move(logic), child);
}
inline void Do(IBehaviorBuilder& b, Action action) { Do(b, "action", std::move(action)); }
inline void Condition(IBehaviorBuilder& b, Predicate predicate) { Condition(b, "condition", std::move(predicate)); }
inline void Wait(IBehaviorBuilder& b, int turns) { Wait(b, "wait", turns); }
inline void WaitTime(IBehaviorBuilder& b, float time) { WaitTime(b, "Wait Time", time); }
// The seed is passed on explicitly, or the longer overload would use its own default in place of
// the caller's.
inline void RandomChance(IBehaviorBuilder& b, int chance, int outOf, int seed = 0) {
    RandomChance(b, "random chance", chance, outOf, seed);
}

}
}
