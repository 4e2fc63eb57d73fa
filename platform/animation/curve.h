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
    explicit Curve(std::vector<Key> keys, bool smooth = true) : _keys(std::move(keys)), _smooth(smooth) { Prepare(); }

    bool IsEmpty() const { return _keys.empty(); }
    const std::vector<Key>& Keys() const { return _keys; }
    // 0 for an empty curve.
    float Evaluate(float time) const { return EvaluateBefore(KeyAfter(time), time); }

    // The index of the first key after the time: 0 before the first key, the count of keys from the last one on.
    // Curves whose keys have the same times can share it.
    size_t KeyAfter(float time) const;
    // The value at a time whose KeyAfter is `next`.
    float EvaluateBefore(size_t next, float time) const;

    void Load(const Data& data);

private:
    // The slopes depend on the keys alone, so they are worked out once.
    void Prepare();
    float SlopeAt(size_t index) const;

    std::vector<Key> _keys;
    std::vector<float> _slopes;
    bool _smooth = true;
    bool _constant = false;  // every key has the same finite value
};

// The values of a list or map of keys with their times. In a `cycle`, a list leaves room for the way back to its start.
std::vector<std::pair<float, const Data*>> TimedValues(const Data& data, bool cycle);

}
