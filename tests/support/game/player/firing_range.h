// Times how long each weapon's continuous fire takes to kill, with the game's own spread, fall-off and hit test. The
// shooter aims level at the target's current place, as the bots do, and never leads. The target stands, or strafes
// across the line of fire at its full speed, turning at seeded moments. Nothing regenerates and nobody fires back.
#pragma once

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace Common::Items {
class IAvatarItem;
class IWeaponItem;
}
namespace GameCore::InventorySystem {
class ProjectileCatalog;
}

namespace Testing {

struct KillTime {
    std::string Weapon;
    bool IsPrimary = true;
    float Range = 0;
    bool Moving = false;
    // Of the trials; infinity when fewer than half of them killed within the limit.
    float MedianSeconds = 0;
    int Kills = 0, Trials = 0;
};

class FiringRange {
public:
    static constexpr std::array Ranges{5.0f, 15.0f, 30.0f};
    static constexpr float MostSeconds = 10;
    static constexpr float Never = std::numeric_limits<float>::infinity();

    FiringRange(const Common::Items::IAvatarItem& target,
                const GameCore::InventorySystem::ProjectileCatalog& projectiles);

    // From the first shot to the hit that kills; Never when none came within MostSeconds.
    float SecondsToKill(const Common::Items::IWeaponItem& weapon, float range, bool moving, int seed) const;
    KillTime Measure(const Common::Items::IWeaponItem& weapon, float range, bool moving, int trials) const;

    // Every weapon of the catalog at every range, standing and moving, against the first avatar of the catalog. Needs a
    // game that has loaded its player data.
    static std::vector<KillTime> MeasureCatalog(int trials);

private:
    const Common::Items::IAvatarItem& _target;
    const GameCore::InventorySystem::ProjectileCatalog& _projectiles;
};

}
