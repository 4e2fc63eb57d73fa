/*
 * Puts a tree together from nested function calls. The builder keeps a stack of open composites
 * with the tree's root at the bottom, and each new node goes into the one on top. `AddScope` opens
 * a composite, calls the function that adds its children and closes it again, so the nesting of
 * the code becomes the nesting of the tree. The functions after it choose the node types; a leaf's
 * logic and numbers are written to it once it is already in the tree.
 */
#include "game/gameplay/bots/tree/behavior_tree_builder.h"

#include "game/gameplay/bots/tree/decorators.h"
#include "game/gameplay/bots/tree/leaves.h"
#include "platform/base/errors.h"

namespace Utility::TarnwickBehaviorTree::Runtime::BehaviorTree::Builder {

BehaviorTreeBuilder::BehaviorTreeBuilder(std::string treeName)
    : _tree(std::make_shared<BehaviorTree>(std::move(treeName))) {
    // This pointer shares ownership of the whole tree but points at its root, so the root on the
    // stack cannot outlive its tree.
    _pointers.emplace_back(_tree, &_tree->Root());
}

// The node is added before it is pushed; the other way round it would become its own child. If it
// is not an `ITask` the cast gives null, and `AddNode` throws while the stack is still unchanged.
IBehaviorBuilder& BehaviorTreeBuilder::AddCompositeNode(std::shared_ptr<TaskParents::INodeComposite> node) {
    AddNode(std::dynamic_pointer_cast<Tasks::ITask>(node));
    _pointers.push_back(std::move(node));
    return *this;
}

IBehaviorBuilder& BehaviorTreeBuilder::AddNode(std::shared_ptr<Tasks::ITask> node) {
    // Has to be caught here, because `BehaviorTree::AddNode` uses the child without a check.
    if (!node) throw Engine::ArgumentNullError("A tree takes only tasks", "node");
    _tree->AddNode(PointerCurrent(), std::move(node));
    return *this;
}

// Opens nothing: nodes added next become siblings of the spliced root, not its children.
IBehaviorBuilder& BehaviorTreeBuilder::Splice(const BehaviorTree& tree) {
    _tree->Splice(PointerCurrent(), tree);
    return *this;
}

// Closes one composite for each call. The root can be closed too, after which further additions
// throw.
IBehaviorBuilder& BehaviorTreeBuilder::EndComposite() {
    if (_pointers.empty()) throw Engine::InvalidOperationError("There is no composite to end");
    _pointers.pop_back();
    return *this;
}

TaskParents::INodeComposite& BehaviorTreeBuilder::PointerCurrent() const {
    if (_pointers.empty()) throw Engine::InvalidOperationError("There is no composite to add to");
    return *_pointers.back();
}

namespace TreeStandardExtensions {
namespace {

namespace Composites = TaskParents::Composites;

// `children` runs before this returns and is not kept, so its lambda may capture locals by
// reference.
template <class TParent>
void AddScope(IBehaviorBuilder& b, std::string name, Scope children) {
    b.AddCompositeNode<TParent>(std::move(name));
    children();
    b.EndComposite();
}

// The arguments are taken by value and moved on, which lets `WaitTime` hand over a `unique_ptr`.
template <class TLeaf>
std::shared_ptr<TLeaf> AddLeaf(IBehaviorBuilder& b, std::string name, auto... arguments) {
    return b.AddLeaf<TLeaf>(std::move(name), std::move(arguments)...);
}

}

void Sequence(IBehaviorBuilder& b, std::string name, Scope children) {
    AddScope<Composites::Sequence>(b, std::move(name), children);
}

void Selector(IBehaviorBuilder& b, std::string name, Scope children) {
    AddScope<Composites::Selector>(b, std::move(name), children);
}

// The node type has another name: a `FlexSequence` succeeds when each child's status differs from
// the one before.
void InverterSequence(IBehaviorBuilder& b, std::string name, Scope children) {
    AddScope<Composites::FlexSequence>(b, std::move(name), children);
}

void SelectorRandom(IBehaviorBuilder& b, std::string name, Scope children) {
    AddScope<Composites::SelectorRandom>(b, std::move(name), children);
}

void Parallel(IBehaviorBuilder& b, std::string name, Scope children) {
    AddScope<Composites::Parallel>(b, std::move(name), children);
}

void Inverter(IBehaviorBuilder& b, std::string name, Scope child) {
    AddScope<Decorators::Inverter>(b, std::move(name), child);
}

void ReturnSuccess(IBehaviorBuilder& b, std::string name, Scope child) {
    AddScope<Decorators::ReturnSuccess>(b, std::move(name), child);
}

void ReturnFailure(IBehaviorBuilder& b, std::string name, Scope child) {
    AddScope<Decorators::ReturnFailure>(b, std::move(name), child);
}

void RepeatUntilSuccess(IBehaviorBuilder& b, std::string name, Scope child) {
    AddScope<Decorators::RepeatUntilSuccess>(b, std::move(name), child);
}

void RepeatUntilFailure(IBehaviorBuilder& b, std::string name, Scope child) {
    AddScope<Decorators::RepeatUntilFailure>(b, std::move(name), child);
}

void RepeatForever(IBehaviorBuilder& b, std::string name, Scope child) {
    AddScope<Decorators::RepeatForever>(b, std::move(name), child);
}

// Takes the steps of `AddScope` one by one, because `AddCompositeNode<TParent>` does not give the
// node back and `updateLogic` has to be set on it.
void Decorator(IBehaviorBuilder& b, std::string name, DecoratorLogic logic, Scope child) {
    auto decorator = b.Build()->MakeNode<Decorators::DecoratorGeneric>();
    decorator->SetName(std::move(name));
    decorator->updateLogic = std::move(logic);
    b.AddCompositeNode(std::move(decorator));
    child();
    b.EndComposite();
}

void Do(IBehaviorBuilder& b, std::string name, Action action) {
    AddLeaf<Tasks::Actions::ActionGeneric>(b, std::move(name))->updateLogic = std::move(action);
}

void Condition(IBehaviorBuilder& b, std::string name, Predicate predicate) {
    AddLeaf<Tasks::Conditions::ConditionGeneric>(b, std::move(name))->updateLogic = std::move(predicate);
}

void Wait(IBehaviorBuilder& b, std::string name, int turns) {
    AddLeaf<Tasks::Actions::Wait>(b, std::move(name))->turns = turns;
}

void WaitTime(IBehaviorBuilder& b, std::string name, float time) {
    namespace Timed = Tasks::Actions::WaitTime;
    AddLeaf<Timed::WaitTime>(b, std::move(name), std::make_unique<Timed::TimeMonitor>())->time = time;
}

void RandomChance(IBehaviorBuilder& b, std::string name, int chance, int outOf, int seed) {
    const auto leaf = AddLeaf<Tasks::Conditions::RandomChance>(b, std::move(name));
    // A float holds whole numbers exactly up to 16777216; larger arguments may be rounded.
    leaf->chance = static_cast<float>(chance);
    leaf->outOf = static_cast<float>(outOf);
    leaf->seed = seed;
}

}
}
