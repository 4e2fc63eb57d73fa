#include "platform/animation/curve.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/assets/data.h"
#include "platform/base/maths.h"

namespace Engine {

size_t Curve::KeyAfter(float time) const {
    return std::ranges::upper_bound(_keys, time, {}, &Key::time) - _keys.begin();
}

float Curve::EvaluateBefore(size_t next, float time) const {
    if (_keys.empty()) return 0;
    if (next == 0) return _keys.front().value;
    if (next == _keys.size()) return _keys.back().value;
    // Between two equal keys the mix below gives the value plus nothing, which makes a negative zero positive.
    if (_constant) return _keys.front().value + 0.0f;

    const Key& from = _keys[next - 1];
    const Key& to = _keys[next];
    const float span = to.time - from.time;
    const float t = (time - from.time) / span;
    if (!_smooth) return LerpUnclamped(from.value, to.value, t);
    const float bulge = span * t * (1 - t) * ((1 - t) * _slopes[next - 1] - t * _slopes[next]);
    return LerpUnclamped(from.value, to.value, t * t * (3 - 2 * t)) + bulge;
}

void Curve::Prepare() {
    _slopes.clear();
    for (size_t i = 0; i < _keys.size(); ++i) _slopes.push_back(SlopeAt(i));
    _constant = std::ranges::all_of(_keys, [&](const Key& key) {
        return std::isfinite(key.value) &&
               std::bit_cast<uint32_t>(key.value) == std::bit_cast<uint32_t>(_keys.front().value);
    });
}

// Level at the ends and at every turning point; elsewhere the harmonic mean of the slopes on either side.
float Curve::SlopeAt(size_t index) const {
    if (index == 0 || index + 1 == _keys.size()) return 0;
    const auto slope = [&](size_t i) {
        return (_keys[i + 1].value - _keys[i].value) / (_keys[i + 1].time - _keys[i].time);
    };
    const float before = slope(index - 1);
    const float after = slope(index);
    return before * after > 0 ? 2 / (1 / before + 1 / after) : 0;
}

void Curve::Load(const Data& data) {
    _keys.clear();
    for (const auto& [time, value] : TimedValues(data, false)) _keys.push_back({time, value->Float()});
    Prepare();
}

std::vector<std::pair<float, const Data*>> TimedValues(const Data& data, bool cycle) {
    std::vector<std::pair<float, const Data*>> values;
    if (data.IsMap()) {
        for (const Data& member : data.Members()) {
            const float time = member.KeyData().Float();
            if (!values.empty() && !(time > values.back().first)) member.Fail("the times of keys must rise");
            values.emplace_back(time, &member);
        }
        return values;
    }
    const float gaps = std::max(static_cast<float>(data.Items().size()) - (cycle ? 0 : 1), 1.0f);
    for (const Data& item : data.Items()) values.emplace_back(static_cast<float>(values.size()) / gaps, &item);
    return values;
}

}
