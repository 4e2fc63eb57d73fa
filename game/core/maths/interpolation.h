// Moves values along shaped paths: easing functions, Hermite, Bézier and Catmull-Rom curves, and lazy sequences that
// step along them over frame time or in a fixed number of slices.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/base/maths.h"
#include "platform/base/tracked.h"

namespace Engine {
class Transform;
}

namespace Utility::Maths {

// Computes one point per step, reading its nodes afresh each time, so it follows transforms that move. Every walk
// starts from the beginning.
class PointSequence {
public:
    // Gives the next point, or nothing at the end; a copy of an unused one is a new walk.
    using Walk = std::function<std::optional<Engine::Vector3>()>;

    class Iterator {
    public:
        explicit Iterator(Walk walk) : _walk(std::move(walk)), _current(_walk()) {}

        Engine::Vector3 operator*() const { return *_current; }
        void operator++() { _current = _walk(); }
        bool operator==(std::default_sentinel_t) const { return !_current; }

    private:
        Walk _walk;
        std::optional<Engine::Vector3> _current;
    };

    explicit PointSequence(Walk walk) : _walk(std::move(walk)) {}

    Iterator begin() const { return Iterator(_walk); }
    std::default_sentinel_t end() const { return {}; }

private:
    Walk _walk;
};

class Interpolation {
    using Vector3 = Engine::Vector3;

public:
    enum class EaseType : int {
        Linear,
        EaseInQuad,
        EaseOutQuad,
        EaseInOutQuad,
        EaseInCubic,
        EaseOutCubic,
        EaseInOutCubic,
        EaseInQuart,
        EaseOutQuart,
        EaseInOutQuart,
        EaseInQuint,
        EaseOutQuint,
        EaseInOutQuint,
        EaseInSine,
        EaseOutSine,
        EaseInOutSine,
        EaseInExpo,
        EaseOutExpo,
        EaseInOutExpo,
        EaseInCirc,
        EaseOutCirc,
        EaseInOutCirc,
    };

    // The second argument is the distance to travel, not the end value. t is not clamped.
    using EaseFunction = std::function<float(float start, float distance, float t)>;
    template <class T>
    using ToVector3 = std::function<Vector3(const T&)>;

    // The control points of a curve: fixed vectors, the world positions of transforms, or anything with a position.
    class Nodes {
    public:
        Nodes(std::vector<Vector3> points);
        Nodes(std::vector<Engine::Ref<Engine::Transform>> nodes);
        template <class T>
        Nodes(std::vector<T> nodes, std::type_identity_t<ToVector3<T>> toVector3)
            : _count(nodes.size()),
              _point([nodes = std::move(nodes), toVector3](size_t i) { return toVector3(nodes[i]); }) {}

        size_t Count() const { return _count; }
        Vector3 operator[](size_t index) const { return _point(index); }

    private:
        size_t _count;
        std::function<Vector3(size_t)> _point;
    };

    static EaseFunction Ease(EaseType type);

    // A duration gives one point per step, advanced by the frame's time; the last may lie a little past the end.
    // Slices give that many points between the two ends, and both ends.
    static PointSequence GenerateEase(EaseFunction ease, Vector3 start, Vector3 end, float duration);
    static PointSequence GenerateEase(EaseFunction ease, Vector3 start, Vector3 end, int slices);
    static PointSequence GenerateBezier(EaseFunction ease, Nodes nodes, float duration);
    static PointSequence GenerateBezier(EaseFunction ease, Nodes nodes, int slices);
    // Passes through every node, with `slices` points between neighbours. A loop never ends.
    static PointSequence GenerateCatmullRom(Nodes nodes, int slices, float tension = 0.5f, bool loop = false);

    static Vector3 Hermit(Vector3 start, Vector3 end, Vector3 tanStart, Vector3 tanEnd, float t);
    // Of unit length, or zero where the curve stands still.
    static Vector3 HermitTangent(Vector3 start, Vector3 end, Vector3 tanStart, Vector3 tanEnd, float t);
    // A point between start and end.
    static Vector3 CatmullRom(Vector3 previous, Vector3 start, Vector3 end, Vector3 next, float t,
                              float tension = 0.5f);
};

}
