// The four item stores. Each names its stats; the avatar's adds poses, and the weapons' a bar of damage by distance.
#pragma once

#include "game/ui/shop/store/item_store_presenter_base.h"

namespace GameLayer::UserInterface::Panels::Store {

// One stat of a kind of item: its value at a level, and before any level counts.
template <class TBalance, class TCommonItem>
struct StatInfo {
    // Names the row and finds the stat again, so it must be unique within a table: a lookup stops
    // at the first match.
    const char* Key;
    bool BiggerIsBetter;
    float (TBalance::*AtLevel)(const TCommonItem&, std::uint16_t) const;
    // Needs the item alone, though GetStatsValue still gives nothing for it when there is no
    // balance.
    float (TCommonItem::*Base)() const;
};

// Gives the store its category's types. TBalance may be a base of the category's balance.
template <class TCategory, class TBalance = typename TCategory::Balance, class TRow = FloatStatDataContext>
class CategoryStorePresenter : public ItemStorePresenterBase {
public:
    // The balance is looked up once, here, and the pointer is const, so the store keeps the same
    // balance object for its whole life.
    CategoryStorePresenter(typename TCategory::Catalog& productCatalog, PreviewConfig config,
                           Previews::IPreviewManager& previewManager, ItemData::IItemsDataContext& itemsCtx,
                           typename TCategory::Operations& inventoryOperations,
                           StoreData::IInventoryMoneyDataContext& money, ItemData::IColoredDataContext& coloredCtx,
                           ILanguageManager& languageManager, IMsgBoxManager& msgBoxManager,
                           IUiDoorManager& doorManager, ItemData::UserItems::IBalanceValuesDataContext& balanceValues,
                           ICompositionManager& compositionManager, AudioSystem::UiAudioManager& audioManager,
                           IUiAnalytics& analytics,
                           GameCore::DataContexts::ResourceManagement::IResourcesDataContext& resourceCtx)
        : ItemStorePresenterBase(
              TCategory::Screens,
              {productCatalog, config, previewManager, itemsCtx, inventoryOperations, money, coloredCtx,
               languageManager, msgBoxManager, doorManager, compositionManager, audioManager, analytics, resourceCtx}),
          _balanceValue(BalanceOf<TCategory>(balanceValues)) {}

protected:
    using CommonItem = typename TCategory::CommonItem;
    using Stat = StatInfo<TBalance, CommonItem>;

    // Without it every stat reads 0.
    const std::shared_ptr<const TBalance> _balanceValue;

private:
    // In the order of the rows.
    virtual std::span<const Stat> Stats() const = 0;

    std::string GetItemViewKey(const Product& product) const final { return ViewKeyOf<TCategory>(product); }

    // Calls the pure virtual Stats(), so it must not run before the derived store is constructed.
    void InitStats() final {
        for (const Stat& stat : Stats()) AddStat<TRow>(stat.Key, stat.BiggerIsBetter);
    }

    // Gives the value at the current level, at the next one and at the base: for level 3, the
    // getter is asked for 3 and 4, then the item for its own value.
    StatsValue GetStatsValue(const std::string& statKey, std::uint16_t currentLevel,
                             const ICommonItem& commonItem) const final {
        const auto stats = Stats();
        // The key is a std::string on one side, so the characters are compared, not the pointers.
        const auto stat = std::ranges::find_if(stats, [&](const Stat& each) { return statKey == each.Key; });
        // An unknown key and a missing balance both give an empty result, before the item is cast.
        if (stat == stats.end() || !_balanceValue) return {};
        const auto& item = dynamic_cast<const CommonItem&>(commonItem);
        // No top level is checked here, so a getter is asked for one level past the current one
        // even at the last.
        return {std::invoke(stat->AtLevel, *_balanceValue, item, currentLevel),
                std::invoke(stat->AtLevel, *_balanceValue, item, currentLevel + 1), std::invoke(stat->Base, item)};
    }
};

class AvatarStorePresenter final : public CategoryStorePresenter<AvatarCategory> {
public:
    using CategoryStorePresenter::CategoryStorePresenter;

private:
    static constexpr const char* PlayWinPoseKey = "PlayWinPose";
    static constexpr const char* PlaySaluteKey = "PlaySalute";

    std::span<const Stat> Stats() const override;
    void OnPostPurchase(bool result) override;
    // Replaces the base's step without calling it, unlike OnPostPurchase, which passes the result
    // on.
    void OnPostSelect() override { PlayAnimation(PlaySaluteKey); }
    void PlayAnimation(const std::string& key);
};

// Its rows are PctStatDataContext instead of the default FloatStatDataContext; the values are
// still looked up in the same way.
class ShipStorePresenter final : public CategoryStorePresenter<ShipCategory, ShipBalanceValue, PctStatDataContext> {
public:
    using CategoryStorePresenter::CategoryStorePresenter;

private:
    std::span<const Stat> Stats() const override;
};

// Both weapon categories share one table and one bar, because the balance is held as
// WeaponBalanceValue. The override of Stats() compiles only while the category's CommonItem is
// WeaponCommonItem, since the span's type must match exactly.
template <class TCategory>
class WeaponStorePresenterBase : public CategoryStorePresenter<TCategory, WeaponBalanceValue> {
public:
    using CategoryStorePresenter<TCategory, WeaponBalanceValue>::CategoryStorePresenter;

private:
    std::span<const StatInfo<WeaponBalanceValue, WeaponCommonItem>> Stats() const final;
    std::optional<ItemStorePresenterBase::DistanceBarInfo> TryGetDistanceBarInfo(
        const ItemData::Interfaces::ICommonItem& commonItem, std::uint16_t level) const final;
};
// Files that include this header use the instantiations made in the .cpp, where the member bodies
// are, and make none themselves.
extern template class WeaponStorePresenterBase<PrimaryWeaponCategory>;
extern template class WeaponStorePresenterBase<SecondaryWeaponCategory>;

class PrimaryWeaponStorePresenter final : public WeaponStorePresenterBase<PrimaryWeaponCategory> {
public:
    using WeaponStorePresenterBase::WeaponStorePresenterBase;
};

class SecondaryWeaponStorePresenter final : public WeaponStorePresenterBase<SecondaryWeaponCategory> {
public:
    using WeaponStorePresenterBase::WeaponStorePresenterBase;
};

}
