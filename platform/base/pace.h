// How often something may be done, earned back over time: the one form of every limit that lets a burst through and
// then a steady rate, such as the lines a throttle writes, the rooms an account opens or the accounts an address makes.
#pragma once

#include <algorithm>

namespace Engine {

// `burst` at once, and then one more for every `interval` that passes, up to the burst again. Times are in the
// caller's unit (seconds, milliseconds), from any start, and do not go back. An infinite interval (a rate of 0) gives
// the burst and no more. A limit kept in whole milliseconds is kept exactly: the next one is allowed on the
// millisecond that it is earned. A value; not safe across threads.
class Pace {
public:
    // Rested at `now`: the whole burst may be taken.
    Pace(double burst, double interval, double now) : _burst(burst), _interval(interval), _since(now) {}

    // Whether one more, or `cost` more (bytes, requests), may be done at `now`.
    bool Allows(double now, double cost = 1) const { return _owed - IntervalsSince(now) <= _burst - cost; }
    // Counts what was done at `now`, allowed or not; what is taken beyond the burst is earned back first.
    void Count(double now, double cost = 1);
    // Counts it if it is allowed; false, and nothing counted, where it is not.
    bool Take(double now, double cost = 1);
    // What may be done at `now`: the burst once rested, and below nothing while what was taken beyond it is earned
    // back.
    double Available(double now) const { return _burst - std::max(_owed - IntervalsSince(now), 0.0); }
    // Whether the whole burst is earned back, so that the pace is as a new one and whoever keeps many may forget it.
    bool IsRested(double now) const { return _owed <= IntervalsSince(now); }
    // From when `cost` more is allowed: a time not after `now` where it is allowed now, and infinity where the burst
    // is spent and nothing is earned back.
    double AllowedFrom(double cost = 1) const {
        const double beyond = _owed - _burst + cost;
        return beyond <= 0 ? _since : _since + beyond * _interval;
    }

private:
    // By dividing: a whole number of intervals is then a whole number, also where the interval is infinite (0).
    double IntervalsSince(double now) const { return (now - _since) / _interval; }

    double _burst;
    double _interval;
    // The whole burst is earned back `_owed` intervals after `_since`. Kept as a count from a fixed start rather
    // than as an allowance earned bit by bit, so that no rounding adds up.
    double _since;
    double _owed = 0;
};

}
