#include "game/gameplay/bots/brain/simple_ai_brain.h"

namespace GameLayer::Ai {

namespace Runtime = Utility::TarnwickBehaviorTree::Runtime;
using namespace Runtime::BehaviorTree::Builder::TreeStandardExtensions;
using namespace Runtime::Utility::SwitchCondition::TreeSwitchConditionExtensions;

// A selector that opens with an inverted test reads "if the test holds, do the rest".
void SimpleAiBrain::OnCreateBehaviour(IBehaviorBuilder& b) {
    Sequence(b, "Brain", [&] {
        Selector(b, [&] {
            Sequence(b, "Fight logic", [&] {
                Leaf(b, "FindTarget", &SimpleAiBrain::FindTarget);
                Leaf(b, "RememberTargetPosition", &SimpleAiBrain::RememberTargetPosition);
                Leaf(b, "RememberTargetDirection", &SimpleAiBrain::RememberTargetDirection);
                Leaf(b, "RememberTargetId", &SimpleAiBrain::RememberTargetId);
                ReturnSuccess(b, [&] { BuildFight(b); });
            });
            BuildSeeking(b);
        });
    });
}

void SimpleAiBrain::BuildFight(IBehaviorBuilder& b) {
    Sequence(b, [&] {
        Selector(b, "Begin fight", [&] {
            Inverter(b, [&] { SwitchOnTransition(b, "Fight", _isFighting); });
            BuildStopMoving(b);
        });
        Sequence(b, [&] {
            Leaf(b, "LookAtTarget", &SimpleAiBrain::LookAtTarget);
            BuildRotation(b);
            Leaf(b, "RateWeapons", &SimpleAiBrain::RateWeapons);
            BuildShooting(b);
            Sequence(b, [&] {
                Leaf(b, "RateFwdTargetPath", &SimpleAiBrain::RateFwdTargetPath);
                BuildReducingDistance(b);
                Leaf(b, "Evading", &SimpleAiBrain::Evading);
                Leaf(b, "ApplyLocomotionDirection", &SimpleAiBrain::ApplyLocomotionDirection);
            });
        });
    });
}

void SimpleAiBrain::BuildShooting(IBehaviorBuilder& b) {
    Selector(b, "Shooting", [&] {
        Sequence(b, [&] {
            Selector(b, "Switch Weapon", [&] {
                Leaf(b, "UsedWeaponIsBest", &SimpleAiBrain::UsedWeaponIsBest);
                Leaf(b, "SwitchToBestWeapon", &SimpleAiBrain::SwitchToBestWeapon);
            });
            Leaf(b, "TargetOnSight", &SimpleAiBrain::TargetOnSight);
            SwitchOnSafe(b, "Shooting", _isShooting);
        });
        SwitchOffSafe(b, "Shooting", _isShooting);
    });
}

// Once it has begun, the bot keeps closing in until it is well within range or the way is blocked.
void SimpleAiBrain::BuildReducingDistance(IBehaviorBuilder& b) {
    const auto wantsToCloseIn = [&] {
        Selector(b, [&] {
            SwitchIsOn(b, "Reducing", _isReducingDistance);
            Sequence(b, [&] {
                Leaf(b, "ShouldReduceDistance", &SimpleAiBrain::ShouldReduceDistance);
                Leaf(b, "IsFwdWalkable", &SimpleAiBrain::IsFwdWalkable);
            });
        });
    };
    const auto stopWhenDone = [&] {
        Selector(b, [&] {
            Leaf(b, "IsDistanceReduced", &SimpleAiBrain::IsDistanceReduced);
            Inverter(b, [&] { Leaf(b, "IsFwdWalkable", &SimpleAiBrain::IsFwdWalkable); });
        });
        SwitchOffSafe(b, "Reducing", _isReducingDistance);
        Leaf(b, "StopMoving", &SimpleAiBrain::StopMoving);
    };
    Selector(b, "Reducing distance", [&] {
        Inverter(b, wantsToCloseIn);
        Sequence(b, [&] {
            SwitchOnSafe(b, "Reducing", _isReducingDistance);
            Selector(b, [&] {
                Sequence(b, stopWhenDone);
                Leaf(b, "FwdReducing", &SimpleAiBrain::FwdReducing);
            });
        });
    });
}

void SimpleAiBrain::BuildSeeking(IBehaviorBuilder& b) {
    Sequence(b, "Seeking", [&] {
        Selector(b, [&] {
            Inverter(b, [&] { SwitchOffTransition(b, "Fight", _isFighting); });
            Sequence(b, "End fighting", [&] { SwitchOffSafe(b, "Shooting", _isShooting); });
        });
        Selector(b, [&] {
            Sequence(b, "React to damage", [&] {
                Leaf(b, "IsDamageSourceActual", &SimpleAiBrain::IsDamageSourceActual);
                Leaf(b, "MoveToDamageSource", &SimpleAiBrain::MoveToDamageSource);
                Leaf(b, "ForgetLastDamageSource", &SimpleAiBrain::ForgetLastDamageSource);
            });
            BuildChase(b);
            Selector(b, "Random move", [&] {
                Leaf(b, "IsMoving", &SimpleAiBrain::IsMoving);
                Leaf(b, "MoveToRandomPoint", &SimpleAiBrain::MoveToRandomPoint);
            });
        });
        Leaf(b, "LookAtMovementDirection", &SimpleAiBrain::LookAtMovementDirection);
        BuildRotation(b);
    });
}

// One order to walk to where the target was last seen, after which the target is forgotten.
void SimpleAiBrain::BuildChase(IBehaviorBuilder& b) {
    const auto followOrStop = [&] {
        Selector(b, [&] {
            Sequence(b, [&] {
                Leaf(b, "CheckTargetIsAlive", &SimpleAiBrain::CheckTargetIsAlive);
                Leaf(b, "MoveToTargetPosition", &SimpleAiBrain::MoveToTargetPosition);
            });
            BuildStopMoving(b);
        });
    };
    Sequence(b, "Chase target", [&] {
        Leaf(b, "HasTargetPosition", &SimpleAiBrain::HasTargetPosition);
        InverterSequence(b, [&] {
            Inverter(b, followOrStop);
            Sequence(b, [&] {
                Leaf(b, "ForgetTargetId", &SimpleAiBrain::ForgetTargetId);
                Leaf(b, "ForgetTargetLocation", &SimpleAiBrain::ForgetTargetLocation);
            });
        });
    });
}

void SimpleAiBrain::BuildRotation(IBehaviorBuilder& b) {
    Selector(b, [&] {
        Inverter(b,
                 [&] { Condition(b, "Have Look Target", [this] { return _targetLook && Self().hasLookRotation(); }); });
        Leaf(b, "RotateToLookTarget", &SimpleAiBrain::RotateToLookTarget);
    });
}

void SimpleAiBrain::BuildStopMoving(IBehaviorBuilder& b) {
    Selector(b, "Stop Moving", [&] {
        Inverter(b, [&] { Leaf(b, "IsMoving", &SimpleAiBrain::IsMoving); });
        Leaf(b, "StopMoving", &SimpleAiBrain::StopMoving);
    });
}

void SimpleAiBrain::Leaf(IBehaviorBuilder& b, std::string name, bool (SimpleAiBrain::*leaf)()) {
    Do(b, std::move(name), [this, leaf] { return Runtime::Tasks::SuccessIf((this->*leaf)()); });
}

}
