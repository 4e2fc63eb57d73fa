// The stats of the three kinds of item, as a match reads them. An owned item answers for its level.
#pragma once

#include "game/data/items/i_item_base.h"

namespace GameCore::InventorySystem::Data {
// Sets out what a match can ask of an avatar, a weapon and a ship: a category, the authored info
// and the stats as plain numbers. The infos are declared here without their definitions, which is
// enough to return references; code that reads one has to include its header.
class AvatarInfo;
class ShipInfo;
class WeaponInfo;
}

namespace Common::Items {

class IAvatarItem {
public:
    virtual ~IAvatarItem() = default;

    virtual GameCore::DataContexts::Items::ItemCategoryType CategoryType() const = 0;
    virtual const GameCore::InventorySystem::Data::AvatarInfo& Info() const = 0;
    virtual float Speed() const = 0;
    virtual float Health() const = 0;
    virtual float CarryingCapacity() const = 0;
    virtual float RespawnTime() const = 0;
    virtual float HealthRegen() const = 0;
    virtual float ShieldCapacity() const = 0;
    virtual float ShieldsRegen() const = 0;
    virtual float ShieldsRegenCooldown() const = 0;
};

class IWeaponItem {
public:
    virtual ~IWeaponItem() = default;

    virtual GameCore::DataContexts::Items::ItemCategoryType CategoryType() const = 0;
    // A reference leaves no way to answer that there is no info, so an implementation must have
    // one.
    virtual const GameCore::InventorySystem::Data::WeaponInfo& Info() const = 0;
    virtual float Damage() const = 0;
    // A float, so a caller that needs whole projectiles has to convert it.
    virtual float ProjectileCount() const = 0;
    virtual float Accuracy() const = 0;
    virtual float FireRate() const = 0;
    virtual float Weight() const = 0;
    virtual float ProjectileSpeed() const = 0;
    virtual float ProjectileLifeTime() const = 0;
};

// A ship's stat acts on the avatar's: a respawn time of 10 at a respawn speed of 2 becomes 5.
class IShipItem {
public:
    virtual ~IShipItem() = default;

    virtual GameCore::DataContexts::Items::ItemCategoryType CategoryType() const = 0;
    virtual const GameCore::InventorySystem::Data::ShipInfo& Info() const = 0;

    // Divides the avatar's respawn time.
    virtual float RespawnSpeed() const = 0;
};

}
