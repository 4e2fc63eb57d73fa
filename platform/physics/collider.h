// The shapes that casts, overlaps and triggers see. A collider is in the world while it is active and enabled, on its
// node's layer. Nothing is simulated: a collider goes where its transform goes, as of the last sync (physics.h).
#pragma once

#include <memory>

#include "platform/scene/node.h"

namespace Engine {

namespace Collision {
class Body;
struct Pose;
struct Shape;
}

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // A trigger blocks nothing. It tells the listeners on its node what enters and leaves it.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);
    // In the node's space.
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    // The node that this collider counts as a part of: that of the nearest Body above it, or else its own.
    Node& BodyNode() const;

    STORED_FIELDS(_isTrigger, _center)

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The next query sees the new shape, without waiting for a sync.
    void ShapeChanged();

private:
    friend class ColliderSet;

    // In world units, for a node of this scale.
    virtual Collision::Shape ScaledShape(Vector3 scale) const = 0;
    Collision::Pose WorldPose() const;

    bool _isTrigger = false;
    Vector3 _center;
    std::unique_ptr<Collision::Body> _body;
    // Its place in the order of enabling while it is enabled, and 0 while not.
    uint64_t _enabledOrder = 0;
    bool _shapeChanged = true;
    bool _hasMoved = false;
    // On the set's list of colliders to place again.
    bool _queued = false;
    // Which of the set's lists of bodies holds its body, and where; -1 while none does.
    int _listing = -1;
    uint32_t _listedAt = 0;
};

// Makes the colliders below its node parts of one thing.
class Body : public Component {
public:
    // While there is none, every collider is a thing of its own, and no search for one is needed.
    static bool NoneExist() { return Census::Alive == 0; }

private:
    struct Census {
        Census() { ++Alive; }
        Census(const Census&) { ++Alive; }
        Census& operator=(const Census&) = default;
        ~Census() { --Alive; }

        static inline int Alive = 0;
    };

    Census _census;
};

// A component on the node of a trigger, or of a collider that touches one. Called inside Physics::Simulate.
class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnTriggerEnter(Collider& other) {}
    // Not called for a collider that was disabled or destroyed inside.
    virtual void OnTriggerExit(Collider& other) {}
};

class BoxCollider : public Collider {
public:
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);

    STORED_FIELDS_WITH(Collider, _size)

private:
    Collision::Shape ScaledShape(Vector3 scale) const override;

    Vector3 _size{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }

    STORED_FIELDS_WITH(Collider, _radius)

private:
    Collision::Shape ScaledShape(Vector3 scale) const override;

    float _radius = 0.5f;
};

// Along the node's y axis. The height includes both caps.
class CapsuleCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);

    STORED_FIELDS_WITH(Collider, _radius, _height)

protected:
    Collision::Shape ScaledShape(Vector3 scale) const override;

private:
    float _radius = 0.5f;
    float _height = 2;
};

}
