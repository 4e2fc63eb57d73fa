// For trying the look of projectiles: the key A shoots along the world's forward axis.
#include "game/core/pooling/component_pool.h"
#include "platform/assets/registry.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/flat_renderers.h"
#include "platform/tween/transform_tweens.h"

namespace Scenes::Projectiles::Scripts {

using namespace Engine;

// A shot passes through two callbacks. Shoot finds the target with a raycast and sends a pooled
// bullet there, Land adds the splash on arrival, and a timed sequence then clears up what the shot
// used.
class TestShootingScript final : public Component {
public:
    struct ProjectileData {
        STORED_FIELDS(Bullet, MuzzleFlash, EndSplash, Speed, BeforeShootDelay)

        Ref<Node> Bullet, MuzzleFlash, EndSplash;
        // Divides the distance in Shoot, so it has to be set above 0.
        float Speed = 0;
        float BeforeShootDelay = 0;
    };

    STORED_FIELDS(_muzzle, _projectileData)

private:
    // The pool is made from the bullet template, so it can't exist before the stored data does.
    // Shoot and OnDestroy rely on it being there.
    void OnAwake() override { _pool.emplace(*_projectileData.Bullet); }
    void OnDestroy() override { _pool->Dispose(); }

    void OnUpdate() override {
        if (Input::Pressed(Key::A)) Shoot();
    }

    void Shoot() {
        const Vector3 origin = _muzzle->Position();
        RaycastHit hit;
        // The hit supplies both the target and the flight time. With nothing ahead, no shot is
        // made and no bullet is rented.
        if (!Physics::Raycast(origin, Axis::Forward, hit)) return;

        const Ref<Node> flash = Instantiate(*_projectileData.MuzzleFlash, origin, {}, _muzzle->GetNode());
        const Ref<Node> bullet = _pool->Rent();
        // Placed before the tween starts, so the flight begins at the muzzle wherever the rented
        // bullet stood before.
        bullet->GetTransform().SetPositionAndRotation(origin, {});
        // Dividing distance by speed keeps the speed equal for near and far targets: 20 units at
        // speed 10 take 2. The callback copies the point because the local hit is gone by then.
        Tweens::Move(bullet->GetTransform(), hit.point, hit.distance / _projectileData.Speed)
            .OnComplete(this, [this, flash, bullet, point = hit.point] { Land(flash, bullet, point); });
    }

    void Land(const Ref<Node>& flash, const Ref<Node>& bullet, Vector3 point) {
        const Ref<Node> splash = Instantiate(*_projectileData.EndSplash, point, {}, _muzzle->GetNode());
        // Bullet, flash and splash all stay for an interval of 1 after arrival. The bullet then
        // goes back to the pool it was rented from, while the other two were instantiated for this
        // shot and are destroyed.
        Tweens::Sequence(this).AppendInterval(1).OnComplete(this, [this, flash, bullet, splash] {
            _pool->Return(bullet);
            Destroy(flash);
            Destroy(splash);
        });
    }

    Ref<Transform> _muzzle;
    ProjectileData _projectileData;
    std::optional<Utility::Pooling::VessinPool> _pool;
};
REGISTER_TYPE(TestShootingScript)

class TestProjectileBase : public Component {
public:
    // The projectile is gone once it has arrived.
    virtual void Move(Vector3 targetPosition, float duration) {
        // The target is read in the parent's space here, unlike the world-space hit point in
        // TestShootingScript.
        Tweens::LocalMove(GetTransform(), targetPosition, duration).OnComplete(this, [this] { Destroy(GetNode()); });
    }

protected:
    TestProjectileBase() = default;
};

class TestProjectile final : public TestProjectileBase {};
REGISTER_TYPE(TestProjectile)

class TestLineProjectile final : public TestProjectileBase {
public:
    STORED_FIELDS(_endpointTransform)

    void Move(Vector3 targetPosition, float duration) override {
        // Moves only the endpoint, and sets no completion step, so this node is not destroyed on
        // arrival as it is in the base class.
        Tweens::Move(*_endpointTransform, targetPosition, duration);
    }

private:
    Ref<Transform> _endpointTransform;
};
REGISTER_TYPE(TestLineProjectile)

struct PointTargetPair {
    STORED_FIELDS(PointIdx, TargetTransform)

    int PointIdx = 0;
    Ref<Transform> TargetTransform;
};

// Makes points of a line follow transforms.
class ExtendedLineRenderer final : public Component {
public:
    STORED_FIELDS(_lineRenderer, _pairs)

private:
    void OnUpdate() override {
        // Pairs with an index outside the line are skipped: a line of 2 points takes 0 and 1, but
        // not 2. If two pairs name the same point, the later one wins.
        for (const PointTargetPair& pair : _pairs) {
            if (pair.PointIdx >= 0 && pair.PointIdx < _lineRenderer->PositionCount())
                _lineRenderer->SetPosition(pair.PointIdx, pair.TargetTransform->Position());
        }
    }

    Ref<LineRenderer> _lineRenderer;
    std::vector<PointTargetPair> _pairs;
};
REGISTER_TYPE(ExtendedLineRenderer)

}
