// One statistic of one team or user, and one change of it.
#pragma once

#include "platform/base/format.h"

namespace GameCore::CommonGameStatistics {

struct StatisticData {
    float Value = 0;
    float MaxValue = 0;  // The highest value since the entry was made or reset.

    bool operator==(const StatisticData&) const = default;
    std::string ToString() const { return Engine::Format("{0}: {1}, {2}: {3}", "Value", Value, "MaxValue", MaxValue); }
};

struct StatisticChanges {
    float Value = 0;
    float MaxValue = 0;
    float OldValue = 0;
    float OldMaxValue = 0;

    bool operator==(const StatisticChanges&) const = default;
    std::string ToString() const {
        return Engine::Format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}", "Value", Value, "MaxValue", MaxValue,
                              "OldValue", OldValue, "OldMaxValue", OldMaxValue);
    }
};

}
