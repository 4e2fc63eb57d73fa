/*
 * Moves a capsule by sweeping it through the collision world: each pass runs up to the nearest
 * obstacle and turns what is left of the displacement along its surface. The transform is written
 * once, after the last pass, and the velocity comes from the distance achieved.
 */
#include "platform/physics/capsule_mover.h"

#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/physics/collider_set.h"

namespace Engine {
namespace {

// The gap kept to every surface, so that the next sweep does not start inside it.
constexpr float Skin = 0.01f;
// Enough for a floor, a wall and the corner between two walls.
constexpr int MostSlides = 4;

struct FirstObstacle final : Collision::IQuery {
    FirstObstacle(const Collider& mover, Vector3 direction) : Mover(mover), Direction(direction) {}

    bool Accepts(const Collider& owner) const override { return &owner != &Mover && !owner.IsTrigger(); }
    void Report(const Collision::Contact& contact) override {
        // Surfaces that the motion runs along or away from do not count, so a capsule touching a
        // wall can still leave it.
        if (Dot(contact.Normal, Direction) < 0 && (!Hit || contact.Distance < Hit->Distance)) Hit = contact;
    }

    const Collider& Mover;
    Vector3 Direction;
    std::optional<Collision::Contact> Hit;
};

}

REGISTER_TYPE(CapsuleMover)

void CapsuleMover::Move(Vector3 displacement) {
    Transform& transform = GetTransform();
    const Collision::Shape shape = ScaledShape(transform.LossyScale());
    const Vector3 start = transform.TransformPoint(Center());
    Vector3 moved;
    for (int slide = 0; slide < MostSlides && SqrLength(Normalized(displacement)) > 0; ++slide) {
        FirstObstacle obstacle(*this, Normalized(displacement));
        ColliderSet::Instance().World().Sweep(shape, start + moved, obstacle.Direction, Length(displacement), obstacle);
        if (!obstacle.Hit) {
            moved += displacement;
            break;
        }
        const Vector3 free = obstacle.Direction * obstacle.Hit->Distance;
        moved += free + obstacle.Hit->Normal * Skin;
        // With (1, -1, 0) left over a floor whose normal is (0, 1, 0), (1, 0, 0) goes on to the
        // next pass.
        displacement = ProjectOnPlane(displacement - free, obstacle.Hit->Normal);
    }
    transform.SetPosition(transform.Position() + moved);
    _velocity = Time::Delta() > 0 ? moved / Time::Delta() : Vector3();
    // Lets the next World() call place the body here, without waiting for Sync.
    ShapeChanged();
}

}
