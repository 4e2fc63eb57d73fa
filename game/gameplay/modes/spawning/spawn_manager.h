// A map's spawn points: as its scene holds them, and as the match's table.
#pragma once

#include "game/gameplay/modes/spawning/i_spawn_manager.h"
#include "platform/di/life_cycle.h"
#include "platform/scene/node.h"

namespace GameCore::Network::Sessions::Interfaces {
class ISessionController;
}

namespace GameCore::SpawnManagement {

// The stored points are relative to its node.
class MapSpawnPointsPreset final : public Engine::Component, public ISpawnPointsPreset {
public:
    STORED_FIELDS(_spawnPoints)

    std::vector<SpawnPointInfo> SpawnPoints() const override;

private:
    std::vector<SpawnPointInfo> _spawnPoints;
};

// A point matches a set of flags when it has all of them.
class SpawnManager final : public ISpawnManager, public Di::IInitializable, public Di::IDisposable {
public:
    SpawnManager(ISpawnPointsPreset& spawnPointsPreset,
                 Network::Sessions::Interfaces::ISessionController& sessionController)
        : _spawnPointsPreset(spawnPointsPreset), _sessionController(sessionController) {}

    // Until this runs the table is empty: counts are 0, and a lookup by id or by offset throws.
    void Initialize() override { LoadSpawnPreset(_spawnPointsPreset, false); }
    void Dispose() override;

    // Takes effect at the next GetSpawnPointForPlayer; the table is not touched.
    void SetSpawnConstraints(SpawnConstraint playerSpawnConstraint) override {
        _playerSpawnConstraint = playerSpawnConstraint;
    }
    int GetSpawnPointsCount(SpawnPointFlags filter) const override;
    SpawnPointInfo GetSpawnPointById(int spawnPointId) const override;
    SpawnPointInfo GetSpawnPointByOffset(int offset, SpawnPointFlags pointFlags) const override;
    SpawnPointInfo GetRandomSpawnPoint(SpawnPointFlags pointFlags) const override;
    SpawnPointInfo GetSpawnPointForPlayer(Network::UserId playerId) const override;
    void ClearSpawnPoint(int idx) override;
    void LoadSpawnPreset(const ISpawnPointsPreset& preset, bool rewriteExisted) override;
    // The constraint stays in force, whereas Dispose sets it back to None.
    void UnsubscribeSpawnPreset() override { _spawnPoints.clear(); }
    void ReplaceSpawnPoint(int idx, Engine::Vector3 position, float rotation, SpawnPointFlags pointFlags) override;

private:
    // Signed, so that it compares directly with the int indexes, negative ones included. Empty
    // entries in the middle count too.
    int Size() const { return static_cast<int>(_spawnPoints.size()); }
    // Clearing, loading and replacing all write through here, so the growth of the table and the
    // refusal of negative indexes are settled in one place.
    void Store(int idx, const SpawnPointInfo& point);

    // Neither this nor the session controller is owned; both must outlive the manager.
    ISpawnPointsPreset& _spawnPointsPreset;
    Network::Sessions::Interfaces::ISessionController& _sessionController;
    std::vector<SpawnPointInfo> _spawnPoints;
    SpawnConstraint _playerSpawnConstraint = SpawnConstraint::None;
};

}
