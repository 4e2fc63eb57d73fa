/*
 * Builds lazy point sequences, whose closures hold the state of a walk. Eased lines and Bézier
 * curves share one path: a timer or a counter supplies the curve parameter, and DriveBezier
 * rereads the nodes and reduces them to one point by repeated easing. Catmull-Rom sequences count
 * their own steps and blend four neighbouring nodes. The Hermite functions stand alone and work on
 * the values passed in.
 */
#include "game/core/maths/interpolation.h"

#include <algorithm>
#include <cmath>

#include "game/core/maths/math_utils.h"
#include "platform/base/clock.h"
#include "platform/base/errors.h"
#include "platform/scene/node.h"

namespace Utility::Maths {
namespace {

using Engine::Vector3;

// A timed sequence steps a little past 1, where the circle has ended.
float CircleRoot(float v) { return std::sqrt(std::max(1 - v * v, 0.0f)); }

// Joins two formulas at half time. u runs from 0 to 1 in the first and from 1 to 2 in the second,
// which shifts it itself: t = 0.75 calls second with u = 1.5.
float EaseInOut(float t, float b, float c, float (*first)(float b, float c, float u),
                float (*second)(float b, float c, float u)) {
    const float u = 2 * t;
    return u < 1 ? first(b, c, u) : second(b, c, u);
}

// Each ease is evaluated as its own formula is written, b the start and c the distance, so that it rounds as that
// formula does.
float Eased(Interpolation::EaseType type, float b, float c, float t) {
    using Type = Interpolation::EaseType;
    constexpr float HalfPi = MathUtils::Pi2;
    constexpr float Pi = MathUtils::Pi;
    switch (type) {
        case Type::Linear: return c * t + b;
        case Type::EaseInQuad: return c * t * t + b;
        case Type::EaseOutQuad: return -c * t * (t - 2) + b;
        case Type::EaseInOutQuad:
            return EaseInOut(
                t, b, c, [](float b, float c, float u) { return c / 2 * u * u + b; },
                [](float b, float c, float u) {
                    // This half shifts by 1, unlike the higher powers, which shift by 2. At u = 1,
                    // v is 0 and the result is c / 2 + b, where the first half ends.
                    const float v = u - 1;
                    return -c / 2 * (v * (v - 2) - 1) + b;
                });
        case Type::EaseInCubic: return c * t * t * t + b;
        case Type::EaseOutCubic: {
            const float v = t - 1;
            return c * (v * v * v + 1) + b;
        }
        case Type::EaseInOutCubic:
            return EaseInOut(
                t, b, c, [](float b, float c, float u) { return c / 2 * u * u * u + b; },
                [](float b, float c, float u) {
                    // v runs from -1 to 0, so the bracket goes from 1 to 2 and the value from half
                    // the distance to all of it.
                    const float v = u - 2;
                    return c / 2 * (v * v * v + 2) + b;
                });
        case Type::EaseInQuart: return c * t * t * t * t + b;
        case Type::EaseOutQuart: {
            const float v = t - 1;
            return -c * (v * v * v * v - 1) + b;
        }
        case Type::EaseInOutQuart:
            return EaseInOut(
                t, b, c, [](float b, float c, float u) { return c / 2 * u * u * u * u + b; },
                [](float b, float c, float u) {
                    // An even power loses the sign of v, so the bracket runs from -1 to -2 and the
                    // factor in front is negative to match.
                    const float v = u - 2;
                    return -c / 2 * (v * v * v * v - 2) + b;
                });
        case Type::EaseInQuint: return c * t * t * t * t * t + b;
        case Type::EaseOutQuint: {
            const float v = t - 1;
            return c * (v * v * v * v * v + 1) + b;
        }
        case Type::EaseInOutQuint:
            return EaseInOut(
                t, b, c, [](float b, float c, float u) { return c / 2 * u * u * u * u * u + b; },
                [](float b, float c, float u) {
                    const float v = u - 2;
                    return c / 2 * (v * v * v * v * v + 2) + b;
                });
        case Type::EaseInSine: return -c * std::cos(t * HalfPi) + c + b;
        case Type::EaseOutSine: return c * std::sin(t * HalfPi) + b;
        case Type::EaseInOutSine: return -c / 2 * (std::cos(Pi * t) - 1) + b;
        // The exponential eases stop just short of their ends: at t = 0 this one has already
        // covered 2^-10 of the distance, about 0.001.
        case Type::EaseInExpo: return c * std::exp2(10 * (t - 1)) + b;
        case Type::EaseOutExpo: return c * (-std::exp2(-10 * t) + 1) + b;
        case Type::EaseInOutExpo:
            return EaseInOut(
                t, b, c, [](float b, float c, float u) { return c / 2 * std::exp2(10 * (u - 1)) + b; },
                [](float b, float c, float u) { return c / 2 * (-std::exp2(-10 * (u - 1)) + 2) + b; });
        case Type::EaseInCirc: return -c * (CircleRoot(t) - 1) + b;
        case Type::EaseOutCirc: return c * CircleRoot(t - 1) + b;
        case Type::EaseInOutCirc:
            return EaseInOut(
                t, b, c, [](float b, float c, float u) { return -c / 2 * (CircleRoot(u) - 1) + b; },
                [](float b, float c, float u) { return c / 2 * (CircleRoot(u - 2) + 1) + b; });
    }
    // Reached only with a number outside the enumeration, which Ease rejects before it builds a
    // function.
    return b;
}

// Gives the curve parameter of each step, or nothing at the end.
using Driver = std::function<std::optional<float>()>;

Driver GenerateTimer(float duration) {
    return [duration, elapsed = 0.0f, started = false]() mutable -> std::optional<float> {
        // Tested before the frame's time is added, so the last step may pass 1: a duration of 1
        // with frames of 0.4 gives 0, 0.4, 0.8 and 1.2. A zero, negative or NaN duration gives no
        // step.
        if (!(elapsed < duration)) return std::nullopt;
        // The first step adds no time, so the walk starts exactly at 0.
        if (std::exchange(started, true)) elapsed += Engine::Time::Delta();
        return elapsed / duration;
    };
}

Driver GenerateCounter(int slices) {
    // Three slices make last = 4 and give 0, 0.25, 0.5, 0.75 and 1. Dividing whole numbers keeps
    // rounding errors from adding up, and the end is exactly 1.
    return [last = slices + 1, step = 0]() mutable -> std::optional<float> {
        if (step > last) return std::nullopt;
        return static_cast<float>(step++) / static_cast<float>(last);
    };
}

Vector3 Bezier(const Interpolation::EaseFunction& ease, std::vector<Vector3>& points, float t) {
    // Each pass replaces the points with eased points between neighbours, one fewer each time.
    // With a linear ease, 0, 4, 8 at t = 0.25 become 1, 5 and then 2. The list must not be empty,
    // or size() - 1 would wrap.
    for (size_t level = points.size() - 1; level > 0; --level) {
        for (size_t i = 0; i < level; ++i) {
            // i ascends, so points[i + 1] still holds the value of the previous level.
            const Vector3 distance = points[i + 1] - points[i];
            for (int axis = 0; axis < 3; ++axis) points[i][axis] = ease(points[i][axis], distance[axis], t);
        }
    }
    return points.front();
}

PointSequence DriveBezier(Interpolation::EaseFunction ease, Interpolation::Nodes nodes, Driver driver) {
    return PointSequence([=, points = std::vector<Vector3>(nodes.Count())]() mutable -> std::optional<Vector3> {
        // With fewer than two nodes the driver is not asked, and the sequence ends at once.
        const std::optional<float> t = points.size() < 2 ? std::nullopt : driver();
        if (!t) return std::nullopt;
        // Bezier works in place, so the buffer has to be refilled before each step.
        for (size_t i = 0; i < points.size(); ++i) points[i] = nodes[i];
        return Bezier(ease, points, *t);
    });
}

}

Interpolation::Nodes::Nodes(std::vector<Vector3> points) : Nodes(std::move(points), std::identity()) {}

Interpolation::Nodes::Nodes(std::vector<Engine::Ref<Engine::Transform>> nodes)
    : Nodes(std::move(nodes), [](const Engine::Ref<Engine::Transform>& node) { return node->Position(); }) {}

Interpolation::EaseFunction Interpolation::Ease(EaseType type) {
    const auto number = static_cast<int>(type);
    if (type < EaseType::Linear || type > EaseType::EaseInOutCirc) {
        throw Engine::ArgumentOutOfRangeError("There is no ease " + std::to_string(number) + ".", "type");
    }
    return [type](float start, float distance, float t) { return Eased(type, start, distance, t); };
}

// A Bézier curve of two points is the eased line between them.
PointSequence Interpolation::GenerateEase(EaseFunction ease, Vector3 start, Vector3 end, float duration) {
    return GenerateBezier(std::move(ease), std::vector{start, end}, duration);
}

PointSequence Interpolation::GenerateEase(EaseFunction ease, Vector3 start, Vector3 end, int slices) {
    return GenerateBezier(std::move(ease), std::vector{start, end}, slices);
}

PointSequence Interpolation::GenerateBezier(EaseFunction ease, Nodes nodes, float duration) {
    return DriveBezier(std::move(ease), std::move(nodes), GenerateTimer(duration));
}

PointSequence Interpolation::GenerateBezier(EaseFunction ease, Nodes nodes, int slices) {
    return DriveBezier(std::move(ease), std::move(nodes), GenerateCounter(slices));
}

PointSequence Interpolation::GenerateCatmullRom(Nodes nodes, int slices, float tension, bool loop) {
    const auto count = static_cast<int64_t>(nodes.Count());
    // The number of steps from one node to the next. Negative slices count as none.
    const int64_t steps = int64_t{std::max(slices, 0)} + 1;
    const auto node = [nodes, count, loop](int64_t index) {
        // A neighbour beyond an open end repeats the end node, while a loop wraps round. The index
        // is never below -1, so adding count once is enough.
        return nodes[static_cast<size_t>(loop ? (index + count) % count : std::clamp<int64_t>(index, 0, count - 1))];
    };
    return PointSequence([=, given = int64_t{0}]() mutable -> std::optional<Vector3> {
        // An open curve gives (count - 1) * steps + 1 points: three nodes with one slice give
        // five.
        if (count < 2 || (!loop && given > (count - 1) * steps)) return std::nullopt;
        const int64_t step = given++ - 1;
        // The first node is given by itself. Later steps have t above 0 and up to 1, so a node
        // where two segments meet is given once, as the end of the earlier one.
        if (step < 0) return node(0);
        const int64_t segment = step / steps;
        const float t = static_cast<float>(step % steps + 1) / static_cast<float>(steps);
        return CatmullRom(node(segment - 1), node(segment), node(segment + 1), node(segment + 2), t, tension);
    });
}

Vector3 Interpolation::Hermit(Vector3 start, Vector3 end, Vector3 tanStart, Vector3 tanEnd, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // The weights leave only start at t = 0 and only end at t = 1.
    return (2 * t3 - 3 * t2 + 1) * start + (t3 - 2 * t2 + t) * tanStart + (3 * t2 - 2 * t3) * end + (t3 - t2) * tanEnd;
}

Vector3 Interpolation::HermitTangent(Vector3 start, Vector3 end, Vector3 tanStart, Vector3 tanEnd, float t) {
    const float t2 = t * t;
    // The factors are the derivatives of those in Hermit, so the two have to change together.
    return Engine::Normalized((6 * t2 - 6 * t) * start + (3 * t2 - 4 * t + 1) * tanStart + (6 * t - 6 * t2) * end +
                              (3 * t2 - 2 * t) * tanEnd);
}

Vector3 Interpolation::CatmullRom(Vector3 previous, Vector3 start, Vector3 end, Vector3 next, float t, float tension) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Equals the Hermite curve with tangents tension * (end - previous) and tension * (next -
    // start). At t = 0.5 and tension 0.5 the weights are -1/16, 9/16, 9/16 and -1/16.
    return tension * (2 * t2 - t - t3) * previous + (1 + (tension - 3) * t2 + (2 - tension) * t3) * start +
           (tension * t + (3 - 2 * tension) * t2 + (tension - 2) * t3) * end + tension * (t3 - t2) * next;
}

}
