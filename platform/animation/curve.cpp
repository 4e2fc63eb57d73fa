/*
 * Builds a curve from its keys and reads values off it. Load gets time and value pairs from
 * TimedValues, and Prepare turns them into points with slopes. Evaluate then finds the two points
 * around a time and eases between them. Prepare replaces every point and the level flag together,
 * so the two always describe the same keys.
 */
#include "platform/animation/curve.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/assets/data.h"
#include "platform/base/maths.h"

namespace Engine {

float Curve::Evaluate(float time) const {
    if (_points.empty()) return 0;
    // Finds the first point later than the time, so a time exactly on a key starts the span at
    // that key. The two returns below leave only times with a point on either side, as Between
    // requires.
    const size_t next = std::ranges::upper_bound(_points, time, {}, &Point::time) - _points.begin();
    if (next == 0) return _points.front().value;
    if (next == _points.size()) return _points.back().value;
    if (_level) return _points.front().value + 0.0f;
    return Between(_points[next - 1], _points[next], time, _smooth);
}

// Level at the ends and at every turning point; elsewhere the harmonic mean of the slopes on either side.
std::vector<float> Curve::SlopesOf(const std::vector<Key>& keys) {
    const auto slope = [&](size_t i) {
        return (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
    };
    std::vector<float> slopes;
    for (size_t i = 0; i < keys.size(); ++i) {
        float level = 0;
        if (i > 0 && i + 1 < keys.size()) {
            const float before = slope(i - 1);
            const float after = slope(i);
            // Slopes 1 and 3 give 2 / (1 + 1/3) = 1.5, nearer the gentler one. Slopes of opposite
            // sign, or a zero slope, fail the product test, which also keeps zero out of the
            // divisions.
            level = before * after > 0 ? 2 / (1 / before + 1 / after) : 0;
        }
        slopes.push_back(level);
    }
    return slopes;
}

bool Curve::IsLevel(const std::vector<Key>& keys) {
    return std::ranges::all_of(keys, [&](const Key& key) {
        // Comparing bits tells 0 from -0, which == would not.
        return std::isfinite(key.value) &&
               std::bit_cast<uint32_t>(key.value) == std::bit_cast<uint32_t>(keys.front().value);
    });
}

void Curve::Prepare(const std::vector<Key>& keys) {
    const std::vector<float> slopes = SlopesOf(keys);
    _points.clear();
    for (size_t i = 0; i < keys.size(); ++i) _points.push_back({keys[i].time, keys[i].value, slopes[i]});
    _level = IsLevel(keys);
}

void Curve::Load(const Data& data) {
    std::vector<Key> keys;
    for (const auto& [time, value] : TimedValues(data, false)) keys.push_back({time, value->Float()});
    Prepare(keys);
}

std::vector<std::pair<float, const Data*>> TimedValues(const Data& data, bool cycle) {
    std::vector<std::pair<float, const Data*>> values;
    if (data.IsMap()) {
        for (const Data& member : data.Members()) {
            const float time = member.KeyData().Float();
            // Equal times are refused as well, since SlopesOf divides by the difference between
            // neighbours.
            if (!values.empty() && !(time > values.back().first)) member.Fail("the times of keys must rise");
            values.emplace_back(time, &member);
        }
        return values;
    }
    // Four items get times 0, 1/3, 2/3 and 1, or in a cycle 0, 0.25, 0.5 and 0.75. The lower bound
    // of 1 puts a single item at 0 instead of dividing zero by zero.
    const float gaps = std::max(static_cast<float>(data.Items().size()) - (cycle ? 0 : 1), 1.0f);
    for (const Data& item : data.Items()) values.emplace_back(static_cast<float>(values.size()) / gaps, &item);
    return values;
}

}
