#include "tests/support/game/player/firing_range.h"

#include "game/data/items/i_items_data_context.h"
#include "game/data/root_data_context.h"
#include "game/gameplay/combat/damage/damage_manager.h"
#include "game/gameplay/combat/damage/shot_spread.h"
#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/gameplay/combat/items/infos/item_info.h"
#include "game/gameplay/combat/items/infos/weapon_info.h"
#include "game/gameplay/combat/items/records/i_items.h"
#include "game/settings/data/resources_data_context.h"
#include "platform/base/random.h"
#include "tests/support/game/player/scripted_player.h"

namespace Testing {

using Common::Items::IAvatarItem;
using Common::Items::IWeaponItem;
using Engine::Vector3;

namespace {

// The bullet scans run at the fixed step.
constexpr float Step = 1.0f / 60;
constexpr float MuzzleHeight = 1.4f;

struct Bullet {
    Vector3 Position, Direction;
    float Flown = 0;
};

// Sideways, at full speed, turning after a seeded 0.5 to 1.5 seconds.
class Strafe {
public:
    Strafe(float speed, int seed) : _speed(speed), _dice(seed) { _turnAt = _dice.Range(0.5f, 1.5f); }

    float Advance(float time) {
        if (time >= _turnAt) {
            _speed = -_speed;
            _turnAt += _dice.Range(0.5f, 1.5f);
        }
        return _speed * Step;
    }

private:
    float _speed, _turnAt = 0;
    Engine::Random _dice;
};

}

FiringRange::FiringRange(const IAvatarItem& target, const GameCore::InventorySystem::ProjectileCatalog& projectiles)
    : _target(target), _projectiles(projectiles) {}

float FiringRange::SecondsToKill(const IWeaponItem& weapon, float range, bool moving, int seed) const {
    const auto& info = *weapon.Info();
    const auto& body = *_target.Info();
    const float radius = body.BodyRadius() + _projectiles.GetItem(info.ProjectileId()).PhysicsRadius();
    const float pool = _target.Health() + _target.ShieldCapacity();
    // Different owners and moments give different spreads, as they do in a match.
    const GameCore::Network::UserId shooter(GameCore::Network::UserTag::Bot, 1 + seed % 15);
    const float firstShot = 3 + static_cast<float>(seed) * 0.37f;

    Strafe strafe(moving ? _target.Speed() : 0, seed);
    Vector3 target(0, 0, range);
    const Vector3 muzzle(0, MuzzleHeight, 0);
    std::vector<Bullet> bullets;
    float damage = 0, nextShot = 0;
    for (float time = 0; time < MostSeconds; time += Step) {
        for (; nextShot <= time; nextShot += 1 / weapon.FireRate()) {
            const Vector3 aim = Engine::Normalized(Vector3(target.x, MuzzleHeight, target.z) - muzzle);
            const GameLayer::DamageManagement::ShotSpread spread(firstShot + nextShot, shooter, aim, weapon.Accuracy(),
                                                                 weapon.ProjectileCount());
            Engine::Quaternion rotation = spread.FirstRotation;
            for (float index = 0; index < weapon.ProjectileCount(); ++index, rotation = rotation * spread.Turn)
                bullets.push_back({muzzle, rotation * Engine::Axis::Forward});
        }

        target.x += strafe.Advance(time);
        const Vector3 centre = target + Engine::Axis::Up * (body.BodyHeight() / 2);
        std::erase_if(bullets, [&](Bullet& bullet) {
            const float length = std::min(weapon.ProjectileSpeed() * Step, info.ProjectileDistance() - bullet.Flown);
            float t = 0;
            Vector3 normal;
            if (GameLayer::DamageManagement::DamageManager::CapsuleHitTest(
                    centre, radius, body.BodyHeight() - 2 * radius, bullet.Position, bullet.Direction, t, normal) &&
                t <= length) {
                damage += info.DamagePctAt(bullet.Flown + t) * weapon.Damage();
                return true;
            }
            bullet.Position += bullet.Direction * length;
            bullet.Flown += length;
            return bullet.Flown >= info.ProjectileDistance();
        });
        if (damage >= pool) return time + Step;
    }
    return Never;
}

KillTime FiringRange::Measure(const IWeaponItem& weapon, float range, bool moving, int trials) const {
    std::vector<float> seconds;
    for (int seed = 1; seed <= trials; ++seed) seconds.push_back(SecondsToKill(weapon, range, moving, seed));
    std::ranges::sort(seconds);
    return {.Weapon = weapon.Info()->ProductKey(),
            .Range = range,
            .Moving = moving,
            .MedianSeconds = seconds[seconds.size() / 2],
            .Kills = static_cast<int>(std::ranges::count_if(seconds, [](float s) { return s != Never; })),
            .Trials = trials};
}

std::vector<KillTime> FiringRange::MeasureCatalog(int trials) {
    const auto catalog =
        ScriptedPlayer::Get<GameLayer::DataContexts::DataContext>().ItemsDataContext().GetCommonContext();
    const auto& categories = catalog->Categories();
    const auto avatars = categories.At("Avatar")->template ItemsAs<IAvatarItem>();
    const FiringRange range(*avatars.at(0),
                            ScriptedPlayer::Get<GameCore::DataContexts::ResourceManagement::IResourcesDataContext>()
                                .GetData<GameCore::InventorySystem::ProjectileCatalog>());

    std::vector<KillTime> times;
    for (const std::string category : {"PrimaryWeapon", "SecondaryWeapon"}) {
        for (const auto& weapon : categories.At(category)->template ItemsAs<IWeaponItem>()) {
            for (const bool moving : {false, true}) {
                for (const float distance : Ranges) {
                    times.push_back(range.Measure(*weapon, distance, moving, trials));
                    times.back().IsPrimary = category == "PrimaryWeapon";
                }
            }
        }
    }
    return times;
}

}
