// Collects time intervals and gives the length of their union, counting overlapping time once.
#pragma once

#include <cstddef>
#include <vector>

namespace Utility::Structures {

class TimeIntervalTree {
public:
    explicit TimeIntervalTree(int capacity = 4) { _intervals.reserve(static_cast<size_t>(capacity)); }

    void InsertInterval(float startTime, float endTime);
    float GetSum() const { return _intervals.empty() ? 0 : _intervals.back().Summ; }
    void Reset() { _intervals.clear(); }

private:
    struct TimeInterval {
        float StartTime;
        float EndTime;
        // The latest end and the length of the union, over this interval and all before it.
        float MaxTime = 0;
        float Summ = 0;
    };

    void RecalculateSum(size_t startIdx);

    // Ascending by start time.
    std::vector<TimeInterval> _intervals;
};

}
