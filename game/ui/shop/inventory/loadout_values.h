// The numbers that sum up a loadout, as rich text. One that lacks an item or a balance is empty.
#pragma once

#include "game/ui/shop/common/item_categories.h"

namespace GameLayer::UserInterface::Panels::LoadoutValues {

template <class TCommonItem, class TBalance>
struct Equipped {
    explicit operator bool() const { return Item && Balance; }
    float Stat(float (TBalance::*atLevel)(const TCommonItem&, std::uint16_t) const) const {
        return (Balance->*atLevel)(*Item, Level);
    }

    const TCommonItem* Item = nullptr;
    const TBalance* Balance = nullptr;
    std::uint16_t Level = 1;
};

using Avatar = Equipped<AvatarCommonItem, AvatarBalanceValue>;
using Weapon = Equipped<WeaponCommonItem, WeaponBalanceValue>;
using Ship = Equipped<ShipCommonItem, ShipBalanceValue>;

// Damage per second at the shortest distance.
std::string DpsValue(const Weapon& weapon);
// The avatar's speed, and what is left of it under a weapon that is too heavy.
std::string MobilityValue(const Avatar& avatar, const Weapon& weapon);
std::string SurvivabilityValue(const Avatar& avatar);
std::string RespawnValue(const Avatar& avatar, const Ship& ship);

}
