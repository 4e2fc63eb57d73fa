/*
 * Keeps the intervals sorted by start, each with the latest end and the union length so far, so
 * the last one holds the total. An insertion leaves the entries before its slot valid, and only
 * the rest are computed again.
 */
#include "game/core/structures/time_interval_tree.h"

#include <algorithm>

namespace Utility::Structures {

void TimeIntervalTree::InsertInterval(float startTime, float endTime) {
    size_t slot = _intervals.size();
    while (slot > 0 && _intervals[slot - 1].StartTime > startTime) --slot;
    _intervals.insert(_intervals.begin() + static_cast<std::ptrdiff_t>(slot), {startTime, endTime});
    RecalculateSum(slot);
}

void TimeIntervalTree::RecalculateSum(size_t startIdx) {
    for (size_t i = startIdx; i < _intervals.size(); ++i) {
        TimeInterval& interval = _intervals[i];
        const float coveredUntil = i > 0 ? _intervals[i - 1].MaxTime : interval.StartTime;
        const float sumBefore = i > 0 ? _intervals[i - 1].Summ : 0;
        if (coveredUntil > interval.StartTime) {
            interval.MaxTime = std::max(coveredUntil, interval.EndTime);
            // Adds only what reaches past the covered time: after 0 to 4, the interval 2 to 6 adds
            // 2 and makes 6, while 1 to 3 adds nothing.
            interval.Summ = sumBefore + (interval.MaxTime - coveredUntil);
        } else {
            interval.MaxTime = interval.EndTime;
            interval.Summ = sumBefore + (interval.EndTime - interval.StartTime);
        }
    }
}

}
