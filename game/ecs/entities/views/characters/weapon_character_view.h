// How a character holds its weapon: in the hands' socket, in the weapon layer's pose, with one solver that points it at
// the aim point and one that keeps the hands on it.
#pragma once

#include <optional>

#include "game/ecs/entities/views/characters/animate_component.h"
#include "game/ecs/model/listeners.h"
#include "platform/tween/tween.h"

namespace Engine {
class AimSolver;
class BipedSolver;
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
        SolveRestedStep();
        _signPosition.reset();
    }

    // The locomotion advances the animator that the two share; this only notes that there is a fresh pose.
    void DoAnimate(float) override { _canFixIkTransform = false; }
    void OnIkSolve() override;
    void OnDiedChanged(bool isDied) override;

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
    bool MayRest();
    bool AimFades();
    void Rest(bool rests);
    // Gives a figure that rests the pose of its last step, solved, before something changes what that solve reads.
    void SolveRestedStep();
    void OnPoseRead();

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
    bool _rests = false;
    // The root's local pose when the last rested step would have been solved, while that step is still the last, and
    // the animator's count of steps then.
    bool _restedStep = false;
    uint32_t _restedAt = 0;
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
