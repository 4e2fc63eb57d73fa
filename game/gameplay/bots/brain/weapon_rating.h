// What a bot knows of its two weapons, and which of them is the better at a distance.
#pragma once

#include <array>

#include "game/gameplay/combat/equipment/equipment_type.h"

namespace Common::Items {
class IWeaponItem;
}

namespace GameLayer::Ai {

// As it comes, it describes a weapon that is missing.
struct WeaponParams {
    // Up to this distance the weapon's whole spread falls on a character.
    float AttackDistance = 0;
    float Accuracy = 1;
    float Damage = 0;
    // Where a bot that is closing in stops.
    float AttackDistanceMin = 0;
    bool IsKnown = false;
};

class WeaponRating {
public:
    using EquipmentType = GameCore::EquipmentSystem::EquipmentType;

    static constexpr std::array Types{EquipmentType::PrimaryWeapon, EquipmentType::SecondaryWeapon};
    static constexpr float AvatarRadiusStandard = 0.5f;
    static constexpr float AvatarDiameterStandard = 1;

    const WeaponParams& operator[](EquipmentType type) const { return _wpnParam.at(MapEquipmentToIdx(type)); }
    void Read(EquipmentType type, const Common::Items::IWeaponItem& weapon);

    // Damage and the share of the spread that would hit count alike. A tie goes to the primary weapon.
    EquipmentType BestAt(float distance) const;

private:
    // Larger is better.
    struct WeaponRate {
        float Distance = 0;
        float Damage = 0;
    };

    static size_t MapEquipmentToIdx(EquipmentType type) { return static_cast<size_t>(type) - 1; }
    WeaponRate Rate(const WeaponParams& weapon, float distance) const;

    std::array<WeaponParams, 2> _wpnParam;
};

}
