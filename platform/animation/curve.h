// A value over time, given by keys. Between keys it eases without ever overshooting them; outside them it holds.
// In content: a map from time to value, {0: 0, 0.8: 1, 1: 0}, or a list of values spread evenly from 0 to 1.
#pragma once

#include <cstddef>
#include <vector>

namespace Engine {

class Data;

class Curve {
public:
    struct Key {
        float time = 0;
        float value = 0;
    };

    Curve() = default;
    // In order of time. A curve that is not smooth goes straight from key to key.
    explicit Curve(const std::vector<Key>& keys, bool smooth = true) : _smooth(smooth) { Prepare(keys); }

    bool IsEmpty() const { return _points.empty(); }
    // 0 for an empty curve.
    float Evaluate(float time) const { return EvaluateBefore(KeyAfter(time), time); }

    // The index of the first key after the time: 0 before the first key, the count of keys from the last one on.
    // Curves whose keys have the same times can share it.
    size_t KeyAfter(float time) const {
        size_t first = 0, count = _points.size();
        while (count > 0) {
            const size_t half = count / 2;
            if (time < _points[first + half].time) {
                count = half;
            } else {
                first += half + 1;
                count -= half + 1;
            }
        }
        return first;
    }

    // Whether every key has the same value. Then only whether a time is before, among or after the keys counts, and
    // this tells that by two comparisons: 0, 1 or the count of keys.
    bool IsLevel() const { return _constant; }
    size_t LevelKeyAfter(float time) const {
        if (_points.empty() || time < _points.front().time) return 0;
        return time < _points.back().time ? 1 : _points.size();
    }

    // The value at a time whose KeyAfter is `next`.
    float EvaluateBefore(size_t next, float time) const {
        if (_points.empty()) return 0;
        if (next == 0) return _points.front().value;
        if (next == _points.size()) return _points.back().value;
        return Within(next, time);
    }
    // The same, for a `next` that lies among the keys.
    float Within(size_t next, float time) const {
        // Between two equal keys the mix gives the value plus nothing, which makes a negative zero positive.
        if (_constant) return _points.front().value + 0.0f;
        return Between(_points[next - 1], _points[next], time);
    }
    size_t KeyCount() const { return _points.size(); }

    void Load(const Data& data);

private:
    // A key with its slope, which depends on the keys alone and so is worked out once.
    struct Point {
        float time = 0;
        float value = 0;
        float slope = 0;
    };

    void Prepare(const std::vector<Key>& keys);
    float Between(const Point& from, const Point& to, float time) const;

    std::vector<Point> _points;
    bool _smooth = true;
    bool _constant = false;  // every key has the same finite value
};

// The values of a list or map of keys with their times. In a `cycle`, a list leaves room for the way back to its start.
std::vector<std::pair<float, const Data*>> TimedValues(const Data& data, bool cycle);

}
