// Scripts that each draw one piece of the game's geometry with debug lines.
#include "game/core/maths/barycentric_coordinates.h"
#include "game/core/maths/interpolation.h"
#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/base/random.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/debug_draw.h"

namespace Scenes::InterpolationScene {

using namespace Engine;

// The Catmull-Rom curve from start to end, as a rainbow trail that begins anew every second.
class InterpolationTest final : public Component {
public:
    STORED_FIELDS(_previous, _start, _end, _next, _tension, _showControlPoints)

private:
    void OnUpdate() override {
        // Repeat wraps both ends into one lap: at 12.30 seconds with a frame of 0.02 they are 0.28
        // and 0.30. Each segment stays for one second, as long as a lap, so the trail vanishes at
        // the back while it grows at the front.
        const float t0 = Repeat(Time::Now() - Time::Delta(), 1), t1 = Repeat(Time::Now(), 1);
        DebugDraw::Line(PointAt(t0), PointAt(t1), Color::FromHsv(t1, 1, 1), 1);
        if (_showControlPoints) DrawControlPoints();
    }

    // The curve runs from _start to _end; _previous and _next just bend it at its ends.
    Vector3 PointAt(float t) const {
        return Utility::Maths::Interpolation::CatmullRom(_previous, _start, _end, _next, t, _tension);
    }

    void DrawControlPoints() const {
        DebugDraw::Line(_previous, _start, Color::White());
        DebugDraw::Line(_start, _end, Color::White());
        DebugDraw::Line(_end, _next, Color::White());
        for (const Vector3& point : {_previous, _start, _end, _next}) DebugDraw::Sphere(point, 0.1f, Color::White());
    }

    Vector3 _previous, _start, _end, _next;
    float _tension = 0.5f;
    bool _showControlPoints = false;
};
REGISTER_TYPE(InterpolationTest)

}

namespace Scenes::CollisionCheck {

using namespace Engine;

// A sphere that is red while it overlaps a collider, and green otherwise.
class CollisionCheckInside final : public Component {
public:
    STORED_FIELDS(_radius)

private:
    void OnFixedUpdate() override { Physics::Simulate(); }

    void OnUpdate() override {
        const Vector3 center = GetTransform().Position();
        // Only whether the count is above zero matters, so the sixteen places of _results do not
        // limit the check.
        const bool overlaps = Physics::OverlapSphere(center, _radius, _results, 0xFFFFu) > 0;
        DebugDraw::Sphere(center, _radius, overlaps ? Color::Red() : Color::Green());
    }

    float _radius = 0;
    std::array<Ref<Collider>, 16> _results;
};
REGISTER_TYPE(CollisionCheckInside)

}

namespace Scenes::AccuracyUtility {

using namespace Engine;

// Space draws the fan of one shot for an accuracy from 0 (widest) to 1; plus and minus change the number of
// projectiles.
class AccuracyTest final : public Component {
public:
    STORED_FIELDS(_accuracy, _projectileCount)

private:
    void OnUpdate() override {
        // Plus wins when both keys go down in one frame. The floor of 1 below keeps the divisions
        // by the count valid.
        const int change = Input::Pressed(Key::Plus) ? 1 : Input::Pressed(Key::Minus) ? -1 : 0;
        _projectileCount = std::max(1, _projectileCount + change);
        if (Input::Pressed(Key::Space)) DrawFan();
    }

    // Level, and within one projectile's share of the spread.
    Vector3 RandomDirection(float count) const {
        // The largest tilt is a quarter turn, scaled by the inaccuracy and shared by the count:
        // accuracy 0.5 and 3 projectiles give 0.5 * 90 / 3 = 15 degrees. For accuracies from 0 to
        // 1 it stays between 0 and 90 degrees, so the positive root below is the right sine.
        const float cosine = std::cos(Random::Shared().Value() * (1 - _accuracy) * (Pi / 2) / count);
        const float sine = std::sqrt(1 - cosine * cosine);
        const float around = Random::Shared().Value() * 2 * Pi;
        const Vector3 direction =
            LookRotation(GetTransform().Forward()) * Vector3(sine * std::cos(around), sine * std::sin(around), cosine);
        return Normalized(Vector3(direction.x, 0, direction.z));
    }

    void DrawFan() const {
        const auto count = static_cast<float>(_projectileCount);
        // Half the angle between neighbours, equal to the largest tilt in RandomDirection.
        // Accuracy 0.5 and 3 projectiles give 15 degrees, so the lines stand at -30, 0 and 30
        // degrees from one random direction. That direction is drawn once, so the whole fan shifts
        // together and its gaps stay even.
        const float step = (1 - _accuracy) * 180 / (2 * count);
        const Vector3 origin = GetTransform().Position();
        Vector3 direction = AngleAxis(-step * (count - 1), Axis::Up) * RandomDirection(count);
        for (int i = 0; i < _projectileCount; ++i) {
            // Repeat drops the whole turn, so the hue moves by 0.131 of the colour circle per line
            // and neighbours are easy to tell apart.
            DebugDraw::Line(origin, origin + direction, Color::FromHsv(Repeat(static_cast<float>(i) * 1.131f, 1), 1, 1),
                            5);
            direction = AngleAxis(2 * step, Axis::Up) * direction;
        }
    }

    float _accuracy = 1;
    int _projectileCount = 1;
};
REGISTER_TYPE(AccuracyTest)

}

// Moves PC to where P's weights in the triangle ABC put it, and blends the corners' rays there. Space draws new rays.
class BarycentricCoordinatesManageTest final : public Engine::Component {
public:
    STORED_FIELDS(A, B, C, P, PC)

    Engine::Ref<Engine::Transform> A, B, C, P, PC;

private:
    void OnStart() override { PickRays(); }

    void OnUpdate() override {
        using namespace Engine;
        if (Input::Pressed(Key::Space)) PickRays();
        const Vector3 a = A->Position(), b = B->Position(), c = C->Position(), p = P->Position();
        DrawCorner(a, b, _rA, Color::Red());
        DrawCorner(b, c, _rB, Color::Green());
        DrawCorner(c, a, _rC, Color::Blue());

        Utility::Maths::BarycentricCoordinates weights;
        // The weights are used whether or not P is inside; the result only halves the alpha of the
        // blended ray.
        const bool inside = Utility::Maths::BarycentricCoordinates::FromTriangle(a, b, c, p, weights);
        const auto [u, v, w] = weights;
        const Vector3 point = a * u + b * v + c * w;
        PC->SetPosition(point);
        // The weights serve as red, green and blue too, matching the corner rays: close to A the
        // line is nearly red. The blend is not normalized, so rays that point apart shorten it.
        DebugDraw::Line(point, point + _rA * u + _rB * v + _rC * w, {u, v, w, inside ? 1 : 0.5f});
    }

    // Called with A to B, B to C and C to A, so the three edges close the triangle.
    void DrawCorner(Engine::Vector3 corner, Engine::Vector3 next, Engine::Vector3 ray, Engine::Color color) const {
        Engine::DebugDraw::Line(corner, next, {1, 0.92f, 0.016f});
        Engine::DebugDraw::Line(corner, P->Position(), {0, 1, 1});
        Engine::DebugDraw::Line(corner, corner + ray, color);
    }

    void PickRays() {
        for (Engine::Vector3* ray : {&_rA, &_rB, &_rC}) *ray = Engine::Random::Shared().OnUnitSphere();
    }

    Engine::Vector3 _rA, _rB, _rC;
};
REGISTER_TYPE(BarycentricCoordinatesManageTest)
