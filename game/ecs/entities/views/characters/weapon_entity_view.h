// The points of a weapon's view that its holder needs.
#pragma once

#include "game/ecs/entities/views/view_components.h"
#include "platform/scene/node.h"

namespace GameCore::Entities::Views::Weapons {

class WeaponJoint final : public IWeaponJoint {
public:
    Engine::Vector3 LocalPosition() const override { return _jointTransform->LocalPosition(); }
    Engine::Quaternion LocalRotation() const override { return _jointTransform->LocalRotation(); }
    Engine::Transform& Transform() const override { return *_jointTransform; }

    STORED_FIELDS(_jointTransform)

private:
    Engine::Ref<Engine::Transform> _jointTransform;
};

}

namespace GameLayer::GameEntities::Views::Components {

class WeaponEntityView : public Engine::Component, public GameCore::Entities::Views::Weapons::IWeaponView {
public:
    using WeaponJoint = GameCore::Entities::Views::Weapons::WeaponJoint;

    // The grips of the two hands.
    const WeaponJoint& FirstJoint() const override { return _firstJoint; }
    const WeaponJoint& SecondJoint() const override { return _secondJoint; }
    const WeaponJoint& MuzzleJoint() const override { return _muzzleJoint; }
    // What is pointed at the holder's target.
    const WeaponJoint& AimingJoint() const { return _aimingJoint; }
    Engine::Vector3 ForwardDirection() const override { return GetTransform().Forward(); }

    STORED_FIELDS(_firstJoint, _secondJoint, _muzzleJoint, _aimingJoint)

private:
    WeaponJoint _firstJoint;
    WeaponJoint _secondJoint;
    WeaponJoint _muzzleJoint;
    WeaponJoint _aimingJoint;
};

}
