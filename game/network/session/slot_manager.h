// The places of a session. Only the master client assigns them; its announcements are cached for late joiners.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "game/network/core/slot_id.h"
#include "platform/di/life_cycle.h"

namespace GameCore::Network::Interfaces {

class ICommonEventChannel;

class ISlotManagerRequests {
public:
    virtual ~ISlotManagerRequests() = default;
    // On the master: whether the user was placed. Elsewhere: whether the request was sent.
    virtual bool RequestFreePlace(UserId userId) = 0;
};

// A free place holds the default UserId. An index outside the table throws.
class ISlotManager : public ISlotIdProvider, public ISlotManagerRequests {
public:
    // When a user takes a place, but not when one is released.
    Delegates::SlotEvent SlotChange;

    virtual int TotalPlayersCount() const = 0;
    virtual int TeamCount() const = 0;
    virtual int SlotsInOneTeam() const = 0;

    bool HasUser(SlotId slot) const { return HasUser(slot.SlotIdx); }
    bool HasUser(int teamIdx, int teamSlotIdx) const { return HasUser(CombineToPlaceId(teamIdx, teamSlotIdx)); }
    bool HasUser(int slotIdx) const { return GetUser(slotIdx).Tag != UserTag::System; }
    UserId GetUser(SlotId slot) const { return GetUser(slot.SlotIdx); }
    virtual UserId GetUser(int slotIdx) const = 0;
    UserId GetUser(int teamIdx, int teamSlotIdx) const { return GetUser(CombineToPlaceId(teamIdx, teamSlotIdx)); }

    int ExtractTeamIdx(int placeKey) const { return ExtractPlaceId(placeKey).TeamIdx(); }
    int ExtractSlotIdx(int placeKey) const { return ExtractPlaceId(placeKey).PlaceIdx(); }
    virtual bool IsPlaced(UserId user) const = 0;
    virtual bool TryGetSlot(UserId user, SlotId& slot) const = 0;
    virtual SlotId GetSlot(UserId user) const = 0;
    // Whether both users have places, in the same team.
    virtual bool InOneTeam(UserId userA, UserId userB) const = 0;

    virtual TeamPlaceRange GetTeamRange(int teamIdx) const = 0;
    virtual std::vector<SlotId> TeamSlotsEnumerator(TeamPlaceRange teamRange) const = 0;
    virtual SlotId CombineToPlaceId(int teamIdx, int slotIdx) const = 0;
    virtual SlotId ExtractPlaceId(int slotIdx) const = 0;
    // Every team's first place, then every team's second, and so on, which keeps the teams even.
    virtual bool GetFreePlace(SlotId& slot) const = 0;
    std::vector<SlotId> TeamSlotEnumerate(int teamIdx) const { return TeamSlotsEnumerator(GetTeamRange(teamIdx)); }
};

}

namespace GameCore::Network::Sessions::Interfaces {

class ISessionController;

class ITeamManager {
public:
    virtual ~ITeamManager() = default;
    virtual Network::Interfaces::ISlotManager& SlotManager() const = 0;
    virtual void InitTeams(int maxPlayers, int teamCount) = 0;
};

}

namespace GameCore::Network::Sessions::Implementation {

namespace TeamManagerExtensions {
// Teams follow from the slot layout; none is ever created by key.
inline bool IsTeamsCreated(const Interfaces::ITeamManager&, std::span<const uint16_t> /*teamKeys*/) { return false; }
}

class SlotManager final : public Engine::Tracked,
                          public Network::Interfaces::ISlotManager,
                          public Di::IInitializable,
                          public Di::IDisposable {
public:
    SlotManager(Interfaces::ISessionController& sessionController,
                Network::Interfaces::ICommonEventChannel& eventChannel, const SlotManagerConfig& config);

    void Initialize() override;
    void Dispose() override;

    int TotalPlayersCount() const override { return _config.TotalPlayersCount(); }
    int TeamCount() const override { return _config.TeamCount(); }
    int SlotsInOneTeam() const override { return TotalPlayersCount() / TeamCount(); }
    int MaskOffset() const override;
    int PlaceOffset() const override;
    int PlaceMask() const override { return SlotsInOneTeam() - 1; }
    int TeamMask() const override { return (TeamCount() - 1) << MaskOffset(); }

    using ISlotManager::GetUser;
    UserId GetUser(int slotIdx) const override;
    bool IsPlaced(UserId user) const override;
    bool TryGetSlot(UserId user, SlotId& slot) const override;
    SlotId GetSlot(UserId user) const override;
    bool InOneTeam(UserId userA, UserId userB) const override;
    TeamPlaceRange GetTeamRange(int teamIdx) const override;
    std::vector<SlotId> TeamSlotsEnumerator(TeamPlaceRange teamRange) const override;
    SlotId CombineToPlaceId(int teamIdx, int slotIdx) const override;
    SlotId ExtractPlaceId(int slotIdx) const override;
    bool GetFreePlace(SlotId& slot) const override;
    bool RequestFreePlace(UserId userId) override;

private:
    bool TryPlaceUserToFreeSlot(UserId user);
    void Occupy(SlotId slot, UserId user);
    void Vacate(UserId user);
    using Place = std::pair<uint64_t, SlotId>;
    static uint64_t KeyOf(UserId user) {
        return uint64_t{static_cast<uint8_t>(user.Tag)} << 32 | static_cast<uint32_t>(user.Id);
    }
    std::vector<Place>::const_iterator PlaceOf(UserId user) const;
    // Bots and the first players have small numbers, and their places are read from a table; -1 for any other user.
    static constexpr int DirectIds = 32;
    static int DirectIndex(UserId user) {
        const auto tag = static_cast<size_t>(user.Tag);
        return tag < DirectTags && user.Id >= 0 && user.Id < DirectIds ? static_cast<int>(tag) * DirectIds + user.Id
                                                                       : -1;
    }
    void SetDirectPlace(UserId user, SlotId slot);
    void OnFreePlaceRequested(std::optional<uint8_t> subCode, MessagePack::Reader& reader, UserId sender);
    void OnSlotChanged(std::optional<uint8_t> subCode, MessagePack::Reader& reader, UserId sender);
    void OnUserSessionEnd(UserId user);

    Interfaces::ISessionController& _sessionController;
    Network::Interfaces::ICommonEventChannel& _netChannel;
    SlotManagerConfig _config;
    // Each is the reverse of the other.
    std::vector<UserId> _players;
    // Sorted by the user's key. Every character asks for teams each physics step, and a short flat list of plain keys
    // is read at once.
    std::vector<Place> _userToPlaceId;
    // What the list holds for the users that `DirectIndex` covers, `SlotId::Invalid` where they have no place.
    static constexpr size_t DirectTags = 4;
    std::array<SlotId, DirectTags * DirectIds> _directPlaces;
    // Their teams, -1 where they have no place: the characters' filters ask whether two are in one team far more often
    // than for a place, and these lie in two lines where the places take 48.
    std::array<int8_t, DirectTags * DirectIds> _directTeams;
};

}
