/*
 * Splits a slot index into team and place once, in the SlotId constructor; the provider pointer
 * then serves only equality and hashing. SlotManagerConfig throws on unusable counts, so a
 * constructed one has passed both checks. The ToString methods give labelled values for text
 * output.
 */
#include "game/network/core/slot_id.h"

#include <bit>

#include "platform/base/errors.h"
#include "platform/base/format.h"

namespace GameCore::Network {

namespace {

bool IsPowerOfTwoUpTo(int value, int max) {
    // The lower bound also stops the smallest int, which as an unsigned number has a single bit
    // set.
    return value >= 1 && value <= max && std::has_single_bit(static_cast<unsigned>(value));
}

}

SlotId::SlotId(const Interfaces::ISlotIdProvider* provider, int slotIdx) : SlotIdx(slotIdx), _slotProvider(provider) {
    // Without a provider the index is kept, but team and place stay -1.
    if (!provider) return;
    // With an offset of 3 and a mask of 7, index 11 is team 1, place 3.
    _teamIdx = slotIdx >> provider->MaskOffset();
    _placeIdx = slotIdx & provider->PlaceMask();
}

int SlotId::GetHashCode() const {
    // Takes the low 32 bits of the address, so the hash holds only within this run.
    const auto provider = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(_slotProvider));
    return static_cast<int>((static_cast<uint32_t>(SlotIdx) * 397) ^ provider);
}

std::string SlotId::ToString() const {
    return Engine::Format("{0}: {1}, {2}: {3}, {4}: {5}", "TeamIdx", _teamIdx, "PlaceIdx", _placeIdx, "SlotIdx",
                          SlotIdx);
}

SlotManagerConfig::SlotManagerConfig(int totalPlayersCount, int teamCount)
    : _totalPlayersCount(totalPlayersCount), _teamCount(teamCount) {
    if (!IsPowerOfTwoUpTo(totalPlayersCount, MaxPlayersCount)) {
        throw Engine::ArgumentOutOfRangeError(
            Engine::Format("Max player \"{0}\" value is unsupported. Value \"{1}\" must be a power of two and greater "
                           "than zero and lower or equal to {2}",
                           totalPlayersCount, "totalPlayersCount", MaxPlayersCount),
            "totalPlayersCount");
    }
    // Checked second because its upper bound is the player count: 8 players allow 1, 2, 4 or 8
    // teams.
    if (!IsPowerOfTwoUpTo(teamCount, totalPlayersCount)) {
        throw Engine::ArgumentOutOfRangeError(
            Engine::Format("Team count {0} is unsupported. Value \"{1}\" must be a power of two and greater than zero "
                           "and lower or equal to {2} ({3})",
                           teamCount, "teamCount", "totalPlayersCount", totalPlayersCount),
            "teamCount");
    }
}

std::string SlotManagerConfig::ToString() const {
    return Engine::Format("{0}: {1}, {2}: {3}", "TotalPlayersCount", _totalPlayersCount, "TeamCount", _teamCount);
}

std::string TeamPlaceRange::ToString() const {
    return Engine::Format("{0}: {1}, {2}: {3}", "FirstPlaceKey", FirstPlaceKey, "LastPlaceKey", LastPlaceKey);
}

}
