// The spawn points of a map, and the choice of one for a player.
#pragma once

#include <cstdint>
#include <vector>

#include "game/network/core/user_id.h"
#include "platform/base/enum_names.h"
#include "platform/base/maths.h"
#include "platform/base/stored.h"

namespace GameCore::SpawnManagement {

// The values are bits and may be combined: 5 marks a point as both Player and Team1. None marks an
// empty entry of the table, which matches no filter.
enum class SpawnPointFlags : uint8_t { None = 0, Player = 1, Item = 2, Team1 = 4, Team2 = 8, All = 15 };
ENUM_NAMES(SpawnPointFlags, None, Player, Item, Team1, Team2, All)

enum class SpawnConstraint : uint8_t { None = 0, PlayerPlace = 1, TeamPlace = 2, RandomPlayerPlace = 3 };
ENUM_NAMES(SpawnConstraint, None, PlayerPlace, TeamPlace, RandomPlayerPlace)

// As it comes, it is an empty entry of the table.
class SpawnPointInfo {
public:
    STORED_FIELDS(_pointFlags, _position, _rotation)

    SpawnPointInfo() = default;
    SpawnPointInfo(SpawnPointFlags pointFlags, Engine::Vector3 position, float rotation)
        : _pointFlags(pointFlags), _position(position), _rotation(rotation) {}

    SpawnPointFlags PointFlags() const { return _pointFlags; }
    Engine::Vector3 Position() const { return _position; }

    // Degrees about the vertical axis.
    float Rotation() const { return _rotation; }

private:
    SpawnPointFlags _pointFlags = SpawnPointFlags::None;
    Engine::Vector3 _position{0, 0, 0};
    float _rotation = 0;
};

class ISpawnPointsPreset {
public:
    virtual ~ISpawnPointsPreset() = default;

    // In world space.
    virtual std::vector<SpawnPointInfo> SpawnPoints() const = 0;
};

class ISpawnManager {
public:
    virtual ~ISpawnManager() = default;

    virtual void SetSpawnConstraints(SpawnConstraint playerSpawnConstraint) = 0;
    // None as the filter gives 0, not the size of the table.
    virtual int GetSpawnPointsCount(SpawnPointFlags filter) const = 0;
    // The id is the index in the table. An id out of range throws, but one whose point was cleared
    // may still give an empty entry.
    virtual SpawnPointInfo GetSpawnPointById(int spawnPointId) const = 0;
    // The offset counts among the matching points alone and wraps round: with three matches,
    // offset 4 gives the second. It throws when the flags are None or when no point has them all.
    virtual SpawnPointInfo GetSpawnPointByOffset(int offset, SpawnPointFlags pointFlags) const = 0;
    virtual SpawnPointInfo GetRandomSpawnPoint(SpawnPointFlags pointFlags) const = 0;
    // With the constraint None the result is an empty entry, not an error.
    virtual SpawnPointInfo GetSpawnPointForPlayer(Network::UserId playerId) const = 0;
    // An index past the end is ignored, a negative one throws.
    virtual void ClearSpawnPoint(int idx) = 0;
    virtual void LoadSpawnPreset(const ISpawnPointsPreset& preset, bool rewriteExisted) = 0;
    virtual void UnsubscribeSpawnPreset() = 0;
    virtual void ReplaceSpawnPoint(int idx, Engine::Vector3 position, float rotation, SpawnPointFlags pointFlags) = 0;
};

}
