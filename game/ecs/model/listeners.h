// How views and screens follow one entity: they implement some of these and call the entity's Add...Listener. A
// listener is called at once if the entity has the kind, and then by the kind's notify system, at most once a run, with
// the value as it is then. One that is an `Engine::Tracked` is dropped when it goes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/maths.h"
#include "platform/base/prefetch.h"
#include "platform/base/tracked.h"

class GameEntity;

class IEntityListener {
public:
    virtual ~IEntityListener() = default;
};

class IDiedListener : public virtual IEntityListener {
public:
    virtual void OnDiedChanged(bool isDied) = 0;
};

class IInteractionTargetListener : public virtual IEntityListener {
public:
    virtual void OnInteractionTargetChanged(GameEntity* value) = 0;
};

class ILocomotionDirectionListener : public virtual IEntityListener {
public:
    virtual void OnLocomotionDirectionChanged(Engine::Vector3 value) = 0;
};

class IMovingListener : public virtual IEntityListener {
public:
    virtual void OnMovingChanged(bool isMoving) = 0;
};

class IObjectiveValueGameListener : public virtual IEntityListener {
public:
    virtual void OnObjectiveValueGameChanged(GameEntity& entity, float value) = 0;
};

class IPositionListener : public virtual IEntityListener {
public:
    virtual void OnPositionChanged(Engine::Vector3 value) = 0;
};

class IRotationListener : public virtual IEntityListener {
public:
    virtual void OnRotationChanged(Engine::Quaternion value) = 0;
};

class IScaleListener : public virtual IEntityListener {
public:
    virtual void OnScaleChanged(Engine::Vector3 value) = 0;
};

class IScaleMultiplierListener : public virtual IEntityListener {
public:
    virtual void OnScaleMultiplierChanged(float value) = 0;
};

class IShootingGameListener : public virtual IEntityListener {
public:
    virtual void OnShootingGameChanged(GameEntity& entity, bool isShooting) = 0;
};

class ISpeedListener : public virtual IEntityListener {
public:
    virtual void OnSpeedChanged(float metersPerSecond) = 0;
};

class IUsedWeaponEquipmentListener : public virtual IEntityListener {
public:
    virtual void OnUsedWeaponEquipmentChanged(std::uint8_t equipmentSlot) = 0;
};

class IVelocityListener : public virtual IEntityListener {
public:
    virtual void OnVelocityChanged(Engine::Vector3 value) = 0;
};

class IViewVisibilityListener : public virtual IEntityListener {
public:
    virtual void OnViewVisibilityChanged(bool isVisible) = 0;
};

class IControllableAvatarListener : public virtual IEntityListener {
public:
    virtual void OnControllableAvatarChanged(GameEntity* value) = 0;
};

// A stored listener, which reads as null once a tracked one is gone.
template <class TListener>
class ListenerRef {
public:
    ListenerRef() = default;
    ListenerRef(TListener* listener)
        : _listener(listener),
          _owner(dynamic_cast<Engine::Tracked*>(listener)),
          _isTracked(_owner != Engine::Owner()) {}

    TListener* Get() const { return _isTracked && !_owner.IsAlive() ? nullptr : _listener; }

    // Asks for what `Get` and a call of the listener read first: whether its owner lives, and its object.
    void Prefetch() const {
        if (_isTracked) _owner.Prefetch();
        if (_listener) Engine::PrefetchLine(_listener);
    }
    operator TListener*() const { return Get(); }

private:
    TListener* _listener = nullptr;
    Engine::Owner _owner;
    bool _isTracked = false;
};

template <class TListener>
struct ListenerSlot {
    ListenerRef<TListener> Listener;

    // Rises with every registration, so that a walk keeps its place while the slots shift under it.
    std::uint64_t Serial = 0;
};

// Handed on from each listeners component to the one that replaces it. Its length is a power of two.
template <class TListener>
using ListenerArray = std::shared_ptr<std::vector<ListenerSlot<TListener>>>;
