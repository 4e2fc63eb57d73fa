// The recent history of one sampled value, in a fixed ring, readable by offset, tick or time.
// The owner appends exactly one value per step; nothing checks that.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/maths.h"

namespace Utility::Structures {

// Every slot holds initValue from the start, so a read made before enough values were appended
// returns that value instead of failing.
template <class TValue>
class RoundedValueRecorder {
public:
    // recordInterval is how far back the history reaches and delta the step, both in ticks or both in seconds.
    RoundedValueRecorder(float recordInterval, float delta, const TValue& initValue)
        : RecordInterval(recordInterval), Delta(delta), _values(SlotsFor(recordInterval, delta), initValue) {}
    virtual ~RoundedValueRecorder() = default;

    int Capacity() const { return static_cast<int>(_values.size()); }

    // The pointer moves first and the write follows, so _pointer names the newest value, and the
    // slot overwritten held the oldest.
    void AppendValue(const TValue& value) {
        _pointer = RoundPointer(_pointer + 1);
        _values[static_cast<size_t>(_pointer)] = value;
    }

    // Any integer wraps into the ring, so an offset that reaches too far back returns a newer
    // value without notice: with 4 slots, offset -4 reads the newest. The derived recorders limit
    // the offset for this reason.
    TValue GetValueAtPointer(int pointer) const { return _values[static_cast<size_t>(RoundPointer(pointer))]; }
    // 0 is the newest value, -1 the one before it.
    TValue GetValueAtOffset(int pointerOffset) const { return GetValueAtPointer(_pointer + pointerOffset); }

    // Leaves zeros, not the initial value.
    virtual void Reset() { std::fill(_values.begin(), _values.end(), ZeroValue()); }

protected:
    TValue OldestValue() const { return GetValueAtOffset(1 - Capacity()); }

    const float RecordInterval;
    const float Delta;

private:
    // One slot more than the steps, because a span of n steps has n + 1 samples: interval 1 with
    // step 0.3 gives 4 steps, so 5 slots. Even interval 0 gives one slot, which keeps RoundPointer
    // from dividing by zero.
    static size_t SlotsFor(float recordInterval, float delta) {
        // Written as a negation so that NaN is refused too.
        if (!(delta > 0)) throw Engine::ArgumentOutOfRangeError("The step must be positive.", "delta");
        if (!(recordInterval >= 0)) {
            throw Engine::ArgumentOutOfRangeError("The interval cannot be negative.", "recordInterval");
        }
        return static_cast<size_t>(Engine::CeilToInt(recordInterval / delta)) + 1;
    }

    static TValue ZeroValue() {
        if constexpr (std::is_same_v<TValue, Engine::Quaternion>) return Engine::Quaternion(0, 0, 0, 0);
        return TValue{};
    }

    // In C++ the remainder takes the sign of the dividend, so a second step is needed for negative
    // pointers: with 5 slots, -2 gives -2, then 3.
    int RoundPointer(int pointer) const { return (pointer % Capacity() + Capacity()) % Capacity(); }

    std::vector<TValue> _values;
    int _pointer = 0;
};

template <class TValue>
class TickBasedValueRecorder : public RoundedValueRecorder<TValue> {
public:
    using RoundedValueRecorder<TValue>::RoundedValueRecorder;

    // This hides the base method and does not override it. An append through a base reference
    // would leave LastAppendTick behind the ring.
    void AppendValue(const TValue& value, uint16_t tick) {
        RoundedValueRecorder<TValue>::AppendValue(value);
        LastAppendTick = tick;
    }

    // A tick outside the history reads its nearer end.
    TValue EvaluateValue(uint16_t tick) const {
        // Both ticks are promoted to int, so the difference can be negative: after tick 100, tick
        // 97 gives -3 and tick 105 is held at 0. The offset counts appends, which matches ticks
        // when one value is appended per tick.
        const int offset = std::min(tick - LastAppendTick, 0);
        if (static_cast<float>(offset) > -this->RecordInterval) return this->GetValueAtOffset(offset);
        return this->OldestValue();
    }

    // The write position stays where it is, which makes no difference once the slots are all
    // equal.
    void Reset() override {
        RoundedValueRecorder<TValue>::Reset();
        LastAppendTick = 0;
    }

protected:
    uint16_t LastAppendTick = 0;
};

template <class TValue>
class TimeBasedValueRecorder : public RoundedValueRecorder<TValue> {
public:
    using RoundedValueRecorder<TValue>::RoundedValueRecorder;

    void AppendValue(const TValue& value, float time) {
        RoundedValueRecorder<TValue>::AppendValue(value);
        LastAppendTime = time;
    }

    // Without interpolation, the sample at or before the time.
    TValue EvaluateValue(float time, bool interpolate) const {
        const float offset = std::min(time - LastAppendTime, 0.0f);
        // The negated test sends NaN to the oldest value as well, before it could be converted to
        // an integer.
        if (!(offset > -this->RecordInterval)) return this->OldestValue();

        // Offsets are negative, so rounding down goes to the older sample. With step 0.1, offset
        // -0.25 gives older -3, newer -2 and weight 0.5.
        const int older = Engine::FloorToInt(offset / this->Delta);
        const int newer = Engine::CeilToInt(offset / this->Delta);
        if (!interpolate || older == newer) return this->GetValueAtOffset(older);
        const float weight = (offset - static_cast<float>(older) * this->Delta) / this->Delta;
        return LerpValue(this->GetValueAtOffset(older), this->GetValueAtOffset(newer), weight);
    }

    void Reset() override {
        RoundedValueRecorder<TValue>::Reset();
        LastAppendTime = 0;
    }

protected:
    // Here t is 0 at the older value, valueA, and 1 at the newer one, valueB.
    virtual TValue LerpValue(const TValue& valueA, const TValue& valueB, float t) const = 0;

    float LastAppendTime = 0;
};

class FloatRecorder final : public TimeBasedValueRecorder<float> {
public:
    FloatRecorder(float recordInterval, float delta, float initValue = 0)
        : TimeBasedValueRecorder(recordInterval, delta, initValue) {}

protected:
    // The clamp absorbs rounding errors that push the weight slightly outside 0 to 1.
    float LerpValue(const float& valueA, const float& valueB, float t) const override {
        return valueA + (valueB - valueA) * std::clamp(t, 0.0f, 1.0f);
    }
};

using QuaternionRecorder = TickBasedValueRecorder<Engine::Quaternion>;
using Vector3Recorder = TickBasedValueRecorder<Engine::Vector3>;

}
