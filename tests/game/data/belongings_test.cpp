/*
 * Runs whole clients from the player rig against its backend host and checks what a player owns:
 * money, items, upgrades, palettes, daily rewards, friends and session equipment. Purchases and
 * item changes go in two steps: they are first prepared or scheduled on the client, then sent by a
 * request, and Settle lets the answers arrive before results are read. Later tests compare the
 * game's own tables with the backend's documents, and two clients with each other.
 */
#include "game/backend/resource_data.h"
#include "game/backend/services/in_app/in_app_manager.h"
#include "game/data/rewards/color_palette_data_context.h"
#include "game/data/rewards/daily_rewards_data_context.h"
#include "game/data/session_equipment/i_session_equipment_context.h"
#include "game/data/social/friends_data_context.h"
#include "game/data/store/balance_values_data_context.h"
#include "game/data/store/inventory_operation_contexts.h"
#include "game/data/store/product_catalog_contexts.h"
#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/gameplay/combat/items/records/i_items.h"
#include "game/gameplay/modes/configs/game_mode_info.h"
#include "platform/base/text.h"
#include "tests/support/game/player_rig.h"

namespace GameCore::DataContexts {
namespace {

using Backend::Friends::FriendFailedStatus;
using ::Common::RecolorTag;
using Testing::Device;
using testing::ElementsAre;

constexpr auto Credits = Backend::BackendData::Types::BackendCurrencyType::VirtualCurrency;

// Reads prices from the item catalogue and collects what a test hears as text in _events, so that
// order and content are compared in one step.
class Belongings : public Testing::PlayerRig {
protected:
    static std::vector<std::shared_ptr<Items::Interfaces::ICommonItem>> CatalogItems(Device& device,
                                                                                     const std::string& category) {
        return device.Items().GetCommonContext()->Categories().At(category)->ItemsAs<Items::Interfaces::ICommonItem>();
    }

    // As the store screen works it out.
    static int UpgradePrice(Device& device, const std::string& category, const std::string& key, int level) {
        for (const auto& item : CatalogItems(device, category)) {
            // The level is the one being left, so 1 gives the price of reaching level 2. The
            // progression can yield a fraction, which is rounded up to whole credits.
            if (item->Key() == key) return static_cast<int>(std::ceil(item->UpgradePrices().At("GC").GetValue(level)));
        }
        throw Engine::KeyNotFoundError();
    }

    void HearAnalytics(Device& device) {
        device.Get<Online::Analytics>().Recorded.Add(_log, [this](const Json::Value& event) {
            // An event with a Name is noted by it and another by its Amount, so a paid step leaves
            // two entries, such as the purchase and 400.0.
            _events.push_back(event.Contains("Name") ? event["Name"].AsText() : event["Amount"].AsText());
        });
    }

    std::vector<std::string> _events;
};

TEST_F(Belongings, KitPurchaseUpgradeEquipAndColourAreKeptOverARestart) {
    Device& first = Play("phone");
    first.Get<InAppSystem::IInAppManager>().MakePurchase("money_pouch");
    Settle();
    // The pouch adds 500 to the 400 at the start, and the refresh brings the new balance to the
    // client. Analytics are heard only after this, which keeps the pouch out of _events.
    first.Root().InventoryMoneyDataContext().BackendRefresh();
    Settle();
    HearAnalytics(first);

    auto& sidearms = first.Root().SecondaryInventoryOperationDataContext();
    int completed = 0;
    sidearms.BackendRequestComplete.Add(_log, [&] { ++completed; });
    // The item is prepared for slot 2 before it is owned; equipping still comes after the purchase
    // and both upgrades in the events below.
    sidearms.PrepareToEquip(2, "wasp_repeater");
    // One credit more than the 900 at hand is refused on the client, before anything is sent.
    EXPECT_FALSE(sidearms.TryPrepareTransition("wasp_repeater", Credits, 901, false));
    EXPECT_TRUE(sidearms.TryPrepareTransition("wasp_repeater", Credits, 400, false));
    // Each upgrade is prepared on top of the one before, level 1 to 2 for 100 and 2 to 3 for 135,
    // although the purchase itself has not been sent yet.
    for (int level : {1, 2})
        EXPECT_TRUE(sidearms.TryPrepareTransition(
            "wasp_repeater", Credits, UpgradePrice(first, "SecondaryWeapon", "wasp_repeater", level), true));
    // With true, Exist also counts what is only prepared; with false, the item has to be confirmed
    // first.
    EXPECT_TRUE(sidearms.Exist("wasp_repeater", true) && !sidearms.Exist("wasp_repeater", false));
    EXPECT_EQ(completed, 0);
    sidearms.SaveRequest();
    Settle();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(sidearms.IsDirty() || sidearms.EquippedChanged());

    first.Root().PaletteDataContext().SchedulePurchasePalette("palette_ember", "GC", 200);
    first.Root().PaletteDataContext().PurchasePaletteRequest();
    first.Get<Items::IColoredDataContext>().ScheduleColorChange("Avatar", "avatar_ranger", RecolorTag::Body2,
                                                                "palette_ember", 3);
    first.Get<Items::IColoredDataContext>().ColorChangeRequest();
    Settle();
    const std::string upgraded = "Item:Upgrade:SecondaryWeapon:wasp_repeater";
    EXPECT_THAT(_events, ElementsAre("Item:Purchase:SecondaryWeapon:wasp_repeater", "400.0", upgraded, "100.0",
                                     upgraded, "135.0", "Item:Equip:SecondaryWeapon:wasp_repeater",
                                     "Item:Purchase:Palettes:palette_ember", "200.0"));
    Kill(first);

    // A new device with the same name stands for the restarted game and has to get everything from
    // what was stored before the kill.
    Device& second = Load(Start("phone"));
    std::string equipped;
    std::uint16_t level = 0;
    Items::ColoredPartProperty color;
    second.Root().SecondaryInventoryOperationDataContext().TryGetEquippedItem(equipped);
    second.Root().SecondaryInventoryOperationDataContext().TryGetItemLevel(equipped, level);
    second.Get<Items::IColoredDataContext>().TryGetRecoloredPart("Avatar", "avatar_ranger", RecolorTag::Body2, color);
    EXPECT_EQ(Engine::Format("{0} {1} {2}", equipped, level, color.ColorCode()), "wasp_repeater 3 6E1423");
    EXPECT_EQ(second.Money(), 400 + 500 - 400 - 100 - 135 - 200);
    EXPECT_FALSE(second.Get<Items::IFirstEnterItemsContext>().IsFirstEnter());
    EXPECT_THAT(_log.Errors, ElementsAre());
}

// The screens keep the list they were given; every later reading refills that same list.
TEST_F(Belongings, TheOwnedPalettesAreOneListThatEachReadingRefills) {
    auto& palettes = Play("phone").Root().PaletteDataContext();
    // This has to be a reference: a copy would not see the later refill.
    const auto& owned = palettes.UserColorPalettes();
    palettes.SchedulePurchasePalette("palette_regal", "GC", 600);
    palettes.SchedulePurchasePalette("palette_standard", "GC", 600);
    palettes.UserColorPalettes();
    // Scheduled palettes are listed before they are sent, and a second entry for one already owned
    // is kept.
    EXPECT_THAT(owned, ElementsAre("palette_standard", "palette_regal", "palette_standard"));
}

TEST_F(Belongings, ARefusedPurchaseIsNeitherOwnedNorCounted) {
    Device& phone = Play("phone");
    HearAnalytics(phone);
    auto& palettes = phone.Root().PaletteDataContext();
    int failures = 0;
    palettes.PurchasePaletteFailed.Add(_log, [&] { ++failures; });
    // The player has 400, and scheduling does not compare this with the price; only the request
    // brings the refusal.
    palettes.SchedulePurchasePalette("palette_regal", "GC", 600);
    EXPECT_TRUE(palettes.UserHas("palette_regal"));
    palettes.PurchasePaletteRequest();
    // The price offered is 1 credit, and the empty event list shows that this purchase is not
    // counted either.
    phone.Root().ShipInventoryOperationDataContext().TryPrepareTransition("ship_kestrel", Credits, 1, false);
    phone.Root().ShipInventoryOperationDataContext().SaveRequest();
    Settle();
    EXPECT_EQ(failures, 1);
    EXPECT_THAT(palettes.UserColorPalettes(), ElementsAre("palette_standard"));
    EXPECT_THAT(_events, ElementsAre());
}

TEST_F(Belongings, WhatOneCategoryHasNotSentOutlastsTheAnswersOfAnother) {
    Device& phone = Play("phone");
    auto& ships = phone.Root().ShipInventoryOperationDataContext();
    auto& sidearms = phone.Root().SecondaryInventoryOperationDataContext();
    const int sidearmPrice = UpgradePrice(phone, "SecondaryWeapon", "spark_pistol", 1);
    ASSERT_TRUE(sidearms.TryPrepareTransition("spark_pistol", Credits, sidearmPrice, true));
    ASSERT_TRUE(ships.TryPrepareTransition("ship_skiff", Credits, 90, true));
    // Only the ships are saved. The answer must clear their queue and leave the sidearm upgrade
    // waiting for its own request.
    ships.SaveRequest();
    Settle();
    ASSERT_TRUE(sidearms.IsDirty());
    sidearms.SaveRequest();
    Settle();
    std::uint16_t level = 0;
    sidearms.TryGetItemLevel("spark_pistol", level);
    EXPECT_EQ(level, 2);
    EXPECT_EQ(phone.Money(), 400 - 90 - sidearmPrice);

    sidearms.PrepareToEquip(2, "spark_pistol");
    ships.PrepareToEquip(4, "ship_skiff");
    ships.SaveRequest();
    Settle();
    EXPECT_TRUE(sidearms.EquippedChanged());
    EXPECT_FALSE(ships.EquippedChanged());
}

TEST_F(Belongings, WhatWasQueuedIsNotSentAfterAReset) {
    Device& phone = Play("phone");
    auto& ships = phone.Root().ShipInventoryOperationDataContext();
    ships.TryPrepareTransition("ship_skiff", Credits, 90, true);
    phone.Root().PaletteDataContext().SchedulePurchasePalette("palette_ember", "GC", 200);
    // Logging out empties what was prepared, while the contexts themselves live on, so the
    // reference to ships stays usable.
    phone.LogOut();
    Load(phone);
    phone.Root().PaletteDataContext().PurchasePaletteRequest();
    ships.TryPrepareTransition("ship_skiff", Credits, 90, true);
    ships.SaveRequest();
    Settle();
    // 400 - 90: one upgrade was charged, so neither the earlier one nor the palette was sent after
    // the new login.
    EXPECT_EQ(phone.Money(), 310);
    EXPECT_FALSE(ships.IsDirty());
}

TEST_F(Belongings, DailyRewardsFollowTheServersClock) {
    Device& phone = Play("phone");
    auto& daily = phone.Root().DailyRewardsDataContext();
    // The minutes since the step before; then the day shown, and what a claim pays.
    for (const auto& [minutes, day, paid] : {std::tuple{0, 0, 100},
                                             {1439, 0, 0},
                                             {2, 1, 150},
                                             {1441, 2, 200},
                                             {1441, 3, 250},
                                             {1441, 4, 300},
                                             {1441, 5, 400},
                                             {1441, 6, 750},
                                             {1441, 0, 100},
                                             {1441, 1, 150},
                                             {2880, 0, 100}}) {
        // A claim opens the next day after 24 hours: 1439 minutes are one short, and 2 more make
        // 1441. After day 6 the round starts again at 0, and a gap of 2880 minutes, two full days,
        // also goes back to day 0.
        phone.LogOut();
        Engine::Time::SetUtcMilliseconds(Engine::Time::UtcMilliseconds() + minutes * 60'000LL);
        const int before = Load(phone).Money();
        EXPECT_EQ(daily.GetCurrentDay(), day);
        EXPECT_EQ(daily.HasDailyReward(), paid > 0);

        // Stays empty until a callback comes, so a missing answer fails the check below just as a
        // wrong one does.
        std::optional<bool> accepted;
        daily.SpendDaily({_log, [&] { accepted = true; }}, {_log, [&] { accepted = false; }});
        phone.Root().InventoryMoneyDataContext().BackendRefresh();
        Settle();
        EXPECT_EQ(accepted, paid > 0);
        EXPECT_EQ(phone.Money() - before, paid);
    }
    // A forged answer that lists no days: a reward is reported as ready, yet the current day has
    // to come out as 0 although the catalogue is empty.
    _host.Forged = {{"GetCmmnData\",\"RecordEvent\":true,\"Parameter\":{\"DataKey\":\"DRewards",
                     Testing::BackendHost::FunctionAnswer(0, R"({"NextMin": 0, "ResetMin": null, "Days": []})")}};
    phone.LogOut();
    Load(phone);
    EXPECT_TRUE(daily.HasDailyReward() && daily.DailyRewardsCatalog().empty());
    EXPECT_EQ(daily.GetCurrentDay(), 0);
}

TEST_F(Belongings, FriendsAskAreToldAndConfirmAndAFailedRequestCanBeRepeated) {
    Device& ann = Load(Start("ann"));
    Device& bob = Load(Start("bob"));
    auto &anns = ann.Root().FriendsDataContext(), &bobs = bob.Root().FriendsDataContext();
    const auto follow = [&] {
        anns.FollowRequest(bob.Id(), {_log, [&] { _events.push_back("asked"); }},
                           {_log, [&](FriendFailedStatus status) { _events.push_back(Engine::EnumName(status)); }});
        Settle();
    };
    // The nickname has to be set before following, because the push to Bob carries it.
    ann.Root().UserDataContext().ChangeNickname("Ann");
    bobs.FriendFollowed.Add(_log, [&](const PushHub::FriendNotificationData& push) {
        std::string text;
        bob.Get<LanguageSystem::ILanguageManager>().TryLocalize("MENU/" + push.Message, text);
        _events.push_back(push.Nickname + " " + text);
    });
    // The first attempt fails on the unreachable function and is told as Unknown; the second goes
    // through, so the failure left nothing behind that blocks a repeat.
    _host.Unreachable = "FriendFollow";
    follow();
    _host.Unreachable.clear();
    follow();
    bobs.SetLimitRefreshTime(20);
    bobs.SetRefreshState(true);
    Engine::Loop::RunFor(6);
    EXPECT_TRUE(bobs.HasFollowers());

    bobs.ConfirmRequest(ann.Id(), {}, {});
    anns.ForceRefresh();
    Settle();
    // Following a friend who is already confirmed is refused with a status of its own; that
    // "logged out" is missing from the events below shows that this refusal does not raise the
    // general failure event.
    ann.Get<Backend::Account::IBackendResponseProvider>().ApiResultFailed.Add(
        _log, [&](auto, auto) { _events.push_back("logged out"); });
    follow();
    anns.ForceRefresh();
    Settle();
    IFriendsDataContext::FriendList list;
    anns.FillFriendList(list);
    EXPECT_EQ(list.at(0).Status, Backend::Friends::FriendStatus::Confirmed);
    EXPECT_THAT(_events, ElementsAre("Unknown", "asked", "Ann wants to be your friend", "UsersAlreadyFriends"));
}

TEST_F(Belongings, TheGamesTablesAndTheBackendsDocumentsAgree) {
    Device& phone = Play("phone");
    auto& resources = phone.Get<ResourceManagement::IResourcesDataContext>();
    const auto products = [](const Store::IProductCatalogDataContext<>& catalog) {
        std::vector<std::shared_ptr<Store::ICatalogProduct>> all;
        return catalog.GetProducts(all);
    };
    // Compares the row count of the game's table with the store's products and with the built
    // items, then checks that each item has its Info, a positive BotCoef and the catalogue's
    // category.
    const auto expectAgreement = [&](const Store::IProductCatalogDataContext<>& catalog, int rows) {
        const auto items = CatalogItems(phone, catalog.CategoryKey());
        EXPECT_EQ(products(catalog), rows);
        EXPECT_EQ(std::ssize(items), rows);
        for (const auto& item : items) {
            EXPECT_TRUE(item->Info() && item->BotCoef() > 0 && item->ItemId().CategoryKey() == catalog.CategoryId())
                << item->Key();
        }
    };
    using namespace InventorySystem;
    auto& root = phone.Root();
    expectAgreement(root.AvatarProductCatalogDataContext(), resources.GetData<AvatarCatalog>().Count());
    expectAgreement(root.PrimaryWeaponProductCatalogContext(), resources.GetData<PrimaryWeaponCatalog>().Count());
    expectAgreement(root.SecondaryWeaponProductCatalogContext(), resources.GetData<SecondaryWeaponCatalog>().Count());
    expectAgreement(root.ShipProductCatalogDataContext(), resources.GetData<ShipCatalog>().Count());
    EXPECT_EQ(products(root.PaletteProductCatalogDataContext()), resources.GetData<PaletteCatalog>().Count());
    EXPECT_EQ(products(root.PaletteProductCatalogDataContext()),
              std::ssize(root.PaletteDataContext().CommonColorPalettes()));
    EXPECT_EQ(products(root.PremiumProductCatalogDataContext()),
              resources.GetData<Backend::BackendData::ResourceData::BundleProductsInfoData>().Count());
    EXPECT_EQ(std::ssize(root.DailyRewardsDataContext().DailyRewardsCatalog()),
              resources.GetData<Backend::BackendData::ResourceData::DailyRewardsData>().Count());

    const Data::ItemKitInfo* info = nullptr;
    // Checked one way: each kit the client offers must be in the game's table, while an extra row
    // there goes unnoticed.
    for (const auto& [key, kit] : phone.Get<Items::IFirstEnterItemsContext>().CommonItemKits())
        EXPECT_TRUE(resources.GetData<ItemKitCatalog>().TryGetKitByProdKey(key, info)) << key;
    for (const auto& [key, mode] : resources.GetData<SessionModes::GameModeData>())
        EXPECT_TRUE(root.BalanceValuesDataContext().BalanceScore().Contains(mode.ModeScoreKey())) << key;
}

TEST_F(Belongings, EveryWeaponKillsEveryAvatarInOneToFourSecondsOfHits) {
    Device& phone = Play("phone");
    const auto& categories = phone.Items().GetCommonContext()->Categories();
    for (const auto& avatar : categories.At("Avatar")->ItemsAs<::Common::Items::IAvatarItem>()) {
        for (const char* category : {"PrimaryWeapon", "SecondaryWeapon"}) {
            for (const auto& weapon : categories.At(category)->ItemsAs<::Common::Items::IWeaponItem>()) {
                const float shots = std::ceil((avatar->Health() + avatar->ShieldCapacity()) /
                                              (weapon->Damage() * weapon->ProjectileCount()));
                // The first shot falls at second 0, so only the gaps count: 100 points at 20 a
                // shot take 5 shots, and at 2 shots a second that is 4 / 2 = 2 seconds. A kill
                // with one shot gives 0 and fails.
                const float seconds = (shots - 1) / weapon->FireRate();
                EXPECT_TRUE(seconds >= 1 && seconds <= 4)
                    << weapon->Key() << " on " << avatar->Key() << ": " << seconds;
            }
        }
    }
}

TEST_F(Belongings, TwoClientsBuildIdenticalBotsAndSeeEachOthersEquipment) {
    using Network::UserId;
    const auto session = [](Device& device) {
        return device.Get<Network::Sessions::Implementation::SessionDataContext>().SessionController();
    };
    std::vector<UserId> users;
    for (const auto& [name, kit] : {std::pair{"ann", "kit_recon"}, {"bob", "kit_breacher"}}) {
        Device& device = Play(name, kit);
        device.Get<Network::Interfaces::INetManager>().Connect();
        Await([&] { return device.Get<Network::Interfaces::INetworkLobby>().InLobby(); });
        device.Get<Network::Interfaces::INetworkLobby>().JoinRandomRoom("team_deathmatch");
        Engine::Loop::RunFor(0.5f);
        users.push_back(session(device)->LocalPlayerId());
    }
    for (int bot = 1; bot <= 6; ++bot) users.push_back({Network::UserTag::Bot, bot});

    for (Device& device : _devices) {
        auto& equipment = session(device)->SessionContainer().Resolve<SessionEquipment::ISessionEquipmentContext>();
        equipment.EquipmentRequest(users);
        Settle();
        // Runs on each client after the requested equipment has arrived; the bots' levels in the
        // two texts have to match.
        session(device)->BotCalculationProvider().CalculateBotItemLvl();
        std::string seen;
        for (const UserId user : users) {
            std::vector<std::shared_ptr<Items::Interfaces::IUpgradableUserItem>> items;
            EXPECT_EQ(equipment.GetItems(
                          user, [](const auto&) { return true; }, items),
                      4);
            // Sorting by slot keeps the order in which GetItems fills the list out of the
            // comparison.
            std::ranges::sort(items, {}, [](const auto& item) { return item->InventorySlot(); });
            for (const auto& item : items)
                seen += Engine::Format("{0} {1} {2};", item->Key(), item->Level(),
                                       item->Colors().At(RecolorTag::Body1).ColorCode());
        }
        _events.push_back(seen);
    }
    EXPECT_EQ(_events.at(0), _events.at(1));
    // Equal texts could still both be wrong, so two known items are looked for; ann comes first in
    // users, and the text opens with the item in her lowest slot.
    EXPECT_TRUE(_events[0].starts_with("hornet_smg") && Engine::Contains(_events[0], "avatar_bulwark"));
}

}
}
