// The served room service under the load of many full rooms.
#pragma once

#include <functional>
#include <string_view>

namespace Bench {

// Reports "full_rooms", the most rooms of 16 players at a match's traffic that one processor serves within the
// latency target, and "relay_ms_p99", the 99th percentile of an event's way from one player to another with 20 rooms.
void MeasureServedRooms(const std::function<void(std::string_view name, double value)>& report);

}
