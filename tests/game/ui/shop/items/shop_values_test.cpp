/*
 * Checks the shop's computed values without opening a screen: the rich text of stat rows, the
 * summary figures of a loadout, and how palettes read colour codes and track their use. Stat rows
 * are read through a bind context, as a view would receive them, while loadout values are plain
 * function calls on items and balances. Most expectations are exact strings, so number format and
 * colour tags are part of what is checked.
 */
#include <gtest/gtest.h>

#include "game/ui/shop/colored/palette_contexts.h"
#include "game/ui/shop/inventory/loadout_values.h"
#include "game/ui/shop/store/stat_data_contexts.h"

namespace ShopValuesTest {

using namespace GameLayer::UserInterface;
using namespace GameLayer::UserInterface::Panels;
using Framework::DataBinding::Formattable;

// Without `next`, the row as it is outside an upgrade.
template <class TRow>
std::string RowText(bool biggerIsBetter, float current, float base, std::optional<float> next = {}) {
    // The listener is attached before the stats are set, so `text` ends as the last value the row
    // published. Note the order of arguments: SetUpgradeStats takes the next value before the
    // base, this helper after it.
    TRow row("Key", "Name", biggerIsBetter);
    BindContext context;
    std::string text;
    row.Bind(context);
    context.Bind<Formattable>("Value", &context, [&](const Formattable& value) { text = value.Text(); });
    next ? row.SetUpgradeStats(current, *next, base) : row.SetStats(current, base);
    return text;
}

TEST(StatRows, NumbersAreColouredAgainstTheBase) {
    // A function pointer carries no default arguments, which is why the calls below spell out `{}`
    // for a missing next value.
    const auto text = RowText<Store::FloatStatDataContext>;
    EXPECT_EQ(text(true, 10, 10, {}), "10");
    EXPECT_EQ(text(true, 12.5f, 10, {}), "12.5 (<color=#00ff00>+2.5</color>)");
    // The sign tells the direction and the colour whether it is welcome: 12.5 against 10 is +2.5
    // either way, but red where smaller is better.
    EXPECT_EQ(text(false, 12.5f, 10, {}), "12.5 (<color=#ff0000>+2.5</color>)");
    EXPECT_EQ(text(false, 8, 10, {}), "8 (<color=#00ff00>-2</color>)");
    EXPECT_EQ(text(true, 10, 10, 12), "10 >> <color=#00ff00>12</color>");
    EXPECT_EQ(text(true, 10, 10, 10), "10");
}

TEST(StatRows, PercentagesMarkADifferenceTooSmallToShow) {
    const auto text = RowText<Store::PctStatDataContext>;
    EXPECT_EQ(text(true, 0.25f, 0.2f, {}), "25% (<color=#00ff00>+5%</color>)");
    // The difference is 0.000004, or 0.0004%, which is under the smallest step shown.
    EXPECT_EQ(text(true, 0.25f, 0.249996f, {}), "25% (<color=#00ff00>+<0.001%</color>)");
    // 30% is more than the current 25% yet red, because the colour compares it with the base of
    // 35%.
    EXPECT_EQ(text(true, 0.25f, 0.35f, 0.3f), "25% >> <color=#ff0000>30%</color>");
    // 25.0004% would print the same as 25%, so a coloured ~ marks the change instead of a second
    // number.
    EXPECT_EQ(text(true, 0.25f, 0.3f, 0.250004f), "<color=#ff0000>~</color>25%");
    EXPECT_EQ(text(true, 0.25f, 0.2f, 0.25f), "25%");
}

// Every progression is a constant 1, so the stats are the balance's.
class Loadout : public testing::Test {
protected:
    template <class TItem>
    static TItem Item(const typename TItem::InfoType& info, typename TItem::Properties properties) {
        return TItem("item", 1, &info, {}, 0, {}, {}, nullptr, properties);
    }

    // Members are initialised in the order of declaration, so _one and the infos must stay above
    // the items built from them. The items are given the addresses of the infos.
    const Utility::Balance::ProgressionProperty _one{"One", 1, {}, {}, 0, 0};
    const GameCore::InventorySystem::Data::AvatarInfo _avatarInfo{};
    const GameCore::InventorySystem::Data::WeaponInfo _weaponInfo{};
    const GameCore::InventorySystem::Data::ShipInfo _shipInfo{};
    const AvatarCommonItem _avatarItem =
        Item<AvatarCommonItem>(_avatarInfo, {_one, _one, _one, _one, _one, _one, _one, _one});
    const WeaponCommonItem _weaponItem =
        Item<WeaponCommonItem>(_weaponInfo, {_one, _one, _one, _one, _one, _one, _one});
    const ShipCommonItem _shipItem = Item<ShipCommonItem>(_shipInfo, {_one});
    const AvatarBalanceValue _avatarBalance{5, 200, 0.5f, 100, 2, 3, 4, 10};
    const LoadoutValues::Avatar _avatar{&_avatarItem, &_avatarBalance};
};

TEST_F(Loadout, IsSummedUp) {
    using namespace LoadoutValues;
    // The two weapons differ only in 12 against 4. That alone makes the heavy one halve the
    // mobility of 5 to 2.5, while the light one leaves it unchanged.
    const WeaponBalanceValue heavy(10, 3, 1, 2, 12, 1, 1), light(10, 3, 1, 2, 4, 1, 1);
    const ShipBalanceValue ship(2);
    EXPECT_EQ(DpsValue({&_weaponItem, &heavy}), "<color=#FFAB52>60.0</color>");
    EXPECT_EQ(MobilityValue(_avatar, {&_weaponItem, &heavy}),
              "<color=#FFAB52>5.000</color> >> <color=#ff0000>2.500</color>");
    EXPECT_EQ(MobilityValue(_avatar, {&_weaponItem, &light}), "<color=#FFAB52>5.000</color>");
    EXPECT_EQ(SurvivabilityValue(_avatar), "<color=#FFAB52>700</color>");
    EXPECT_EQ(RespawnValue(_avatar, {&_shipItem, &ship}), "<color=#FFAB52>5.0</color>");
}

TEST_F(Loadout, WhatCannotBeComputedIsEmpty) {
    using namespace LoadoutValues;
    // A ship value of 2 gave a respawn figure above; 0 gives an empty text, just as a null balance
    // or a default argument does.
    const ShipBalanceValue standing(0);
    EXPECT_EQ(DpsValue({&_weaponItem, nullptr}), "");
    EXPECT_EQ(MobilityValue(_avatar, {}), "");
    EXPECT_EQ(SurvivabilityValue({}), "");
    EXPECT_EQ(RespawnValue(_avatar, {&_shipItem, &standing}), "");
}

TEST(Palette, ACodesAlphaIsItsGlowAndABadCodeIsBlack) {
    // In "FF000000" the first six digits are the red and the last two the glow, so a glow of 0
    // does not make the colour transparent. An unreadable code still yields black, whereas an
    // index past the list yields nothing.
    const Colored::PaletteDataContext palette("key", "name", 0, {"FF000000", "nonsense"});
    EXPECT_EQ(palette.TryGetColor(0), Engine::Color::Red());
    EXPECT_EQ(palette.TryGetGlow(0), 0);
    EXPECT_EQ(palette.TryGetColor(1), Engine::Color::Black());
    EXPECT_FALSE(palette.TryGetColor(2));
}

TEST(Palette, AColourIsUsedWhileAnyPartWearsIt) {
    Colored::PaletteDataContext palette("key", "name", 0, {"000000", "111111", "222222"});
    // The arguments are part, then colour. Connecting part 0 to colour 2 takes it off colour 1,
    // and breaking part 1 from colour 2, which it never wore, changes nothing. Part 1 is then the
    // last to wear colour 1.
    palette.Connect(0, 1);
    palette.Connect(1, 1);
    palette.Connect(0, 2);
    palette.BreakConnection(1, 2);
    EXPECT_TRUE(palette.UseColorIdx(1));

    palette.BreakConnection(1, 1);
    EXPECT_FALSE(palette.UseColorIdx(1));
    EXPECT_TRUE(palette.UseColorIdx(2));
}

}
