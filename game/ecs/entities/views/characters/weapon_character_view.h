// How a character holds its weapon: in the hands' socket, in the weapon layer's pose, with one solver that points it at
// the aim point and one that keeps the hands on it.
#pragma once

#include <functional>
#include <optional>

#include "game/ecs/entities/views/characters/animate_component.h"
#include "game/ecs/model/listeners.h"
#include "platform/tween/tween.h"

namespace Engine {
class AimSolver;
class BipedSolver;
class Renderer;
}

namespace GameLayer::GameEntities::Views::Sockets {
class ItemViewSocket;
}

namespace GameLayer::GameEntities::Views::Components {

class WeaponEntityView;
class WeaponRecoilIk;

class WeaponCharacterView : public AnimateComponentBase,
                            public GameCore::Entities::Characters::IEquipmentEntityView,
                            public GameCore::Entities::Views::IIkSolverComponent,
                            public IDiedListener {
public:
    static constexpr float TweenDuration = 0.25f;

    const Engine::Ref<WeaponEntityView>& WeaponView() const { return _weaponView; }
    bool HasWeaponView() const { return static_cast<bool>(_weaponView); }
    const Engine::Ref<Engine::AimSolver>& AimIk() const { return _aimIk; }

    void SetWeaponView(GameCore::Entities::Views::IView& itemView, bool isOneHanded) override;
    bool DropWeaponView() override;
    void TriggerAnimation(const std::string& animationTriggerKey) { SetTrigger(animationTriggerKey); }
    void TriggerRecoil(float magnitude, float animationWeight, float blendTime, float duration);
    const std::optional<Engine::Vector3>& AimTarget() const { return _signPosition; }
    void SetAimTarget(Engine::Vector3 woldPosition) { _signPosition = woldPosition; }
    // A rested step's aim is placed as that step is solved, which a reset must not forget.
    void ResetAimTarget() {
        Wake();
        _signPosition.reset();
    }

    // The locomotion advances the animator that the two share; this only notes that there is a fresh pose.
    void DoAnimate(float) override { _canFixIkTransform = false; }
    void OnIkSolve() override;
    void OnDiedChanged(bool isDied) override;
    // Where nothing is drawn a figure may rest between solves: this gives it the pose of its last step, solved, before
    // something reads it.
    void Wake();

    STORED_FIELDS_WITH(AnimateComponentBase, _handsSocket, _aimTarget, _aimingTarget, _secondHandTarget, _poleTarget,
                       _aimIk, _fbbIk, _weaponRecoil)

private:
    void OnAwake() override;
    void OnStart() override;
    void OnDisable() override;

    void ChangeAiming(bool activate, bool force);
    void SetSecondHandTarget(const Engine::Ref<Engine::Transform>& target);
    void LeaveWeaponPose();
    void FollowTheDevice();
    bool InSight() const;
    void BendAsPosed();
    bool MayRest();
    bool AimFades();
    void Rest(bool rests);

    Engine::Ref<Sockets::ItemViewSocket> _handsSocket;
    Engine::Ref<Engine::Transform> _aimTarget;
    // These two stand in for the joints of a dropped weapon while the solvers fade out.
    Engine::Ref<Engine::Transform> _aimingTarget;
    Engine::Ref<Engine::Transform> _secondHandTarget;
    Engine::Ref<Engine::Transform> _poleTarget;
    Engine::Ref<Engine::AimSolver> _aimIk;
    Engine::Ref<Engine::BipedSolver> _fbbIk;
    Engine::Ref<WeaponRecoilIk> _weaponRecoil;

    Tweens::Tween _aimIkTween;
    // Whether the aim's fade may still play: false once its tween was found over.
    bool _aimFades = false;
    bool _aimingState = false;
    bool _canFixIkTransform = true;
    // Whether a device draws; unknown before the first look.
    std::optional<bool> _drawn;
    // What the solver bends: every limb, or those that _read lets through; unknown after _read changes.
    std::optional<bool> _bendsWhole;
    // Where the character may be out of sight, the bones that are posed all the same.
    std::function<bool(const Engine::Transform&)> _read;
    Engine::Ref<Engine::Renderer> _figure;
    bool _rests = false;
    // The root's local pose when the last rested step would have been solved, while that step is still the last.
    bool _restedStep = false;
    Engine::Vector3 _restedRootPosition;
    Engine::Quaternion _restedRootRotation;
    // Where the aim target would have been placed in that step.
    std::optional<Engine::Vector3> _restedSign;
    // Whether the recoil kicked in that step, which was then kept to be solved with its kick.
    bool _kickHeld = false;
    std::optional<Engine::Vector3> _signPosition;
    Engine::Ref<GameCore::Entities::Views::IView> _currentWeaponView;
    Engine::Ref<WeaponEntityView> _weaponView;
};

}
