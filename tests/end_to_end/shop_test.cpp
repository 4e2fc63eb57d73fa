// The shop, worked through its real screens against the real backend.
#include <gtest/gtest.h>

#include "game/app/scene_loading/i_scene_loader.h"
#include "game/data/items/i_items_data_context.h"
#include "game/data/rewards/color_palette_data_context.h"
#include "game/data/session_equipment/i_session_equipment_context.h"
#include "game/data/store/inventory_money_data_context.h"
#include "game/data/store/inventory_operation_contexts.h"
#include "game/data/store/product_catalog_contexts.h"
#include "game/ecs/entities/views/i_view.h"
#include "game/network/session/session_controller.h"
#include "game/presentation/previews/preview_contracts.h"
#include "game/ui/routes/presenters/ui_manager.h"
#include "platform/base/files.h"
#include "platform/base/json/reader.h"
#include "platform/canvas/graphics/image.h"
#include "platform/canvas/graphics/label.h"
#include "platform/online/phone/purchasing.h"
#include "tests/support/game/player/scripted_player.h"
#include "tests/support/touch_screen.h"

namespace ShopTest {

using namespace GameCore::DataContexts;
using Testing::ScriptedPlayer;

constexpr const char* Inventory = "inventory_view";
constexpr const char* Sidearms = "secondary_weapon_store_view";
constexpr const char* Recolor = "colored_avatar_view";
constexpr const char* Premium = "premium_currency_store_view";

// A new player, with 400 credits, in the inventory. With the variable PICTURES naming a folder, pictures go there.
class Shop : public testing::Test {
protected:
    void SetUp() override { Start(); }

    // `hoursLater` moves the clock of the game and its backend before the player signs in.
    void Start(int hoursLater = 0) {
        const char* pictures = std::getenv("PICTURES");
        // The old game is gone before the new one opens the same profile, so whatever the new one
        // remembers must have been stored.
        _player.reset();
        _player.emplace(Testing::PlayerOptions{
            .Game = {.Profile = _profile}, .Seed = ++_starts, .Shots = pictures ? pictures : ""});
        // For 24 hours this adds 24 * 3600 * 1000 = 86,400,000 milliseconds. The LL widens the
        // last product, which would overflow a 32-bit int from 597 hours on.
        Engine::Time::SetUtcMilliseconds(Engine::Time::UtcMilliseconds() + hoursLater * 3600 * 1000LL);
        _player->ReachMenu();
        Go("main_menu_view", "InventoryClick", Inventory);
    }

    // All keys are pressed in the same view, so a key that leaves it has to be the last one.
    void Press(const std::string& view, std::initializer_list<const char*> keys) {
        for (const char* key : keys) _player->Press(view, key);
    }

    void Go(const std::string& from, const std::string& key, const std::string& to) {
        _player->Press(from, key);
        Arrive(to);
    }

    // The pause between the view's appearance and its picture lets the screen settle, for the
    // picture as well as for the caller's next press or check.
    void Arrive(const std::string& view) {
        _player->AwaitView(view);
        _player->Wait(2);
        _player->Picture(view);
    }

    // Starts in the inventory and passes through the avatar store, so going back from the
    // recolouring screen ends in that store.
    void OpenRecolor() {
        Go(Inventory, "SelectAvatarItemClick", "avatar_store_view");
        Go("avatar_store_view", "RecolorClick", Recolor);
    }

    // Looks for a part of any label's raw text, markup included, which is why callers can search
    // for a colour tag in front of a price. A short number also matches inside a longer one: "500"
    // is found in "1500".
    bool Shows(const std::string& view, const std::string& text) {
        return std::ranges::any_of(_player->AwaitView(view).GetComponentsInChildren<Engine::Label>(),
                                   [&](const auto& label) { return label->Text().find(text) != std::string::npos; });
    }

    // Returns the first label below the path in full, for checks that need the exact text or its
    // absence. at(0) throws if there is no label there.
    std::string TextAt(const std::string& view, const std::string& path) {
        return _player->AwaitView(view).Find(path)->GetComponentsInChildren<Engine::Label>().at(0)->Text();
    }

    // The catalog's sidearms as the backend sends them, changed by `change`, and taken in again.
    static void ChangeSidearms(const std::function<void(Json::Value&)>& change) {
        // The file is read afresh on each call, so changes don't add up: a second call starts from
        // the original catalog, not from the result of the first.
        Json::Value items = Json::Value::Parse(*Engine::ReadFile(Engine::ContentFolder() + "/backend/items.json"));
        Json::Value sidearms = Json::Value::Object({{"SecondaryWeapon", items["SecondaryWeapon"]}});
        change(sidearms["SecondaryWeapon"]);
        Json::Reader reader = Json::Reader::Over(sidearms);
        reader.Read();
        ScriptedPlayer::Get<Items::IItemsDataContext>().GetCommonContext()->Deserialize(reader);
    }

    // Resolved at each call, because Start replaces the whole game and a reference kept from
    // before would belong to the old one.
    static auto& Money() { return ScriptedPlayer::Get<Store::IInventoryMoneyDataContext>(); }
    static auto& Secondaries() { return ScriptedPlayer::Get<Store::ISecondaryInventoryOperationDataContext>(); }

    // Returns an empty string for a part without a colour of its own. The ranger has to be among
    // the player's items, since the lookup's result is used unchecked.
    static std::string AvatarColor(Common::RecolorTag tag) {
        std::shared_ptr<Items::Interfaces::IUserItem> avatar;
        ScriptedPlayer::Get<Items::IItemsDataContext>().TryGetItem("Avatar", "avatar_ranger", avatar);
        return avatar->Colors().Contains(tag) ? avatar->Colors().At(tag).ColorCode() : "";
    }

    // Finds the stand in the menu scene that shows items of this type, so a test can ask which
    // product is on view. at(0) throws if there is none.
    static GameCore::PreviewSystem::IPreviewHolder& Stand(GameCore::PreviewSystem::PreviewType type) {
        using namespace GameCore::PreviewSystem;
        std::vector<Engine::Ref<IPreviewHolder>> holders;
        ScriptedPlayer::Get<IPreviewManager>().GetPreviewHolders(PreviewSceneType::Menu, type, holders);
        return *holders.at(0);
    }

    // One folder for the whole test, shared by all its starts. This is what carries purchases over
    // a restart.
    const std::string _profile = Engine::Profile::Folder();
    // Counts the starts and serves as the seed, so the first game runs with 1 and a restarted one
    // with 2.
    int _starts = 0;
    // Optional, so that Start can destroy and rebuild the game within a test. Declared last, it is
    // also destroyed first, while the members above still exist.
    std::optional<ScriptedPlayer> _player;
};

TEST_F(Shop, BuyingUpgradingAndSelectingIsOneRequestAndOutlastsARestart) {
    Go(Inventory, "SelectSecondaryItemClick", Sidearms);
    int requests = 0;
    // Counts the finished operations of the sidearm store. Purchases and upgrades are gathered
    // while the store is open and sent when the player leaves it, and this counter makes that
    // visible.
    Secondaries().TransitionComplete.Add(&*_player, [&](auto) { ++requests; });

    Press(Sidearms, {"UpgradeClick"});
    EXPECT_TRUE(Shows(Sidearms, ">>"));
    _player->Picture("upgrade_confirmation");
    // The upgrade is paid from the 400 credits, so the next product, which costs 400, is out of
    // reach. BuyClick therefore opens the box that offers more credits.
    Press(Sidearms, {"UpConfirmClick", "RightArrowClick", "BuyClick"});
    const int afterUpgrade = Money().Money();
    EXPECT_LT(afterUpgrade, 400);
    // Red marks a price above the balance; an affordable one is green.
    EXPECT_TRUE(Shows(Sidearms, "<color=#ff0000>400"));
    EXPECT_EQ(Stand(GameCore::PreviewSystem::PreviewType::SecondaryWeapon).ViewKey(), "wasp_repeater");

    // The box leads to the premium store, and the way back to the product that was owned last.
    _player->Press("message_box_double_view", "ButtonClick", 1);
    Arrive(Premium);
    _player->Press(Premium, "BuyClick", 0);
    Arrive("premium_kit_view");
    EXPECT_TRUE(Shows("premium_kit_view", "500"));
    Go("premium_kit_view", "PickUpClick", Premium);
    _player->Wait(3);
    // The pack adds 500 to what the upgrade left: a balance of 300 would become 800.
    EXPECT_TRUE(Shows("simple_money_view", std::to_string(afterUpgrade + 500)));
    Go(Premium, "CloseClick", Sidearms);
    // Leaving for the premium store has sent the upgrade as one request. The exchange checks that
    // and sets the counter back to 0 for the second visit.
    EXPECT_EQ(std::exchange(requests, 0), 1);

    // The store has returned to the sidearm owned last, so one step to the right reaches the same
    // product as before. With the added credits, purchase, upgrade and selection now go through in
    // one visit.
    Press(Sidearms,
          {"RightArrowClick", "BuyClick", "BuyConfirmClick", "UpgradeClick", "UpConfirmClick", "SelectClick"});
    // Nothing has been sent yet, so this is the game's own reckoning. After the restart the stored
    // balance must equal it, which shows that game and backend charge the same.
    const int left = Money().Money();
    EXPECT_EQ(requests, 0);
    Go(Sidearms, "BackClick", Inventory);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(Shows(Inventory, "Wasp"));

    Start();
    std::uint16_t level = 0;
    EXPECT_TRUE(Secondaries().TryGetItemLevel("wasp_repeater", level));
    // Purchase and one upgrade make level 2.
    EXPECT_EQ(level, 2);
    EXPECT_EQ(Money().Money(), left);
    EXPECT_TRUE(Shows(Inventory, "Wasp"));
}

TEST_F(Shop, ARefusedPurchaseLeavesNothingOwnedThoughTheStoreHasClosed) {
    // Raises the balance in the game alone. The backend still counts 400, so the store allows a
    // purchase that the backend then refuses.
    Money().UpdateLocal(5000);
    Go(Inventory, "SelectSecondaryItemClick", Sidearms);
    Press(Sidearms, {"LeftArrowClick", "BuyClick", "BuyConfirmClick", "SelectClick"});
    // The item counts as owned at once, before the backend has been asked. The checks after
    // leaving the store show that this is taken back.
    EXPECT_TRUE(Secondaries().Exist("maul_revolver", true));

    // The request goes out on leaving the store, so errors must be allowed before BackClick.
    _player->AllowsErrors = true;
    Go(Sidearms, "BackClick", Inventory);

    EXPECT_FALSE(Secondaries().Exist("maul_revolver", true));
    EXPECT_TRUE(Shows(Inventory, "Spark"));
    // The balance falls back to the backend's 400, not to 5000 less the price.
    EXPECT_EQ(Money().Money(), 400);
}

TEST_F(Shop, EveryStoreShowsItsEquippedItemAndLeadsToRecolouring) {
    using enum GameCore::PreviewSystem::PreviewType;
    // Each row feeds the names built below: "Secondary" and "secondary_weapon" give
    // SelectSecondaryItemClick, secondary_weapon_store_view and colored_secondary_weapon_view. The
    // last entry is a text that this kind's statistics must show.
    for (const auto& [slot, kind, type, item, stat] :
         {std::tuple("Primary", "primary_weapon", PrimaryWeapon, "pulse_rifle", " m</size>"),
          std::tuple("Secondary", "secondary_weapon", SecondaryWeapon, "spark_pistol", "Fire rate"),
          std::tuple("Avatar", "avatar", Avatar, "avatar_ranger", "Carrying capacity"),
          std::tuple("Ship", "ship", Ship, "ship_skiff", "%")}) {
        const std::string store = std::string(kind) + "_store_view", recolor = "colored_" + std::string(kind) + "_view";
        Go(Inventory, "Select" + std::string(slot) + "ItemClick", store);
        EXPECT_TRUE(Shows(store, stat)) << store;
        Press(store, {"RightArrowClick"});
        EXPECT_NE(Stand(type).ViewKey(), item);
        _player->Picture(store + "_locked");
        // Recolouring is opened from the equipped item, so the store first steps back from the
        // product that isn't owned.
        Press(store, {"LeftArrowClick"});
        Go(store, "RecolorClick", recolor);
        EXPECT_EQ(Stand(type).ViewKey(), item);
        Go(recolor, "BackClick", store);
        // The store is left while another product is on view. The stand must then return to the
        // equipped item by itself.
        Press(store, {"RightArrowClick"});
        Go(store, "BackClick", Inventory);
        EXPECT_EQ(Stand(type).ViewKey(), item);
    }
}

TEST_F(Shop, BoughtColoursStayUpToTheLimitUntilReset) {
    using enum Common::RecolorTag;
    // Read before anything is painted: the first value is needed for the reset, the other to show
    // that the third part stayed untouched.
    const std::string factory = AvatarColor(Body1), third = AvatarColor(BodyDetail);
    OpenRecolor();
    Press(Recolor, {"SwapDownClick"});
    EXPECT_TRUE(Shows(Recolor, "Ember"));
    _player->Picture("palette_offer");
    // No part is chosen before the first colour, which goes to the part selected on opening,
    // Body1. Body2 is painted next, and the third part meets the limit of two and is refused.
    Press(Recolor, {"BuyPaletteClick", "SelectColorClick_3", "ItemPartClick_2", "SelectColorClick_3", "ItemPartClick_3",
                    "SelectColorClick_3"});
    _player->Wait(1);
    EXPECT_TRUE(Shows(Recolor, "At most 2 parts"));
    _player->Picture("colour_limit");
    // The notice must also go away by itself, so it is checked again after a longer wait.
    _player->Wait(3);
    EXPECT_FALSE(Shows(Recolor, "At most 2 parts"));
    Go(Recolor, "BackClick", "avatar_store_view");

    Start();
    // Of 400 credits 200 are left, so the palette cost 200 and painting the two parts added
    // nothing. The restart makes this the stored balance.
    EXPECT_EQ(Money().Money(), 200);
    EXPECT_EQ(AvatarColor(Body1), "E8402A");
    EXPECT_EQ(AvatarColor(Body2), "E8402A");
    EXPECT_EQ(AvatarColor(BodyDetail), third);

    OpenRecolor();
    // The reset comes after a restart, so it has to undo colours that were loaded, not just those
    // painted in the running game.
    Press(Recolor, {"ResetClick"});
    _player->Wait(1);
    EXPECT_EQ(AvatarColor(Body1), factory);
    EXPECT_TRUE(Shows(Recolor, factory + ">P1"));
}

TEST_F(Shop, ARefusedPaletteIsOfferedAgainAndCostsNothing) {
    OpenRecolor();
    // With 5000 shown in the game the palette seems affordable, while the backend still counts 400
    // and refuses it.
    Money().UpdateLocal(5000);
    _player->AllowsErrors = true;
    Press(Recolor, {"SwapUpClick", "BuyPaletteClick"});
    _player->Wait(1);

    EXPECT_EQ(Money().Money(), 400);
    // The offer is back with its price in red, since 600 is more than the restored 400.
    EXPECT_TRUE(Shows(Recolor, "<color=#ff0000>600"));
}

TEST_F(Shop, APaletteRefusedAfterItsScreenHasGoneCostsNothing) {
    OpenRecolor();
    Money().UpdateLocal(5000);
    _player->AllowsErrors = true;
    // As over a slow connection: the player has left before the refusal arrives.
    auto& palettes = ScriptedPlayer::Get<Items::IColorPaletteDataContext>();
    // Closes the recolouring screen from inside the palette's own transition, before the answer is
    // dealt with. GoogleTest's ASSERT macros return without a value, so the lambda must return
    // void, and a failed one leaves the lambda alone, not the test.
    const auto leave = palettes.ReceivedPaletteTransition().Subscribe(&*_player, [this](const auto&) {
        auto& scene = _player->Get<GameCore::SceneControllers::ISceneLoader>().SceneController()->SceneContainer();
        GameCore::UserInterfaceFramework::RouteManagement::Scenes::UiScenePtr menu;
        ASSERT_TRUE(
            scene.Resolve<GameCore::UserInterfaceFramework::Managers::IUiManager>().TryGetScene("MainUiScene", menu));
        // RouteBack acts on the topmost route, so this makes sure that it is the recolouring
        // screen and not another one that gets closed.
        ASSERT_EQ(menu->PeekRoute()->RouteKey(), Recolor);
        menu->PeekRoute()->RouteBack(true);
    });
    Press(Recolor, {"SwapUpClick", "BuyPaletteClick"});
    // No back button was pressed. The avatar store can appear only because the handler closed the
    // screen above it.
    Arrive("avatar_store_view");

    EXPECT_FALSE(_player->View(Recolor));
    EXPECT_FALSE(palettes.UserHas("palette_regal"));
    EXPECT_EQ(Money().Money(), 400);
    // The money on the screen must be corrected too, not just the value behind it, though the
    // screen that made the purchase has gone.
    EXPECT_TRUE(Shows("interaction_money_view", "400"));
}

// What the store charges is what it shows, and a price that the catalog lacks shows nothing.
TEST_F(Shop, AnUpgradeShowsThePriceThatItCharges) {
    // The price starts at 99.2 and grows by 0.35 with each level. It is rounded up, so the first
    // upgrade costs 100 where rounding to the nearest would give 99. The second comes to 99.2 *
    // 1.35 = 133.92, shown as 134.
    ChangeSidearms([](Json::Value& sidearms) {
        sidearms["spark_pistol"]["UpgradePrice"]["GC"] = Json::Value::Object(
            {{"Base", 99.2}, {"Func", "Geo"}, {"Reduction", "Floating"}, {"Value", 99.2}, {"Coef", 0.35}});
    });
    Go(Inventory, "SelectSecondaryItemClick", Sidearms);
    EXPECT_EQ(TextAt(Sidearms, "Actions/Upgrade/Price"), "<color=#00ff00>100</color>");
    Press(Sidearms, {"UpgradeClick", "UpConfirmClick"});
    // 400 less the 100 shown leaves 300, which still covers the next 134, so that price stays
    // green.
    EXPECT_EQ(Money().Money(), 300);
    EXPECT_EQ(TextAt(Sidearms, "Actions/Upgrade/Price"), "<color=#00ff00>134</color>");

    // Passing a product that is not owned leaves the upgrade button as it was.
    ChangeSidearms([](Json::Value& sidearms) { sidearms["spark_pistol"].Remove("UpgradePrice"); });
    // Stepping away and back makes the store draw the sidearm again, now from the changed catalog.
    Press(Sidearms, {"RightArrowClick", "LeftArrowClick"});
    EXPECT_EQ(TextAt(Sidearms, "Actions/Upgrade/Price"), "");
    const auto& upgrade = *_player->AwaitView(Sidearms).Find("Actions/Upgrade")->GetComponent<Engine::Image>();
    EXPECT_EQ(upgrade.GetColor(), Engine::Color(0.0542f, 0.1669f, 0.2169f, 1));
    _player->Picture("no_upgrade_price");
}

TEST_F(Shop, TheDailyRewardWaitsADayAndOutlastsARestart) {
    // Must start in the inventory, where Start leaves the player, and ends in the weekly rewards.
    // The daily view closes by itself, so the lambda waits for it to vanish instead of pressing a
    // key.
    const auto claim = [this] {
        Go(Inventory, "BackClick", "main_menu_view");
        Go("main_menu_view", "WeekRewardsClick", "week_rewards_view");
        Press("week_rewards_view", {"Pickup"});
        _player->AwaitView("daily_rewards_view");
        _player->Picture("daily_rewards_view");
        _player->Await("the pick-up's end", [] { return !ScriptedPlayer::View("daily_rewards_view"); });
        _player->Wait(2);
    };
    claim();
    EXPECT_EQ(Money().Money(), 500);
    // The next reward is due 24 hours after the claim. The seconds are left out because some have
    // passed by now; the check holds within the first minute.
    EXPECT_TRUE(Shows("week_rewards_view", "23:59:"));
    EXPECT_TRUE(Shows("simple_money_view", "500"));
    _player->Picture("week_rewards_countdown");

    // A restart a full day later makes the second reward due, and the first must still count as
    // taken.
    Start(24);
    claim();
    // The second day pays 150 on top of the stored 500. The strike-through checked next marks that
    // reward as taken.
    EXPECT_EQ(Money().Money(), 650);
    EXPECT_TRUE(Shows("week_rewards_view", "<s>150</s>"));
}

TEST_F(Shop, TheNextMatchUsesTheItemAndItsColours) {
    Go(Inventory, "SelectSecondaryItemClick", Sidearms);
    // The 400 credits of a new player just pay for this sidearm, so nothing else may be bought
    // before it.
    Press(Sidearms, {"RightArrowClick", "BuyClick", "BuyConfirmClick", "SelectClick"});
    Go(Sidearms, "RecolorClick", "colored_secondary_weapon_view");
    // Without a choice of part the colour goes to Body1, which is the part checked in the match.
    // BackClick comes last because it leaves the view.
    Press("colored_secondary_weapon_view", {"SelectColorClick_4", "BackClick"});
    Go(Sidearms, "BackClick", Inventory);
    Go(Inventory, "BackClick", "main_menu_view");
    _player->EnterMatch("deathmatch");

    auto& match = _player->Get<GameCore::SceneControllers::ISceneLoader>().SceneController()->SceneContainer();
    const auto me = match.Resolve<GameCore::Network::Sessions::Interfaces::ISessionController>().LocalPlayerId();
    std::shared_ptr<Items::Interfaces::IUserItem> sidearm;
    // Asks the match's own record of what the player carries, not the inventory, so item and
    // colour must have travelled into the session.
    ASSERT_TRUE(match.Resolve<SessionEquipment::ISessionEquipmentProvider>().TryGetFirstItem(
        me, Items::ItemCategoryType::SecondaryWeapon, sidearm));
    EXPECT_EQ(sidearm->Key(), "wasp_repeater");
    EXPECT_EQ(sidearm->Colors().At(Common::RecolorTag::Body1).ColorCode(), "2F6FDE");
}

TEST_F(Shop, ADraggedItemTurnsAndFliesBack) {
    Go(Inventory, "SelectShipItemClick", "ship_store_view");
    // The transform is held by reference and follows the ship as it turns, while the resting
    // direction is copied before the drag.
    const auto& ship = Stand(GameCore::PreviewSystem::PreviewType::Ship).View()->ViewTransform();
    const Engine::Vector3 rest = ship.Forward();

    TouchScreen::Down({600, 360});
    // Moves in steps from 600 to 730 at constant height, as a finger would, so the drag is purely
    // sideways.
    for (const float x : {630, 650, 680, 700, 730}) TouchScreen::Move({x, 360});
    TouchScreen::Up({730, 360});
    // The dot product of two directions is the cosine of the angle between them. Below 0.8 the
    // ship has turned by more than about 37 degrees; above 0.95, after the wait, it is back within
    // about 18.
    EXPECT_LT(glm::dot(rest, ship.Forward()), 0.8f);

    _player->Wait(3);
    EXPECT_GT(glm::dot(rest, ship.Forward()), 0.95f);
}

TEST_F(Shop, WithoutItsCatalogRecolouringTurnsBackAndAStoreIsEmpty) {
    Go(Inventory, "SelectAvatarItemClick", "avatar_store_view");
    _player->AllowsErrors = true;
    // Empties the avatar catalog while its store is open, so the recolouring screen finds no
    // products to work with.
    _player->Get<Store::IAvatarProductCatalogContext>().Reset();
    // Pressed without Go, which would wait for a screen that must not stay open.
    Press("avatar_store_view", {"RecolorClick"});
    _player->Wait(2);
    EXPECT_FALSE(_player->View(Recolor));
    EXPECT_FALSE(Shows("avatar_store_view", "Ranger"));
    Go("avatar_store_view", "BackClick", Inventory);

    // The store is entered once more with the catalog already empty. Opening it, stepping through
    // it and leaving must still work.
    Go(Inventory, "SelectAvatarItemClick", "avatar_store_view");
    Press("avatar_store_view", {"RightArrowClick"});
    Go("avatar_store_view", "BackClick", Inventory);
}

TEST_F(Shop, ADeclinedPaymentLeavesTheStoreReadyForAnother) {
    Go(Inventory, "SelectShipItemClick", "ship_store_view");
    Press("ship_store_view", {"RightArrowClick", "BuyClick"});
    // The ship costs more than the player has, so BuyClick has opened the box whose second button
    // leads to the premium store.
    _player->Press("message_box_double_view", "ButtonClick", 1);
    Arrive(Premium);

    _player->AllowsErrors = true;
    // Purchases are declined from here until the reset below.
    _player->Get<Online::Purchasing>().FailsPurchases = Online::PurchaseFailureReason::PaymentDeclined;
    _player->Press(Premium, "BuyClick", 1);
    _player->Wait(2);
    EXPECT_FALSE(_player->View("premium_kit_view"));
    // The loading view must not be left over the store, or the player could not try again.
    EXPECT_FALSE(_player->View("scene_loader_view"));

    _player->Get<Online::Purchasing>().FailsPurchases.reset();
    // Each pack adds 2200, so the balance is 2600 after the first and 4800 after the second.
    // Buying twice shows that a finished purchase also leaves the store ready.
    for (int purchase = 1; purchase <= 2; ++purchase) {
        _player->Press(Premium, "BuyClick", 1);
        Go("premium_kit_view", "PickUpClick", Premium);
        EXPECT_EQ(Money().Money(), 400 + purchase * 2200);
    }
}

}
