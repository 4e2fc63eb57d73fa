/*
 * Answers what the value is at a given time and keeps the history consistent when it is edited. A
 * read finds the last record at or before the time and extends it in a straight line, within its
 * caps. An edit goes through EnsureRecord, the strategy and SettleFrom, in that order, the last
 * deriving the later records again. Record 0 is a sentinel that is never removed, so a lookup
 * always has a record to land on.
 */
#include "game/core/structures/dynamic_value.h"

#include <limits>

#include "platform/base/format.h"

namespace Utility::Structures::DynamicValues {
namespace {

constexpr int InitialHistoryCapacity = 32;

ValueSnapshot Capped(ValueSnapshot state) {
    // The upper cap is tested first, and a NaN fails both tests and passes through unchanged.
    if (state.Value > state.UpperCap) {
        state.Value = state.UpperCap;
    } else if (state.Value < state.LowerCap) {
        state.Value = state.LowerCap;
    }
    return state;
}

ValueSnapshot Extrapolate(const ValueSnapshotDelta& record, float time) {
    ValueSnapshot state = record.Cumulate;
    // A record at time 2 with value 50, delta 10 and upper cap 60 gives 70 at time 4, which is
    // then capped to 60.
    state.Value += (time - record.Time) * state.Delta;
    return Capped(state);
}

}

std::string ValueSnapshot::ToString() const {
    return Engine::Format("Value: {0}, Delta: {1}, LowerCap: {2}, UpperCap: {3}", Value, Delta, LowerCap, UpperCap);
}

std::string ValueSnapshotDelta::ToString() const {
    return Engine::Format("Time: {0}, Cumulate: {1}, Changes: {2}", Time, Cumulate.ToString(), Changes.ToString());
}

DynamicValue::DynamicValue() : _snapshots(InitialHistoryCapacity) {
    _snapshots.AddToRight({-std::numeric_limits<float>::infinity(), ValueSnapshot::Zero, ValueSnapshot::Zero});
}

ValueSnapshot DynamicValue::Evaluate(float time) const {
    return Extrapolate(_snapshots[GetSnapshotIdxByTime(time)], time);
}

void DynamicValue::RemoveNewer(float time) {
    while (Count() > 1 && _snapshots[Count() - 1].Time > time) _snapshots.RemoveEnd(1);
}

void DynamicValue::RemoveNewerInclusive(float time) {
    while (Count() > 1 && _snapshots[Count() - 1].Time >= time) _snapshots.RemoveEnd(1);
}

// Nearly every question is about the present, so the search starts at the newest record.
int DynamicValue::GetSnapshotIdxByTime(float time) const {
    // A NaN time fails every comparison and so ends at record 0.
    int index = Count() - 1;
    while (index > 0 && !(_snapshots[index].Time <= time)) --index;
    return index;
}

int DynamicValue::EnsureRecord(float time) {
    const int previous = GetSnapshotIdxByTime(time);
    // A time has at most one record; a second change at the same time is merged into it.
    if (_snapshots[previous].Time == time) return previous;
    // The new record starts with no change of its own, so inserting it does not alter the course
    // of the value.
    _snapshots.Insert(previous + 1, {time, StateLeadingTo(previous, time), ValueSnapshot::Zero});
    return previous + 1;
}

void DynamicValue::SettleFrom(int index) {
    // The strategy has already put its change into this state, so only the caps remain to be
    // applied.
    _snapshots.PeekItem(index).Cumulate = Capped(_snapshots[index].Cumulate);
    // Must run in ascending order, as each record builds on the one before. With caps 0 and 100, a
    // value of 50 at time 0 and +10 at time 5, adding 45 at time 3 gives 95 there and then 105,
    // capped to 100. Changes keeps the full +10, so undoing the 45 brings back 60.
    for (int later = index + 1; later < Count(); ++later) {
        ValueSnapshotDelta& record = _snapshots.PeekItem(later);
        const ValueSnapshot base = StateLeadingTo(later - 1, record.Time);
        const ValueSnapshot& change = record.Changes;
        record.Cumulate = Capped({base.Value + change.Value, base.Delta + change.Delta, base.LowerCap + change.LowerCap,
                                  base.UpperCap + change.UpperCap});
    }
}

// The initial record extrapolates to NaN, which must not get into the history.
ValueSnapshot DynamicValue::StateLeadingTo(int previousIndex, float time) const {
    return previousIndex == 0 ? ValueSnapshot::Zero : Extrapolate(_snapshots[previousIndex], time);
}

}
