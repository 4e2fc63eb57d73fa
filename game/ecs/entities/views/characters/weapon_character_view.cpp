#include "game/ecs/entities/views/characters/weapon_character_view.h"

#include <algorithm>

#include "game/core/logging/debug_log.h"
#include "game/ecs/entities/views/characters/weapon_entity_view.h"
#include "game/ecs/entities/views/characters/weapon_recoil_ik.h"
#include "game/ecs/entities/views/i_view.h"
#include "game/ecs/entities/views/view_socket.h"
#include "game/presentation/ik_tweens.h"
#include "platform/animation/animator.h"
#include "platform/animation/ik/aim_solver.h"
#include "platform/animation/ik/limb_solvers.h"
#include "platform/assets/registry.h"
#include "platform/base/audience.h"
#include "platform/base/log.h"

namespace GameLayer::GameEntities::Views::Components {

using namespace Engine;
using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;

namespace {

constexpr AnimatorKey PistolEquipped = "PistolEquipped";
constexpr AnimatorKey RifleEquipped = "RifleEquipped";
constexpr int WeaponLayer = 1;

}

REGISTER_TYPE(WeaponEntityView)
REGISTER_TYPE(WeaponCharacterView)

void WeaponCharacterView::OnAwake() {
    AnimateComponentBase::OnAwake();
    if (!_aimIk->Initiated()) _aimIk->Initiate();
    if (!_fbbIk->Initiated()) _fbbIk->Initiate();
    _animator->PoseRead.Add(this, &WeaponCharacterView::OnPoseRead);
    FollowTheDevice();
}

// Where a device draws, a character is posed and solved in every step; where nothing is drawn it may rest.
void WeaponCharacterView::FollowTheDevice() {
    const bool drawn = Audience::Drawn();
    if (_drawn == drawn) return;
    _drawn = drawn;
    if (drawn) SolveRestedStep();
}

// Where nothing is drawn, what the match reads of a figure is where its weapon's muzzle is when it fires, which is
// seldom. While its solvers hold still (no fade running) a figure rests: the animator plays on without posing, and the
// solve of each step is put off, keeping only where the root stood, until something reads the pose or changes what the
// solve would have read. Neither a step's pose nor its solve depends on the poses before it but for what the solvers
// leave on bones that no clip moves, which they leave alike however often they run, so the pose given then is the one
// that the last step would have had, and the step that first finds it still is left unsolved as well. A recoil that
// kicks is held along with the step (WeaponRecoilIk::Hold): what it works out from the pose is read by the next kick,
// so the last step that it kicks in is solved, from the step kept, before the first that it does not.
bool WeaponCharacterView::MayRest() {
    return _drawn == false && !_canFixIkTransform && !AimFades() &&
           (!_weaponRecoil || _weaponRecoil->IsFinished() || _weaponRecoil->MayHold());
}

// A fade that is over, or killed, never plays again, so its tween is asked no more until the next fade begins.
bool WeaponCharacterView::AimFades() {
    if (!_aimFades) return false;
    _aimFades = _aimIkTween.IsActive();
    return _aimFades;
}

void WeaponCharacterView::Rest(bool rests) {
    if (rests == _rests) return;
    _rests = rests;
    _restedStep = false;
    if (!rests) _animator->ForgetPoseWhenRead();
    _animator->SetPosing(!rests);
}

// Whatever reads a bone of a figure that rests, or anything that hangs from one, such as its weapon's muzzle, finds
// it posed as where everything is drawn: the animator puts the pose off until that read (Animator::PoseWhenRead),
// which calls this first. A read that comes after a further step, within that step's announcements, finds the pose of
// that step as the animator gives it before it is solved, as anywhere else; the solve of the step before it is not
// seen then, and waits as before.
void WeaponCharacterView::OnPoseRead() {
    if (_animator->Steps() == _restedAt) return SolveRestedStep();
    _animator->ShowLastStep();
}

// The recoil works in the solve by the clock of the step solved: a step that it kicked in with its kick, and any other
// with the second hand carried to the weapon's grip, as the step would have been.
void WeaponCharacterView::SolveRestedStep() {
    if (!_rests) return;
    const bool solve = _restedStep;
    const bool kicked = std::exchange(_kickHeld, false);
    Rest(false);
    if (!solve) return;
    Transform& root = GetTransform();
    const Vector3 position = root.LocalPosition();
    const Quaternion rotation = root.LocalRotation();
    root.SetLocalPosition(_restedRootPosition);
    root.SetLocalRotation(_restedRootRotation);
    if (_restedSign) _aimTarget->SetPosition(*_restedSign);
    const auto solveBoth = [this] {
        _aimIk->Update();
        _fbbIk->Update();
    };
    if (kicked) {
        _animator->PoseKeptStep();
        _weaponRecoil->BeginHeldSolve();
        Guarded(solveBoth);
        _weaponRecoil->EndHeldSolve();
    } else {
        _animator->PoseLastStep();
        if (_weaponRecoil) _weaponRecoil->BeginRestedSolve();
        Guarded(solveBoth);
        if (_weaponRecoil) _weaponRecoil->EndRestedSolve();
    }
    root.SetLocalPosition(position);
    root.SetLocalRotation(rotation);
}

void WeaponCharacterView::OnStart() {
    _aimIk->SetPoleTarget(_poleTarget);
    _aimIk->SetPoleWeight(1);
    _aimIk->SetTarget(_aimTarget);
}

void WeaponCharacterView::OnDisable() {
    // What the last step leaves on the bones outlasts the view's return: a weapon may be taken up before it steps
    // again.
    SolveRestedStep();
    AnimateComponentBase::OnDisable();
    SetSecondHandTarget({});
    ChangeAiming(false, true);
    _handsSocket->Detach();
    // By the time this view is rented again, the weapon's may be in other hands.
    _currentWeaponView = {};
    _weaponView = {};
    _aimIk->SetAimed(_aimingTarget);
}

void WeaponCharacterView::SetWeaponView(GameCore::Entities::Views::IView& itemView, bool isOneHanded) {
    // The weapon keeps the scale that it finds in the hands.
    SolveRestedStep();
    if (HasWeaponView()) {
        DebugLog::WarningFormat(LogCtg::Entities, "Weapon view \"{0}\" should be dropped previously, {1}, {2}",
                                _currentWeaponView->ViewTransform().Name(), Name(), itemView.ViewTransform().Name());
        DropWeaponView();
    }
    if (!itemView.TryGetComponent(_weaponView)) {
        return DebugLog::Warning(LogCtg::Entities, "Tried to equip unknown view as weapon");
    }
    _handsSocket->Attach(itemView);
    _currentWeaponView = itemView;
    _animator->SetBool(isOneHanded ? PistolEquipped : RifleEquipped, true);
    _animator->SetLayerWeight(WeaponLayer, 1);
    itemView.SetLocalPosition(-_weaponView->FirstJoint().LocalPosition());
    itemView.SetLocalRotation(Inverse(_weaponView->FirstJoint().LocalRotation()));
    _aimIk->SetAimed(_weaponView->AimingJoint().Transform());
    SetSecondHandTarget(_weaponView->SecondJoint().Transform());
    ChangeAiming(true, false);
}

bool WeaponCharacterView::DropWeaponView() {
    if (!HasWeaponView()) return false;
    SolveRestedStep();
    _aimingTarget->SetPosition(_weaponView->AimingJoint().Transform().Position());
    _secondHandTarget->SetPosition(_weaponView->SecondJoint().Transform().Position());
    _aimIk->SetAimed(_aimingTarget);
    SetSecondHandTarget(_secondHandTarget);
    _handsSocket->Detach();
    ChangeAiming(false, false);
    _currentWeaponView = {};
    _weaponView = {};
    LeaveWeaponPose();
    return true;
}

void WeaponCharacterView::TriggerRecoil(float magnitude, float animationWeight, float blendTime, float duration) {
    if (!_weaponRecoil) return DebugLog::Warning(LogCtg::Entities, "Can`t find WeaponRecoilIk for recoil animation");
    SolveRestedStep();
    _weaponRecoil->Fire(magnitude, animationWeight, blendTime, duration);
}

void WeaponCharacterView::OnIkSolve() {
    FollowTheDevice();
    const bool rests = MayRest();
    const bool kicks = rests && _weaponRecoil && _weaponRecoil->Kicks();
    // The last step that a recoil kicked in is solved before the first that it does not kick in.
    if (_kickHeld && !kicks) SolveRestedStep();
    if (rests) {
        // A figure rests from the step that first finds it still, whose pose, given already or not, is solved only
        // when something reads it, as any rested step's.
        Rest(true);
        _canFixIkTransform = true;
        // Only the solve reads the aim target, so it is placed when the rested step is solved, under the root as it
        // stood then.
        _restedSign = _signPosition;
        _restedStep = true;
        _restedRootPosition = GetTransform().LocalPosition();
        _restedRootRotation = GetTransform().LocalRotation();
        _restedAt = _animator->Steps();
        _animator->PoseWhenRead();
        _kickHeld = kicks;
        if (!kicks) {
            if (_weaponRecoil) _weaponRecoil->NoteRestedStep();
            return;
        }
        _weaponRecoil->Hold();
        _animator->KeepLastStep();
        return;
    }
    // One that this solve wakes, as when a fade begins, was stepped without posing, and takes the step's pose first.
    Rest(false);
    _animator->PoseLastStep();
    // What both solvers read is asked for at once, before the first of them waits for any of it.
    _aimIk.Life().Prefetch();
    _fbbIk.Life().Prefetch();
    _aimTarget.Life().Prefetch();
    const AimSolver* const aim = _aimIk.Get();
    const BipedSolver* const body = _fbbIk.Get();
    if (aim) aim->AskAhead();
    if (body) body->AskAhead();
    if (_signPosition) _aimTarget->SetPosition(*_signPosition);
    // The aim solver's update, which asks for the rest of its own, comes first.
    if (body) body->AskFurther();
    if (std::exchange(_canFixIkTransform, true)) {
        _aimIk->FixTransforms();
        _fbbIk->FixTransforms();
    }
    Guarded([this] {
        _aimIk->Update();
        _fbbIk->Update();
    });
}

void WeaponCharacterView::OnDiedChanged(bool isDied) {
    if (!isDied) return;
    LeaveWeaponPose();
    ChangeAiming(false, false);
    SetSecondHandTarget({});
}

void WeaponCharacterView::ChangeAiming(bool activate, bool force) {
    using Utility::Tweens::Qlimb::GlidexModuleQlimb;
    if (activate == _aimingState) return;
    SolveRestedStep();
    _aimingState = activate;
    _aimIkTween.Kill();
    const float weight = activate ? 1 : 0;
    if (force) {
        _aimIk->SetPositionWeight(weight);
        if (_weaponRecoil) _weaponRecoil->SetWeight(weight);
        return;
    }
    const Tweens::Sequence fade(this);
    fade.Join(GlidexModuleQlimb::DoPositionWeight(*_aimIk, weight, TweenDuration));
    if (_weaponRecoil) fade.Join(GlidexModuleQlimb::DoWeight(*_weaponRecoil, weight, TweenDuration));
    _aimIkTween = fade.SetEase(activate ? Tweens::Ease::InCubic : Tweens::Ease::OutCubic);
    _aimFades = true;
}

void WeaponCharacterView::SetSecondHandTarget(const Ref<Transform>& target) {
    if (_weaponRecoil) _weaponRecoil->SetSecondHandTarget(target);
}

void WeaponCharacterView::LeaveWeaponPose() {
    _animator->SetLayerWeight(WeaponLayer, 0);
    _animator->SetBool(PistolEquipped, false);
    _animator->SetBool(RifleEquipped, false);
}

}
