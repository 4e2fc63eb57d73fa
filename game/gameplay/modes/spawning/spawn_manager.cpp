/*
 * Keeps the match's spawn points in one table, where a point's index is its id. A preset turns its
 * stored points into world space, and they are written into the table from index 0 on. The
 * constraint in force turns a player's slot into flags and an offset, which is then counted among
 * the points that have those flags. The table must be filled first, since a choice by flags throws
 * when nothing matches.
 */
#include "game/gameplay/modes/spawning/spawn_manager.h"

#include "game/core/logging/debug_log.h"
#include "game/network/session/session_controller.h"
#include "platform/assets/registry.h"
#include "platform/base/random.h"
#include "platform/base/text.h"

namespace GameCore::SpawnManagement {

REGISTER_TYPE(MapSpawnPointsPreset)

namespace {

// With None wanted the answer is always true, which is why the lookups by flags deal with None
// first.
bool HasAll(SpawnPointFlags flags, SpawnPointFlags wanted) {
    return (static_cast<uint8_t>(flags) & static_cast<uint8_t>(wanted)) == static_cast<uint8_t>(wanted);
}

std::string NamesOf(SpawnPointFlags flags) {
    using enum SpawnPointFlags;
    if (Engine::IsDefined(flags)) return Engine::EnumName(flags);
    std::vector<std::string> names;
    for (const SpawnPointFlags flag : {Player, Item, Team1, Team2}) {
        if (HasAll(flags, flag)) names.push_back(Engine::EnumName(flag));
    }
    return Engine::Join(names, ", ");
}

}

std::vector<SpawnPointInfo> MapSpawnPointsPreset::SpawnPoints() const {
    const Engine::Transform& transform = GetTransform();
    std::vector<SpawnPointInfo> points;
    for (const SpawnPointInfo& point : _spawnPoints) {
        // Only the node's turn about the vertical axis is added to the point's. The sum is not
        // wrapped, so 270 and 180 make 450.
        points.emplace_back(point.PointFlags(), transform.TransformPoint(point.Position()),
                            transform.EulerAngles().y + point.Rotation());
    }
    return points;
}

void SpawnManager::Dispose() {
    _spawnPoints.clear();
    _playerSpawnConstraint = SpawnConstraint::None;
}

int SpawnManager::GetSpawnPointsCount(SpawnPointFlags filter) const {
    if (filter == SpawnPointFlags::None) return 0;
    const auto matches = [filter](const SpawnPointInfo& point) { return HasAll(point.PointFlags(), filter); };
    return static_cast<int>(std::ranges::count_if(_spawnPoints, matches));
}

SpawnPointInfo SpawnManager::GetSpawnPointById(int spawnPointId) const {
    if (_spawnPoints.empty()) throw Engine::InvalidOperationError("Spawn point is empty");
    if (spawnPointId < 0 || spawnPointId >= Size()) {
        throw Engine::ArgumentOutOfRangeError(Engine::Format("Spawn point must be in range [0, {0})", Size()),
                                              "spawnPointId");
    }
    return _spawnPoints[spawnPointId];
}

SpawnPointInfo SpawnManager::GetSpawnPointByOffset(int offset, SpawnPointFlags pointFlags) const {
    if (pointFlags == SpawnPointFlags::None) throw Engine::ArgumentError("Argument must be not \"None\"", "pointFlags");
    // Filtering a copy leaves the table's ids alone and keeps the matches in table order.
    std::vector<SpawnPointInfo> matching = _spawnPoints;
    std::erase_if(matching,
                  [pointFlags](const SpawnPointInfo& point) { return !HasAll(point.PointFlags(), pointFlags); });
    if (matching.empty()) {
        throw Engine::InvalidOperationError(
            Engine::Format("Spawn point with all requested tags ({0}) not found", NamesOf(pointFlags)));
    }
    return matching[static_cast<size_t>(offset) % matching.size()];
}

SpawnPointInfo SpawnManager::GetRandomSpawnPoint(SpawnPointFlags pointFlags) const {
    return GetSpawnPointByOffset(Engine::Random::Shared().Next(Size()), pointFlags);
}

SpawnPointInfo SpawnManager::GetSpawnPointForPlayer(Network::UserId playerId) const {
    Network::SlotId slot;
    const bool isPlaced = _sessionController.SlotManager().TryGetSlot(playerId, slot);
    switch (_playerSpawnConstraint) {
        // A player without a slot falls through to a random point. With four Player points, slot 5
        // gets the match at index 1.
        case SpawnConstraint::PlayerPlace:
            if (isPlaced) return GetSpawnPointByOffset(slot.SlotIdx, SpawnPointFlags::Player);
            [[fallthrough]];
        case SpawnConstraint::RandomPlayerPlace: return GetRandomSpawnPoint(SpawnPointFlags::Player);
        case SpawnConstraint::TeamPlace:
            if (!isPlaced) Logging::DebugLog::ErrorFormat("Can`t get slot for player {0}", playerId);
            return GetSpawnPointByOffset(isPlaced ? slot.SlotIdx : 0,
                                         slot.TeamIdx() == 0 ? SpawnPointFlags::Team1 : SpawnPointFlags::Team2);
        default: return {};
    }
}

void SpawnManager::ClearSpawnPoint(int idx) {
    // Without this check Store would grow the table just to hold an empty entry.
    if (idx >= Size()) return;
    // The entry is emptied in place so that later ids do not shift. Empty entries are then trimmed
    // from the end only: if 2 was already cleared in a table of four, clearing 3 takes both away.
    Store(idx, {});
    while (!_spawnPoints.empty() && _spawnPoints.back().PointFlags() == SpawnPointFlags::None) _spawnPoints.pop_back();
}

void SpawnManager::LoadSpawnPreset(const ISpawnPointsPreset& preset, bool) {
    int idx = 0;
    // Entries past the preset's last point stay as they were.
    for (const SpawnPointInfo& point : preset.SpawnPoints()) Store(idx++, point);
}

void SpawnManager::ReplaceSpawnPoint(int idx, Engine::Vector3 position, float rotation, SpawnPointFlags pointFlags) {
    // The sign is kept: 450 becomes 90 and -450 becomes -90.
    Store(idx, {pointFlags, position, std::fmod(rotation, 360.0f)});
}

void SpawnManager::Store(int idx, const SpawnPointInfo& point) {
    // A negative index would pass the size test below and reach before the start of the table.
    if (idx < 0) throw Engine::ArgumentOutOfRangeError({}, "idx");
    // Storing at 5 in a table of three leaves 3 and 4 as empty entries.
    if (idx >= Size()) _spawnPoints.resize(static_cast<size_t>(idx) + 1);
    _spawnPoints[idx] = point;
}

}
