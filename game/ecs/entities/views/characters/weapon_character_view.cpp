#include "game/ecs/entities/views/characters/weapon_character_view.h"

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
#include "platform/base/log.h"
#include "platform/render/graphics.h"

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
    FollowTheDevice();
}

// Where nothing is drawn, what the match reads of a character's pose is where its shots leave the muzzle, which hangs
// from the hands' socket: the bones above the socket are posed and bent as anywhere else, to the bit, and the others,
// such as the legs, the head and the second arm, stay as they are. A device that comes later has the whole figure
// posed from the next step on.
void WeaponCharacterView::FollowTheDevice() {
    const bool drawn = Graphics::HasDevice();
    if (drawn == _posesAll) return;
    _posesAll = drawn;
    if (drawn) {
        _animator->PoseOnly(nullptr);
        _fbbIk->BendOnly(nullptr);
        return;
    }
    const Transform* const socket = &_handsSocket->GetTransform();
    const auto holds = [socket](const Transform& bone) {
        for (const Transform* below = socket; below; below = below->Parent().Get()) {
            if (below == &bone) return true;
        }
        return false;
    };
    _animator->PoseOnly(holds);
    _fbbIk->BendOnly(holds);
}

void WeaponCharacterView::OnStart() {
    _aimIk->SetPoleTarget(_poleTarget);
    _aimIk->SetPoleWeight(1);
    _aimIk->SetTarget(_aimTarget);
}

void WeaponCharacterView::OnDisable() {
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
    _weaponRecoil->Fire(magnitude, animationWeight, blendTime, duration);
}

void WeaponCharacterView::OnIkSolve() {
    FollowTheDevice();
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
