// What a system may ask a view for. Systems never search a view's nodes: they ask for one of these contracts, or for a
// class that implements the marker.
#pragma once

#include <string>

#include "platform/base/maths.h"
#include "platform/base/tracked.h"

namespace Engine {
class Material;
class Transform;
}

namespace GameCore::Entities::Views {

class IEntityViewComponent {
public:
    virtual ~IEntityViewComponent() = default;
};

class IAnimateComponent : public virtual IEntityViewComponent {
public:
    // True: the animator advances by itself. False: only through DoAnimate.
    virtual bool AutoAnimate() const = 0;
    virtual void DoAnimate(float deltaTime) = 0;
    virtual void SetAutoAnimate(bool autoAnimate) = 0;
    virtual void SetTrigger(const std::string& key) = 0;
    virtual void ResetTrigger(const std::string& key) = 0;
    virtual void SwitchState(const std::string& key, bool state) = 0;
    virtual void PlayState(const std::string& key) = 0;
    virtual void ResetState() = 0;
};

class IIkSolverComponent : public virtual IEntityViewComponent {
public:
    // Once a frame, after the animation.
    virtual void OnIkSolve() = 0;
};

class IBlinkComponent : public virtual IEntityViewComponent {
public:
    virtual void Execute() = 0;
};

class IDecalViewComponent : public virtual IEntityViewComponent {
public:
    virtual void SetMaterial(const Engine::Ref<Engine::Material>& material) = 0;
};

class ILaserComponent : public virtual IEntityViewComponent {
public:
    virtual Engine::Vector3 Position() const = 0;
    virtual Engine::Vector3 ForwardDir() const = 0;
    virtual void DrawRayLaser(float distance, bool hitState, Engine::Vector3 normal) = 0;
};

class ITrailComponent : public virtual IEntityViewComponent {
public:
    virtual void SwitchTrail(bool active) = 0;
    virtual void SwitchGlow(bool active) = 0;
    virtual void SetColor(Engine::Color color) = 0;
    virtual void ResetColor() = 0;
};

namespace Effects {

class IEffectView : public virtual IEntityViewComponent {
public:
    virtual float EffectDuration() const = 0;
    virtual void PlayEffect() = 0;
};

}

namespace Events {

// A view component that also implements this hears when its view gains and loses its entity.
class IViewAttachEvent {
public:
    virtual ~IViewAttachEvent() = default;
    virtual void OnAttach() = 0;
    virtual void OnDetach() = 0;
};

}

namespace Weapons {

class IWeaponJoint {
public:
    virtual ~IWeaponJoint() = default;
    virtual Engine::Vector3 LocalPosition() const = 0;
    virtual Engine::Quaternion LocalRotation() const = 0;
    virtual Engine::Transform& Transform() const = 0;
};

class IWeaponView : public virtual IEntityViewComponent {
public:
    virtual const IWeaponJoint& FirstJoint() const = 0;
    virtual const IWeaponJoint& SecondJoint() const = 0;
    virtual const IWeaponJoint& MuzzleJoint() const = 0;
    virtual Engine::Vector3 ForwardDirection() const = 0;
};

}

class IView;

}

namespace GameCore::Entities::Characters {

class IEquipmentEntityView : public virtual Views::IEntityViewComponent {
public:
    virtual void SetWeaponView(Views::IView& itemView, bool isOneHanded) = 0;
    // False when none was held.
    virtual bool DropWeaponView() = 0;
};

// Where the game's audio listener hangs while this is the player's character.
class IAudioListenerEntityView : public virtual Views::IEntityViewComponent {
public:
    virtual Engine::Transform& ViewTransform() const = 0;
};

}
