// The places of a session. A slot index has the team in its high bits and the place within the team in its low bits.
#pragma once

#include "game/network/core/user_id.h"

namespace GameCore::Network {

namespace Interfaces {

class ISlotIdProvider {
public:
    virtual ~ISlotIdProvider() = default;

    virtual int MaskOffset() const = 0;   // How many bits the place takes.
    virtual int PlaceOffset() const = 0;  // How many bits the whole index takes.
    virtual int PlaceMask() const = 0;
    virtual int TeamMask() const = 0;
};

}

// Slots of different sessions are never equal. The layout is copied, so a slot can be read after its session ended.
class SlotId {
public:
    static const SlotId Invalid;

    constexpr SlotId() = default;
    SlotId(const Interfaces::ISlotIdProvider* provider, int slotIdx);

    constexpr int TeamIdx() const { return _teamIdx; }
    constexpr int PlaceIdx() const { return _placeIdx; }

    constexpr bool operator==(const SlotId& other) const {
        return _slotProvider == other._slotProvider && SlotIdx == other.SlotIdx;
    }
    constexpr bool Equals(const SlotId& other) const { return *this == other; }
    int GetHashCode() const;
    std::string ToString() const;

    int SlotIdx = -1;

private:
    const Interfaces::ISlotIdProvider* _slotProvider = nullptr;
    int _teamIdx = -1;
    int _placeIdx = -1;
};
inline constexpr SlotId SlotId::Invalid{};

// The slot layout of a session: both counts are powers of two.
class SlotManagerConfig {
public:
    static constexpr uint16_t MaxPlayersCount = 16;

    SlotManagerConfig(int totalPlayersCount, int teamCount);

    int TotalPlayersCount() const { return _totalPlayersCount; }
    int TeamCount() const { return _teamCount; }
    std::string ToString() const;

private:
    int _totalPlayersCount;
    int _teamCount;
};

// The slot indices of one team, both ends included.
struct TeamPlaceRange {
    int FirstPlaceKey = 0;
    int LastPlaceKey = 0;

    bool operator==(const TeamPlaceRange&) const = default;
    int GetHashCode() const { return LastPlaceKey ^ static_cast<int>(static_cast<uint32_t>(FirstPlaceKey) * 397); }
    std::string ToString() const;
};

namespace Delegates {
using SlotEvent = Engine::Event<SlotId, UserId>;
}

}
