// A value over time, given by keys. Between keys it eases without ever overshooting them; outside them it holds.
// In content: a map from time to value, {0: 0, 0.8: 1, 1: 0}, or a list of values spread evenly from 0 to 1.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/maths.h"

namespace Engine {

class Data;

class Curve {
public:
    struct Key {
        float time = 0;
        float value = 0;
    };

    // A key with its slope, which depends on the keys alone and so is worked out once.
    struct Point {
        float time = 0;
        float value = 0;
        float slope = 0;
    };

    Curve() = default;
    // In order of time. A curve that is not smooth goes straight from key to key.
    explicit Curve(const std::vector<Key>& keys, bool smooth = true) : _smooth(smooth) { Prepare(keys); }

    bool IsEmpty() const { return _points.empty(); }
    // 0 for an empty curve.
    float Evaluate(float time) const;

    void Load(const Data& data);

    // What a curve of these keys knows of them, for keepers of keys that share one search.
    static std::vector<float> SlopesOf(const std::vector<Key>& keys);
    // Whether every key has the same finite value. Among such keys the value plus nothing is what the easing gives,
    // which makes a negative zero positive.
    static bool IsLevel(const std::vector<Key>& keys);
    // Where a time lies between the times of two keys, from <= time < to: what the easing takes from the times
    // alone, worked out once for all the values that have keys at those two times.
    struct Span {
        Span() = default;
        Span(float from, float to, float time)
            : span(to - from),
              t((time - from) / span),
              rest(1 - t),
              reach(span * t * rest),
              eased(t * t * (3 - 2 * t)) {}

        float Between(float fromValue, float fromSlope, float toValue, float toSlope, bool smooth) const {
            if (!smooth) return LerpUnclamped(fromValue, toValue, t);
            return LerpUnclamped(fromValue, toValue, eased) + reach * (rest * fromSlope - t * toSlope);
        }

        float span, t, rest, reach, eased;
    };

    // Between two keys, from.time <= time < to.time.
    static float Between(const Point& from, const Point& to, float time, bool smooth) {
        return Span(from.time, to.time, time).Between(from.value, from.slope, to.value, to.slope, smooth);
    }

private:
    void Prepare(const std::vector<Key>& keys);

    std::vector<Point> _points;
    bool _smooth = true;
    bool _level = false;
};

// The values of a list or map of keys with their times. In a `cycle`, a list leaves room for the way back to its start.
std::vector<std::pair<float, const Data*>> TimedValues(const Data& data, bool cycle);

}
