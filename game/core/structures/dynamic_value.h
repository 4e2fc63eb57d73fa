// A number that moves linearly between two caps, such as health or shields, kept as a history of timed changes.
// A change may be made in the past: every later record is then derived again from the change that it recorded.
#pragma once

#include <cmath>
#include <string>

#include "game/collections/deque.h"

namespace Utility::Structures::DynamicValues {

struct ValueSnapshot {
    static const ValueSnapshot Zero;

    float Value = 0;
    // Change per second.
    float Delta = 0;
    float LowerCap = 0;
    float UpperCap = 0;

    bool operator==(const ValueSnapshot&) const = default;
    std::string ToString() const;
};

inline constexpr ValueSnapshot ValueSnapshot::Zero{};

struct ValueSnapshotDelta {
    ValueSnapshotDelta() = default;
    ValueSnapshotDelta(float time, ValueSnapshot cumulate, ValueSnapshot changes)
        : Cumulate(cumulate), Changes(changes), Time(time) {}

    bool operator==(const ValueSnapshotDelta&) const = default;
    std::string ToString() const;

    // The state reached at this time, after the change.
    ValueSnapshot Cumulate;
    // The change made at this time, relative to what the previous record leads to.
    ValueSnapshot Changes;
    float Time = 0;
};

// Changes a record's state and its recorded change together.
template <class T>
concept IModifyStrategy = requires(T strategy, ValueSnapshot& snapshot) {
    strategy.Modify(0.0f, snapshot, snapshot);
};

class DynamicValue {
public:
    DynamicValue();
    explicit DynamicValue(float /*timeBuffer*/) : DynamicValue() {}

    // Record 0 lies at minus infinity; times before the first real record read as NaN.
    int Count() const { return _snapshots.Count(); }
    ValueSnapshotDelta operator[](int index) const { return _snapshots[index]; }
    auto begin() const { return _snapshots.begin(); }
    auto end() const { return _snapshots.end(); }

    void Evaluate(float time, ValueSnapshot& eval) const { eval = Evaluate(time); }
    ValueSnapshot Evaluate(float time) const;
    float EvaluateValue(float time) const { return Evaluate(time).Value; }
    float EvaluateDelta(float time) const { return Evaluate(time).Delta; }
    float EvaluateLowerCap(float time) const { return Evaluate(time).LowerCap; }
    float EvaluateUpperCap(float time) const { return Evaluate(time).UpperCap; }

    // A time that is not finite is ignored.
    template <IModifyStrategy TStrategy>
    void ModifyValue(float time, TStrategy modifyStrategy) {
        if (!std::isfinite(time)) return;
        const int index = EnsureRecord(time);
        ValueSnapshotDelta& record = _snapshots.PeekItem(index);
        modifyStrategy.Modify(time, record.Cumulate, record.Changes);
        SettleFrom(index);
    }

    void RemoveNewer(float time);
    void RemoveNewerInclusive(float time);
    // The last record at or before the time.
    int GetSnapshotIdxByTime(float time) const;

private:
    int EnsureRecord(float time);
    void SettleFrom(int index);
    ValueSnapshot StateLeadingTo(int previousIndex, float time) const;

    Collections::Deque<ValueSnapshotDelta> _snapshots;
};

namespace Strategies {

using SnapshotField = float ValueSnapshot::*;

template <SnapshotField Field>
class AddTo {
public:
    explicit AddTo(float amount) : _amount(amount) {}

    void Modify(float, ValueSnapshot& accumulated, ValueSnapshot& changes) const {
        accumulated.*Field += _amount;
        changes.*Field += _amount;
    }

private:
    float _amount;
};

// The record keeps the change and not the result, so a set value moves along when its past changes.
template <SnapshotField Field>
class SetTo {
public:
    explicit SetTo(float target) : _target(target) {}

    void Modify(float, ValueSnapshot& accumulated, ValueSnapshot& changes) const {
        changes.*Field = _target - (accumulated.*Field - changes.*Field);
        accumulated.*Field = _target;
    }

private:
    float _target;
};

// Substitutes the record's own change.
template <SnapshotField Field>
class ReplaceChange {
public:
    explicit ReplaceChange(float change) : _change(change) {}

    void Modify(float, ValueSnapshot& accumulated, ValueSnapshot& changes) const {
        accumulated.*Field = accumulated.*Field - changes.*Field + _change;
        changes.*Field = _change;
    }

private:
    float _change;
};

using AddValue = AddTo<&ValueSnapshot::Value>;
using AddDelta = AddTo<&ValueSnapshot::Delta>;
using SetValue = SetTo<&ValueSnapshot::Value>;
using SetDelta = SetTo<&ValueSnapshot::Delta>;
using SetLowerCap = SetTo<&ValueSnapshot::LowerCap>;
using SetUpperCap = SetTo<&ValueSnapshot::UpperCap>;
using ReplaceValue = ReplaceChange<&ValueSnapshot::Value>;
using ReplaceDelta = ReplaceChange<&ValueSnapshot::Delta>;

template <IModifyStrategy TA, IModifyStrategy TB>
class Combination {
public:
    Combination(TA a, TB b) : _a(a), _b(b) {}

    void Modify(float time, ValueSnapshot& accumulated, ValueSnapshot& changes) {
        _a.Modify(time, accumulated, changes);
        _b.Modify(time, accumulated, changes);
    }

private:
    TA _a;
    TB _b;
};

}

}
