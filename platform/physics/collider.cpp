/*
 * Turns the colliders' stored sizes into world-space shapes and tells the ColliderSet of changes.
 * The set reads them back through ScaledShape and WorldPose when it places a body. Changes are
 * passed on only while the collider is enabled, since enabling queues it for placing anyway.
 */
#include "platform/physics/collider.h"

#include "platform/assets/registry.h"
#include "platform/physics/collider_set.h"

namespace Engine {

REGISTER_TYPE(Body)
REGISTER_TYPE(BoxCollider)
REGISTER_TYPE(SphereCollider)
REGISTER_TYPE(CapsuleCollider)

Collider::Collider() = default;
// Defined here because deleting the body needs the complete Collision::Body, which the header only
// declares.
Collider::~Collider() = default;

void Collider::SetTrigger(bool isTrigger) {
    _isTrigger = isTrigger;
    if (_enabledOrder != 0) ColliderSet::Instance().NoteChangedTrigger(*this);
}

void Collider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

Node& Collider::BodyNode() const {
    if (Body::NoneExist()) return GetNode();
    const Ref<Body> body = GetComponentInParent<Body>();
    return body ? body->GetNode() : GetNode();
}

void Collider::OnEnable() { ColliderSet::Instance().Add(*this); }

void Collider::OnDisable() { ColliderSet::Instance().Remove(*this); }

void Collider::ShapeChanged() {
    _shapeChanged = true;
    if (_enabledOrder != 0) ColliderSet::Instance().NoteChangedShape(*this);
}

Collision::Pose Collider::WorldPose() const {
    return {GetTransform().TransformPoint(_center), GetTransform().Rotation()};
}

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    ShapeChanged();
}

Collision::Shape BoxCollider::ScaledShape(Vector3 scale) const {
    return {.Type = Collision::Shape::Kind::Box, .HalfExtents = glm::abs(_size * scale) / 2.0f};
}

Collision::Shape SphereCollider::ScaledShape(Vector3 scale) const {
    // The largest scale wins, since the shape stays a sphere: radius 0.5 at scale (1, 2, 3) gives
    // 1.5.
    return Collision::Shape::Sphere(_radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}));
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

Collision::Shape CapsuleCollider::ScaledShape(Vector3 scale) const {
    const float radius = _radius * std::max(std::abs(scale.x), std::abs(scale.z));
    // Half the height less one cap: height 2 and radius 0.5 leave 0.5. A capsule lower than its
    // caps gets 0, not a negative length.
    const float halfLength = std::max(_height * std::abs(scale.y) / 2 - radius, 0.0f);
    return {.Type = Collision::Shape::Kind::Capsule, .Radius = radius, .HalfLength = halfLength};
}

}
