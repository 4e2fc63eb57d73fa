/*
 * Builds the bot's behaviour tree from the leaves of SimpleAiBrain. Each tick takes one of two
 * ways: the fight when a target is found and remembered, or else seeking, which follows a hit, a
 * lost target or a random point. The order of nodes matters, since leaves pass values on through
 * the brain's fields and later ones read what earlier ones stored. Switches carry fighting,
 * closing in and shooting over from tick to tick, so that work due at a change is done at the
 * change.
 */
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
                Leaf<&SimpleAiBrain::FindTarget>(b, "FindTarget");
                Leaf<&SimpleAiBrain::RememberTargetPosition>(b, "RememberTargetPosition");
                Leaf<&SimpleAiBrain::RememberTargetDirection>(b, "RememberTargetDirection");
                Leaf<&SimpleAiBrain::RememberTargetId>(b, "RememberTargetId");
                // Once the target is remembered, a failure inside the fight must not reach the
                // selector, which would go on to seeking and end the fight.
                ReturnSuccess(b, [&] { BuildFight(b); });
            });
            BuildSeeking(b);
        });
    });
}

void SimpleAiBrain::BuildFight(IBehaviorBuilder& b) {
    Sequence(b, [&] {
        // The walk left over from seeking is stopped once, as the fight begins; later ticks of the
        // same fight skip this.
        Selector(b, "Begin fight", [&] {
            Inverter(b, [&] { SwitchOnTransition(b, "Fight", _isFighting); });
            BuildStopMoving(b);
        });
        Sequence(b, [&] {
            // The look target comes first because both the rotation and the aim test read it, and
            // the weapons are rated before shooting and closing in, which go by the best one.
            Leaf<&SimpleAiBrain::LookAtTarget>(b, "LookAtTarget");
            BuildRotation(b);
            Leaf<&SimpleAiBrain::RateWeapons>(b, "RateWeapons");
            BuildShooting(b);
            Sequence(b, [&] {
                // Notes the way ahead for the questions that BuildReducingDistance asks. Evading
                // follows, so its side step is mixed into the forward one before both are applied.
                Leaf<&SimpleAiBrain::RateFwdTargetPath>(b, "RateFwdTargetPath");
                BuildReducingDistance(b);
                Leaf<&SimpleAiBrain::Evading>(b, "Evading");
                Leaf<&SimpleAiBrain::ApplyLocomotionDirection>(b, "ApplyLocomotionDirection");
            });
        });
    });
}

void SimpleAiBrain::BuildShooting(IBehaviorBuilder& b) {
    Selector(b, "Shooting", [&] {
        Sequence(b, [&] {
            Selector(b, "Switch Weapon", [&] {
                Leaf<&SimpleAiBrain::UsedWeaponIsBest>(b, "UsedWeaponIsBest");
                Leaf<&SimpleAiBrain::SwitchToBestWeapon>(b, "SwitchToBestWeapon");
            });
            Leaf<&SimpleAiBrain::TargetOnSight>(b, "TargetOnSight");
            SwitchOnSafe(b, "Shooting", _isShooting);
        });
        // Reached when the switch of weapons or the aim fails, so the bot holds its fire until
        // both are right again.
        SwitchOffSafe(b, "Shooting", _isShooting);
    });
}

// Once it has begun, the bot keeps closing in until it is well within range or the way is blocked.
void SimpleAiBrain::BuildReducingDistance(IBehaviorBuilder& b) {
    // Two ranges keep the bot from wavering at the edge. With an AttackDistance of 20 and an
    // AttackDistanceMin of 10, it begins at 20 or more and goes on down to 10; at 15 it carries on
    // if it was closing in, but does not begin.
    const auto wantsToCloseIn = [&] {
        Selector(b, [&] {
            SwitchIsOn(b, "Reducing", _isReducingDistance);
            Sequence(b, [&] {
                Leaf<&SimpleAiBrain::ShouldReduceDistance>(b, "ShouldReduceDistance");
                Leaf<&SimpleAiBrain::IsFwdWalkable>(b, "IsFwdWalkable");
            });
        });
    };
    const auto stopWhenDone = [&] {
        Selector(b, [&] {
            Leaf<&SimpleAiBrain::IsDistanceReduced>(b, "IsDistanceReduced");
            Inverter(b, [&] { Leaf<&SimpleAiBrain::IsFwdWalkable>(b, "IsFwdWalkable"); });
        });
        SwitchOffSafe(b, "Reducing", _isReducingDistance);
        Leaf<&SimpleAiBrain::StopMoving>(b, "StopMoving");
    };
    Selector(b, "Reducing distance", [&] {
        Inverter(b, wantsToCloseIn);
        Sequence(b, [&] {
            SwitchOnSafe(b, "Reducing", _isReducingDistance);
            Selector(b, [&] {
                // Fails while there is still way to go, which lets the selector move on to
                // FwdReducing.
                Sequence(b, stopWhenDone);
                Leaf<&SimpleAiBrain::FwdReducing>(b, "FwdReducing");
            });
        });
    });
}

void SimpleAiBrain::BuildSeeking(IBehaviorBuilder& b) {
    Sequence(b, "Seeking", [&] {
        Selector(b, [&] {
            // Shooting is switched off as the fight ends, since BuildShooting, which otherwise
            // does so, runs only with a target.
            Inverter(b, [&] { SwitchOffTransition(b, "Fight", _isFighting); });
            Sequence(b, "End fighting", [&] { SwitchOffSafe(b, "Shooting", _isShooting); });
        });
        Selector(b, [&] {
            // A fresh hit takes precedence over the chase. The source is forgotten once the order
            // is given, so one hit gives one order and the walk goes on undisturbed.
            Sequence(b, "React to damage", [&] {
                Leaf<&SimpleAiBrain::IsDamageSourceActual>(b, "IsDamageSourceActual");
                Leaf<&SimpleAiBrain::MoveToDamageSource>(b, "MoveToDamageSource");
                Leaf<&SimpleAiBrain::ForgetLastDamageSource>(b, "ForgetLastDamageSource");
            });
            BuildChase(b);
            Selector(b, "Random move", [&] {
                // A walk that makes headway is left alone; a bot that has arrived or is blocked
                // gets a new point.
                Leaf<&SimpleAiBrain::IsMoving>(b, "IsMoving");
                Leaf<&SimpleAiBrain::MoveToRandomPoint>(b, "MoveToRandomPoint");
            });
        });
        Leaf<&SimpleAiBrain::LookAtMovementDirection>(b, "LookAtMovementDirection");
        BuildRotation(b);
    });
}

// One order to walk to where the target was last seen, after which the target is forgotten.
void SimpleAiBrain::BuildChase(IBehaviorBuilder& b) {
    const auto followOrStop = [&] {
        Selector(b, [&] {
            Sequence(b, [&] {
                Leaf<&SimpleAiBrain::CheckTargetIsAlive>(b, "CheckTargetIsAlive");
                Leaf<&SimpleAiBrain::MoveToTargetPosition>(b, "MoveToTargetPosition");
            });
            // Comes into play when the target is no longer alive, because a position is certain
            // here and MoveToTargetPosition fails only without one.
            BuildStopMoving(b);
        });
    };
    Sequence(b, "Chase target", [&] {
        Leaf<&SimpleAiBrain::HasTargetPosition>(b, "HasTargetPosition");
        InverterSequence(b, [&] {
            Inverter(b, followOrStop);
            Sequence(b, [&] {
                Leaf<&SimpleAiBrain::ForgetTargetId>(b, "ForgetTargetId");
                Leaf<&SimpleAiBrain::ForgetTargetLocation>(b, "ForgetTargetLocation");
            });
        });
    });
}

// With nothing to look at the selector succeeds without turning, so the sequence around it goes
// on.
void SimpleAiBrain::BuildRotation(IBehaviorBuilder& b) {
    Selector(b, [&] {
        // The test is called on later ticks, when the builder is out of reach, so it captures the
        // brain alone.
        Inverter(b,
                 [&] { Condition(b, "Have Look Target", [this] { return _targetLook && Self().hasLookRotation(); }); });
        Leaf<&SimpleAiBrain::RotateToLookTarget>(b, "RotateToLookTarget");
    });
}

// Succeeds at once for a bot that stands still, and so fails only when a moving one has no
// navigation agent.
void SimpleAiBrain::BuildStopMoving(IBehaviorBuilder& b) {
    Selector(b, "Stop Moving", [&] {
        Inverter(b, [&] { Leaf<&SimpleAiBrain::IsMoving>(b, "IsMoving"); });
        Leaf<&SimpleAiBrain::StopMoving>(b, "StopMoving");
    });
}

}
