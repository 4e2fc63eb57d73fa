// The authored side of weapons and their projectiles. What grows with a weapon's level is in its item record.
#pragma once

#include "game/gameplay/combat/equipment/equipment_type.h"
#include "game/gameplay/combat/items/infos/item_info.h"
#include "game/gameplay/combat/items/infos/weapon_events.h"

namespace GameCore::InventorySystem::Data {

// Carries the authored data of a weapon, and beside it the looks and sounds of a projectile. The
// two are tied by number: a weapon stores a projectile id, which the projectile's own record does
// not repeat. Damage fall-off is held as two ends, each a fraction of the projectile's distance
// with a damage share, and DamagePctAt answers for a distance in metres. The getters are const, so
// many items can share one info.
class WeaponInfo final : public EquippableItemInfo {
public:
    // One end of the damage fall-off.
    class WeaponDamageByDistance {
    public:
        // Both values default to 0, so an end can be made before its stored values are known.
        WeaponDamageByDistance(float distanceCoef = 0, float damagePct = 0)
            : _distanceCoef(distanceCoef), _damagePct(damagePct) {}

        // A fraction of the projectile's distance, and the share of the damage dealt there.
        float DistanceCoef() const { return _distanceCoef; }
        float DamagePct() const { return _damagePct; }

        STORED_FIELDS(_distanceCoef, _damagePct)

    private:
        float _distanceCoef;
        float _damagePct;
    };

    bool TwoHanded() const { return _twoHanded; }
    // The enum's number is the slot number, so renumbering EquipmentType would move weapons to
    // other slots.
    uint8_t EquipmentSlot() const override { return static_cast<uint8_t>(_equipmentType); }
    uint8_t ProjectileId() const { return _projectileId; }
    const std::vector<WeaponEvents::WeaponEventInfo>& EventsTimeline() const { return _eventsTimeline; }
    // Metres.
    float ProjectileDistance() const { return _projectileDistance; }
    float BestAttackDistance() const { return _bestAttackDistance; }
    WeaponDamageByDistance DmgByMinDistance() const { return _dmgByMinDistance; }
    WeaponDamageByDistance DmgByMaxDistance() const { return _dmgByMaxDistance; }

    // The share of the weapon's damage that a hit does after so many metres.
    float DamagePctAt(float distance) const;

    STORED_FIELDS_WITH(InventoryItemInfo, _viewKey, _twoHanded, _equipmentType, _projectileId, _eventsTimeline,
                       _projectileDistance, _bestAttackDistance, _dmgByMinDistance, _dmgByMaxDistance)

private:
    bool _twoHanded = false;
    EquipmentSystem::EquipmentType _equipmentType = EquipmentSystem::EquipmentType::None;
    uint8_t _projectileId = 0;
    std::vector<WeaponEvents::WeaponEventInfo> _eventsTimeline;
    float _projectileDistance = 0;
    float _bestAttackDistance = 0;
    // With a projectile distance of 50 metres, the defaults put the near end at 0.1 * 50 = 5
    // metres with full damage, and the far end at 0.9 * 50 = 45 metres with half.
    WeaponDamageByDistance _dmgByMinDistance{0.1f, 1.0f};
    WeaponDamageByDistance _dmgByMaxDistance{0.9f, 0.5f};
};

class ProjectileInfo {
public:
    const std::string& BulletViewKey() const { return _bulletViewKey; }
    const std::string& MuzzleViewKey() const { return _muzzleViewKey; }
    const std::string& DecalViewKey() const { return _decalViewKey; }
    const std::vector<std::string>& ShotSoundKeys() const { return _shotSoundKeys; }
    const std::vector<std::string>& RechargeSoundKeys() const { return _rechargeSoundKeys; }
    float PhysicsRadius() const { return _physicsRadius; }

    // Clients need not agree on these.
    const std::string& GetRandomShotSoundKey() const { return GetRandomKey(_shotSoundKeys); }
    const std::string& GetRandomRechargeSoundKey() const { return GetRandomKey(_rechargeSoundKeys); }

    STORED_FIELDS(_bulletViewKey, _muzzleViewKey, _decalViewKey, _shotSoundKeys, _rechargeSoundKeys, _physicsRadius)

private:
    // Static, so it sees just the list it is given and serves both kinds of sound. It returns a
    // reference, so the string has to outlive the call, as an element of the list does and a local
    // copy would not.
    static const std::string& GetRandomKey(const std::vector<std::string>& from);

    std::string _bulletViewKey;
    std::string _muzzleViewKey;
    std::string _decalViewKey;
    std::vector<std::string> _shotSoundKeys;
    std::vector<std::string> _rechargeSoundKeys;
    float _physicsRadius = 0;
};

}
