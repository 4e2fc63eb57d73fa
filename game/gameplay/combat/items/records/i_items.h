// An item as the match and the screens read it, whether from the catalog (base stats) or owned (stats at its level).
// Stats are computed at each read.
#pragma once

#include "game/data/items/model/i_item.h"
#include "game/gameplay/combat/items/infos/weapon_info.h"

namespace Common::Items {

using GameCore::DataContexts::Items::ItemCategoryType;
using GameCore::DataContexts::Items::Interfaces::IColoredItem;

class IAvatarItem : public virtual IColoredItem {
public:
    virtual ItemCategoryType CategoryType() const = 0;
    const GameCore::InventorySystem::Data::AvatarInfo* Info() const override = 0;

    // Metres a second.
    virtual float Speed() const = 0;
    virtual float Health() const = 0;
    virtual float HealthRegen() const = 0;
    virtual float ShieldCapacity() const = 0;
    virtual float ShieldsRegen() const = 0;
    // Seconds after a hit until the shields regenerate.
    virtual float ShieldsRegenCooldown() const = 0;
    // The weight carried without slowing down.
    virtual float CarryingCapacity() const = 0;
    virtual float RespawnTime() const = 0;
};

class IWeaponItem : public virtual IColoredItem {
public:
    virtual ItemCategoryType CategoryType() const = 0;
    const GameCore::InventorySystem::Data::WeaponInfo* Info() const override = 0;

    // Of one projectile.
    virtual float Damage() const = 0;
    virtual float ProjectileCount() const = 0;
    // 0 to 1, where 1 has no spread.
    virtual float Accuracy() const = 0;
    // Shots a second.
    virtual float FireRate() const = 0;
    virtual float Weight() const = 0;
    virtual float ProjectileSpeed() const = 0;
    virtual float ProjectileLifeTime() const = 0;
};

class IShipItem : public virtual IColoredItem {
public:
    virtual ItemCategoryType CategoryType() const = 0;
    const GameCore::InventorySystem::Data::ShipInfo* Info() const override = 0;

    // Divides the avatar's respawn time.
    virtual float RespawnSpeed() const = 0;
};

}
