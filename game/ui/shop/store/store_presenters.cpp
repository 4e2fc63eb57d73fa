/*
 * Supplies what differs between the item stores: fixed tables of stats, the avatar store's pose on
 * a purchase, and the weapons' bar of damage by distance. The category presenter walks a table
 * once to add the rows and again to look up a stat's value by key, so both come from the same
 * entries. The weapon code is a template, built at the end for the two weapon categories.
 */
#include "game/ui/shop/store/store_presenters.h"
#include "platform/localisation/localisation.h"

namespace GameLayer::UserInterface::Panels::Store {

std::span<const AvatarStorePresenter::Stat> AvatarStorePresenter::Stats() const {
    using Balance = AvatarBalanceValue;
    // Static, because the returned span only points at the array and must outlive the call. The
    // order here is the order of the rows; false marks a stat that is better when smaller.
    static constexpr Stat stats[] = {
        {"Speed", true, &Balance::GetSpeedValue, &CommonItem::Speed},
        {"Health", true, &Balance::GetHealthValue, &CommonItem::Health},
        {"HealthRegen", true, &Balance::GetHealthRegenValue, &CommonItem::HealthRegen},
        {"ShieldCapacity", true, &Balance::GetShieldCapacityValue, &CommonItem::ShieldCapacity},
        {"ShieldsRegen", true, &Balance::GetShieldsRegenValue, &CommonItem::ShieldsRegen},
        {"ShieldsRegenCooldown", false, &Balance::GetShieldsRegenCooldownValue, &CommonItem::ShieldsRegenCooldown},
        {"CarryingCapacity", true, &Balance::GetCarryingCapacityValue, &CommonItem::CarryingCapacity},
        {"RespawnTime", false, &Balance::GetRespawnTimeValue, &CommonItem::RespawnTime},
    };
    return stats;
}

void AvatarStorePresenter::OnPostPurchase(bool result) {
    if (result) PlayAnimation(PlayWinPoseKey);
    // The base is told of a failed purchase as well; only the pose depends on success.
    ItemStorePresenterBase::OnPostPurchase(result);
}

void AvatarStorePresenter::PlayAnimation(const std::string& key) {
    Stands().ForEach<Previews::IPreviewAnimationHolder>([&key](auto& holder) { holder.ToTrigger(key); });
}

std::span<const ShipStorePresenter::Stat> ShipStorePresenter::Stats() const {
    static constexpr Stat stats[] = {
        {"RespawnSpeed", true, &ShipBalanceValue::GetRespawnSpeedValue, &CommonItem::RespawnSpeed}};
    return stats;
}

template <class TCategory>
std::span<const StatInfo<WeaponBalanceValue, WeaponCommonItem>> WeaponStorePresenterBase<TCategory>::Stats() const {
    using Balance = WeaponBalanceValue;
    using Item = WeaponCommonItem;
    static constexpr StatInfo<Balance, Item> stats[] = {
        {"Damage", true, &Balance::GetDamageValue, &Item::Damage},
        {"ProjectileCount", true, &Balance::GetDamageAppliesValue, &Item::ProjectileCount},
        {"Accuracy", true, &Balance::GetAccuracyValue, &Item::Accuracy},
        {"FireRate", true, &Balance::GetFireRateValue, &Item::FireRate},
        {"Weight", false, &Balance::GetWeightValue, &Item::Weight},
        {"ProjectileSpeed", true, &Balance::GetProjectileSpeedValue, &Item::ProjectileSpeed},
    };
    return stats;
}

template <class TCategory>
auto WeaponStorePresenterBase<TCategory>::TryGetDistanceBarInfo(const ItemData::Interfaces::ICommonItem& commonItem,
                                                                std::uint16_t level) const
    -> std::optional<ItemStorePresenterBase::DistanceBarInfo> {
    // An item of another kind throws std::bad_cast here, while missing data below merely gives no
    // bar.
    const auto& weapon = dynamic_cast<const WeaponCommonItem&>(commonItem);
    const auto* info = weapon.Info();
    if (!info || !this->_balanceValue) return {};

    const float damage = this->_balanceValue->GetDamageValue(weapon, level);
    const auto label = [&](const auto& range) {
        // With a projectile distance of 50, a coefficient of 0.5, a damage of 40 and a share of
        // 0.25, the label reads 25.0 m over 10.0.
        return Localisation::Format("<size=85%>{0:F1} m</size>\n<color=#FFAB52>{1:#0.0}</color>",
                                    info->ProjectileDistance() * range.DistanceCoef(), damage * range.DamagePct());
    };
    const auto nearest = info->DmgByMinDistance(), farthest = info->DmgByMaxDistance();
    return {{nearest.DistanceCoef(), farthest.DistanceCoef(), label(nearest), label(farthest)}};
}

// The member bodies are visible only here, so another weapon category needs its own line here and
// an extern one in the header.
template class WeaponStorePresenterBase<PrimaryWeaponCategory>;
template class WeaponStorePresenterBase<SecondaryWeaponCategory>;

}
