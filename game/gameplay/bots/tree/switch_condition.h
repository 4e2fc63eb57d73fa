// Switches: flags that live in the objects a tree works on, and the nodes that test and flip them.
#pragma once

#include <concepts>

#include "game/gameplay/bots/tree/behavior_tree_builder.h"
#include "game/gameplay/bots/tree/leaves.h"

namespace Utility::TarnwickBehaviorTree::Runtime::Utility::SwitchCondition {

namespace Delegate {
template <class TTarget, class TValue>
using Getter = TValue (*)(const TTarget& target);
template <class TTarget, class TValue>
using Setter = void (*)(TTarget& target, TValue value);
}

// `On` and `Off` succeed only when they change the flag.
class ISwitchBehavior {
public:
    virtual ~ISwitchBehavior() = default;
    virtual Tasks::TaskStatus On() const = 0;
    virtual Tasks::TaskStatus Off() const = 0;
    virtual Tasks::TaskStatus IsOn() const = 0;
};

// Every copy acts on the same target, which must outlive the tree. Without a getter every operation fails.
template <class TTarget>
class SwitchBehavior final : public ISwitchBehavior {
public:
    SwitchBehavior() = default;
    SwitchBehavior(TTarget& target, Delegate::Getter<TTarget, bool> getter, Delegate::Setter<TTarget, bool> setter)
        : _target(&target), _getter(getter), _setter(setter) {}

    Tasks::TaskStatus On() const override { return Turn(true); }
    Tasks::TaskStatus Off() const override { return Turn(false); }
    Tasks::TaskStatus IsOn() const override { return Tasks::SuccessIf(_getter && _getter(*_target)); }

private:
    Tasks::TaskStatus Turn(bool on) const {
        if (!_getter || _getter(*_target) == on) return Tasks::TaskStatus::Failure;
        _setter(*_target, on);
        return Tasks::TaskStatus::Success;
    }

    TTarget* _target = nullptr;
    Delegate::Getter<TTarget, bool> _getter = nullptr;
    Delegate::Setter<TTarget, bool> _setter = nullptr;
};

// Holds its switch in the node, and asks it one question.
template <class TSwitch>
class SwitchAction final : public Tasks::Actions::ActionBase {
public:
    using Operation = Tasks::TaskStatus (ISwitchBehavior::*)() const;

    SwitchAction(TSwitch flag, Operation operation) : _flag(std::move(flag)), _operation(operation) {}

protected:
    Tasks::TaskStatus OnUpdate() override { return (_flag.*_operation)(); }

private:
    TSwitch _flag;
    Operation _operation;
};

namespace TreeSwitchConditionExtensions {

using BehaviorTree::Builder::IBehaviorBuilder;
namespace Nodes = BehaviorTree::Builder::TreeStandardExtensions;

template <class T>
concept Switch = std::derived_from<T, ISwitchBehavior>;

void SwitchIsOn(IBehaviorBuilder& b, const std::string& name, Switch auto flag) {
    b.AddLeaf<SwitchAction<decltype(flag)>>("Is " + name, flag, &ISwitchBehavior::IsOn);
}

void SwitchOn(IBehaviorBuilder& b, const std::string& name, Switch auto flag) {
    b.AddLeaf<SwitchAction<decltype(flag)>>("On " + name, flag, &ISwitchBehavior::On);
}

void SwitchOff(IBehaviorBuilder& b, const std::string& name, Switch auto flag) {
    b.AddLeaf<SwitchAction<decltype(flag)>>("Off " + name, flag, &ISwitchBehavior::Off);
}

void SwitchIsOff(IBehaviorBuilder& b, const std::string& name, Switch auto flag) {
    Nodes::Inverter(b, [&] { SwitchIsOn(b, name, flag); });
}

// The safe forms succeed whether or not they changed the flag.
void SwitchOnSafe(IBehaviorBuilder& b, const std::string& name, Switch auto flag) {
    Nodes::Selector(b, "SwitchOnSafe", [&] {
        SwitchIsOn(b, name, flag);
        SwitchOn(b, name, flag);
    });
}

void SwitchOffSafe(IBehaviorBuilder& b, const std::string& name, Switch auto flag) {
    Nodes::Selector(b, "SwitchOffSafe", [&] {
        SwitchIsOff(b, name, flag);
        SwitchOff(b, name, flag);
    });
}

// The transitions succeed only on the tick that changes the flag.
void SwitchOnTransition(IBehaviorBuilder& b, const std::string& name, Switch auto flag) {
    Nodes::Sequence(b, "SwitchOnTransition", [&] {
        SwitchIsOff(b, name, flag);
        SwitchOn(b, name, flag);
    });
}

void SwitchOffTransition(IBehaviorBuilder& b, const std::string& name, Switch auto flag) {
    Nodes::Sequence(b, "SwitchOffTransition", [&] {
        SwitchIsOn(b, name, flag);
        SwitchOff(b, name, flag);
    });
}

}
}
