// What the managing client remembers about an entity's replicated states, so that it can send only what changed.
#pragma once

#include <array>
#include <cstdint>

#include "platform/base/enum_names.h"

namespace GameCore::Entities::Network::Snapshots {

// The two-bit code of one state in one snapshot. A payload follows for the last two.
enum class SnapshotDeltaState : std::uint8_t { Skipped = 0, Removed = 1, Replaced = 2, Added = 3 };
ENUM_NAMES(SnapshotDeltaState, Skipped, Removed, Replaced, Added)

// What the other clients were last told about a state. Removed also stands for "never sent".
enum class SnapshotState : std::uint8_t { Removed = 0, Replaced = 1, Added = 2 };
ENUM_NAMES(SnapshotState, Removed, Replaced, Added)

// The most states that a table may have for its snapshots to be kept in a record: one bit of flags each.
inline constexpr int MostFlaggedStates = 64;

// Both go by state index, and lie in the record itself: each replacement of a replicated component sets a flag, and
// each delta reads the states.
struct ISnapshotData {
    std::array<SnapshotState, MostFlaggedStates> States{};
    uint64_t DirtyStates = 0;  // A bit for each state replaced since the last delta was made.
};

}  // namespace GameCore::Entities::Network::Snapshots
