/*
 * Keeps the table of which user holds which place, and keeps it alike on all clients by events. A
 * request reaches the master directly or through RequestFreeSlot; the master picks a place,
 * records it with Occupy, announces it with SlotChanged and raises SlotChange. The other clients
 * replay the announcement through the same Occupy. Changes to the table go through Occupy and
 * Vacate, which keep the place array, the sorted user list and the two direct tables in step. The
 * event handlers are added on construction, but departures are followed only between Initialize
 * and Dispose.
 */
#include "game/network/session/slot_manager.h"

#include <algorithm>
#include <bit>

#include "game/network/core/network_buffer_writer.h"
#include "game/network/session/session_controller.h"
#include "platform/base/format.h"

namespace GameCore::Network::Sessions::Implementation {

using Buffers::NetworkBufferWriter;
using ::Common::Network::EventCode;
using HandlerSystem::ChannelEventHandler;

namespace {

// The message shows the last valid index, not the count: index 4 with a count of 4 reads "out of
// range [0, 3]".
void CheckIndex(int index, int count, std::string_view message, const char* parameter) {
    if (index < 0 || index >= count)
        throw Engine::ArgumentOutOfRangeError(Engine::Format(message, index, count - 1), parameter);
}

// Announcing and removing build the same cache key from the place, so a removal finds what was
// cached for it.
CachingOption SlotCaching(CachingBehaviour behaviour, SlotId slot) {
    return {behaviour, Engine::ToText(slot.SlotIdx, "X")};
}

}

SlotManager::SlotManager(Interfaces::ISessionController& sessionController,
                         Network::Interfaces::ICommonEventChannel& eventChannel, const SlotManagerConfig& config)
    : _sessionController(sessionController),
      _netChannel(eventChannel),
      _config(config),
      _players(static_cast<size_t>(config.TotalPlayersCount())) {
    // Team 0 is a real team, so "no place" needs a value of its own.
    _directTeams.fill(-1);
    _netChannel.AddHandler(EventCode::RequestFreeSlot,
                           ChannelEventHandler<>::Create(this, &SlotManager::OnFreePlaceRequested));
    _netChannel.AddHandler(EventCode::SlotChanged, ChannelEventHandler<>::Create(this, &SlotManager::OnSlotChanged));
}

void SlotManager::Initialize() { _sessionController.UsersSessionEnd.Add(this, &SlotManager::OnUserSessionEnd); }
void SlotManager::Dispose() { _sessionController.UsersSessionEnd.Remove(this, &SlotManager::OnUserSessionEnd); }

// The number of low bits that hold the place within a team: 4 places give 2. The bit layout needs
// a power of two here, as with 6 places the count would be 1 and teams would overlap.
int SlotManager::MaskOffset() const { return std::countr_zero(static_cast<unsigned>(SlotsInOneTeam())); }
int SlotManager::PlaceOffset() const { return std::countr_zero(static_cast<unsigned>(TotalPlayersCount())); }

UserId SlotManager::GetUser(int slotIdx) const {
    if (slotIdx < 0 || slotIdx >= TotalPlayersCount()) throw Engine::IndexOutOfRangeError();
    return _players[slotIdx];
}

bool SlotManager::IsPlaced(UserId user) const {
    SlotId slot;
    return TryGetSlot(user, slot);
}

// Users with a direct index are answered from the table alone, the rest by a search of the sorted
// list. For example, tag 1 with id 5 reads entry 1 * 32 + 5 = 37, while id 40 goes to the list.
bool SlotManager::TryGetSlot(UserId user, SlotId& slot) const {
    if (const int direct = DirectIndex(user); direct >= 0) {
        slot = _directPlaces[direct];
        return slot.SlotIdx >= 0;
    }
    const auto found = PlaceOf(user);
    slot = found == _userToPlaceId.end() ? SlotId::Invalid : found->second;
    return found != _userToPlaceId.end();
}

bool SlotManager::InOneTeam(UserId userA, UserId userB) const {
    const int directA = DirectIndex(userA);
    const int directB = DirectIndex(userB);
    if (directA >= 0 && directB >= 0) {
        const int8_t team = _directTeams[directA];
        // Two users without places both hold -1 and would otherwise count as one team.
        return team >= 0 && team == _directTeams[directB];
    }
    SlotId slotA;
    SlotId slotB;
    return TryGetSlot(userA, slotA) && TryGetSlot(userB, slotB) && slotA.TeamIdx() == slotB.TeamIdx();
}

SlotId SlotManager::GetSlot(UserId user) const {
    SlotId slot;
    if (!TryGetSlot(user, slot))
        throw Engine::InvalidOperationError(Engine::Format("User {0} has not been place.", user));
    return slot;
}

// Both ends are included. With 4 places in a team, team 2 starts at 8 and the mask 3 gives 8 | 3 =
// 11 as the last.
TeamPlaceRange SlotManager::GetTeamRange(int teamIdx) const {
    const int first = CombineToPlaceId(teamIdx, 0).SlotIdx;
    return {first, first | PlaceMask()};
}

std::vector<SlotId> SlotManager::TeamSlotsEnumerator(TeamPlaceRange teamRange) const {
    std::vector<SlotId> slots;
    for (int key = teamRange.FirstPlaceKey; key <= teamRange.LastPlaceKey; ++key) slots.push_back(ExtractPlaceId(key));
    return slots;
}

SlotId SlotManager::CombineToPlaceId(int teamIdx, int slotIdx) const {
    CheckIndex(teamIdx, TeamCount(), "Team index {0} out of range [0, {1}]", "teamIdx");
    CheckIndex(slotIdx, SlotsInOneTeam(), "Team slot index {0} out of range [0, {1}]", "teamSlotIdx");
    // With 4 places in a team, team 2 and place 1 give 2 << 2 | 1 = 9.
    return {this, teamIdx << MaskOffset() | slotIdx};
}

SlotId SlotManager::ExtractPlaceId(int slotIdx) const {
    CheckIndex(slotIdx, TotalPlayersCount(), "Place index {0} out of range [0, {1}]", "placeIdx");
    return {this, slotIdx};
}

// In an empty session with 2 teams of 4, successive users get places 0, 4, 1, 5. When all are
// taken, the slot is set to Invalid.
bool SlotManager::GetFreePlace(SlotId& slot) const {
    for (int place = 0; place < SlotsInOneTeam(); ++place) {
        for (int team = 0; team < TeamCount(); ++team) {
            slot = CombineToPlaceId(team, place);
            if (!HasUser(slot)) return true;
        }
    }
    slot = SlotId::Invalid;
    return false;
}

// Away from the master, the place itself arrives later through OnSlotChanged.
bool SlotManager::RequestFreePlace(UserId userId) {
    if (_sessionController.IsMasterClient()) return TryPlaceUserToFreeSlot(userId);
    return _netChannel.SendEventToMaster(EventCode::RequestFreeSlot, {}, NetworkBufferWriter::Payload(userId), true);
}

bool SlotManager::TryPlaceUserToFreeSlot(UserId user) {
    SlotId slot;
    // The System tag is what marks a place as free.
    if (user.Tag == UserTag::System || IsPlaced(user) || !GetFreePlace(slot)) return false;

    Occupy(slot, user);
    // The cached event is replaced per place, so a late joiner gets the latest holder. The payload
    // order of place, tag and id must match the reads in OnSlotChanged.
    _netChannel.SendEventToOther(EventCode::SlotChanged, {},
                                 NetworkBufferWriter::Payload(slot.SlotIdx, user.Tag, user.Id), true,
                                 SlotCaching(CachingBehaviour::ReplaceRoomCache, slot));
    SlotChange(slot, user);
    return true;
}

// Puts out the former holder and takes the user from any earlier place first, so no user or place
// appears twice. If a user moves from 3 to 5, place 3 becomes free and whoever held 5 has no
// place. The insertion point is searched for after both removals, since erasing shifts the list.
void SlotManager::Occupy(SlotId slot, UserId user) {
    Vacate(_players[slot.SlotIdx]);
    Vacate(user);
    _players[slot.SlotIdx] = user;
    const auto place = std::ranges::lower_bound(_userToPlaceId, KeyOf(user), {}, &Place::first);
    _userToPlaceId.insert(place, {KeyOf(user), slot});
    SetDirectPlace(user, slot);
}

// The user is taken by value because Occupy passes an element of `_players`, which is reset here
// before the user is needed again for the direct table. A user without a place, such as the
// default one of a free place, is ignored.
void SlotManager::Vacate(UserId user) {
    const auto placed = PlaceOf(user);
    if (placed == _userToPlaceId.end()) return;
    _players[placed->second.SlotIdx] = {};
    _userToPlaceId.erase(placed);
    SetDirectPlace(user, SlotId::Invalid);
}

void SlotManager::SetDirectPlace(UserId user, SlotId slot) {
    if (const int direct = DirectIndex(user); direct >= 0) {
        _directPlaces[direct] = slot;
        // One byte is enough for team indexes up to 127. InOneTeam relies on a negative team for a
        // user without a place.
        _directTeams[direct] = static_cast<int8_t>(slot.TeamIdx());
    }
}

std::vector<SlotManager::Place>::const_iterator SlotManager::PlaceOf(UserId user) const {
    const uint64_t key = KeyOf(user);
    const auto place = std::ranges::lower_bound(_userToPlaceId, key, {}, &Place::first);
    // The search gives the first key not below the wanted one, which may belong to another user.
    return place != _userToPlaceId.end() && place->first == key ? place : _userToPlaceId.end();
}

// The result is dropped: a refused request sends nothing back, and a granted one shows through the
// announcement.
void SlotManager::OnFreePlaceRequested(std::optional<uint8_t>, MessagePack::Reader& reader, UserId) {
    TryPlaceUserToFreeSlot(reader.Read<UserId>());
}

void SlotManager::OnSlotChanged(std::optional<uint8_t>, MessagePack::Reader& reader, UserId) {
    const SlotId slot = ExtractPlaceId(reader.ReadUInt16());
    const auto tag = reader.Read<UserTag>();
    // Storing such a user would make the place look free while the list still named a holder.
    if (tag == UserTag::System) throw Engine::NotSupportedError();

    const UserId user(tag, reader.ReadInt32());
    Occupy(slot, user);
    SlotChange(slot, user);
}

void SlotManager::OnUserSessionEnd(UserId user) {
    SlotId slot;
    // The slot is looked up before Vacate, because its index is still needed for the cache key.
    if (!TryGetSlot(user, slot)) return;
    Vacate(user);
    _netChannel.SendEventToAll(EventCode::SlotChanged, {}, {}, true,
                               SlotCaching(CachingBehaviour::RemoveRoomCache, slot));
}

}
