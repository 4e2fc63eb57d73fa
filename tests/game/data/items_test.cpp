/*
 * Feeds the game forged item documents and checks the catalogues, equipment lists, colours and bot
 * loadouts that come out, above all when a record, a key or a peer's message is bad. ItemRecords
 * queues the backend's answers, and they have to be queued before the device loads the data they
 * replace. RoomEquipment goes on from there: Join takes a device into a room, after which Session
 * and Balance reach the services of that session. Effects arrive through the engine loop, so a
 * test has to settle or run the loop between an action and its check.
 */
#include "game/data/session_equipment/bot_equipment_context.h"
#include "game/data/session_equipment/i_session_equipment_context.h"
#include "game/gameplay/combat/items/records/i_items.h"
#include "game/network/core/network_buffer_writer.h"
#include "platform/online/rooms/callbacks.h"
#include "tests/support/game/player_rig.h"

namespace GameCore::DataContexts::Items {
namespace {

using ::Common::RecolorTag;
using Interfaces::ICommonItem;
using Testing::Device;

class ItemRecords : public Testing::PlayerRig {
protected:
    // The backend's answer to every request that holds `part`.
    void Answer(const std::string& part, const std::string& data, int code = 0) {
        // Appending leaves the earlier answers in place, so one test can replace several
        // documents, as the last one does with Items and BotColors.
        _host.Forged.emplace_back(part, Testing::BackendHost::FunctionAnswer(code, data));
    }
    // Both quotes of the key are part of the match, so "Items" does not answer a request for a
    // longer key that starts the same way. The match is on text, so it also depends on the request
    // having no space after the colon.
    void Document(const std::string& key, const std::string& text) { Answer("\"DataKey\":\"" + key + "\"", text); }

    static auto Catalog(Device& device, const std::string& category) {
        return device.Items().GetCommonContext()->Categories().At(category)->ItemsAs<ICommonItem>();
    }
};

// Two of the four colour entries survive. Entry "2", with index 1, is kept, while entry "0" asks
// the same palette for index 99 and is dropped without costing the weapon or its other colours.
TEST_F(ItemRecords, AColourOutsideItsPaletteIsSkippedAndAMissingMapIsEmpty) {
    Document("Items", R"({"PrimaryWeapon": {
        "pulse_rifle": {"DamageMtp": 2},
        "hornet_smg": {"ColoredData": {"0": {"Palette": "palette_standard", "ColorIdx": 99},
                                       "1": {"Palette": "palette_standard"},
                                       "2": {"Palette": "palette_standard", "ColorIdx": 1},
                                       "3": {"Palette": "unknown", "ColorIdx": 99}}}}})");
    Device& phone = Play("phone");

    const auto weapons = Catalog(phone, "PrimaryWeapon");
    ASSERT_EQ(weapons.size(), 2u);
    // The items come in the order of the document, not of the alphabet, so index 0 is pulse_rifle.
    // It has neither colours nor prices, and both must read as empty collections.
    EXPECT_TRUE(weapons[0]->Colors().empty() && weapons[0]->UpgradePrices().empty());
    ASSERT_EQ(weapons[1]->Colors().size(), 2u);
    EXPECT_EQ(weapons[1]->Colors().At(RecolorTag::BodyDetail).ColorIdx(), 1);
    EXPECT_EQ(weapons[1]->Colors().At(RecolorTag::Detail1).ColorCode(), "FFFFFFFF");

    std::shared_ptr<::Common::Items::IWeaponItem> owned;
    // This is the player's own copy of the weapon rather than the catalogue record. The record
    // says nothing about a fire rate, which therefore reads as 0 instead of failing the item.
    ASSERT_TRUE(phone.Items().TryGetItem("PrimaryWeapon", "pulse_rifle", owned));
    EXPECT_GT(owned->Damage(), 0);
    EXPECT_EQ(owned->FireRate(), 0);
}

TEST_F(ItemRecords, EquipmentQueriesPassOnlyTheTypeAskedFor) {
    Device& phone = Play("phone");
    // The typed queries pass only items of the type asked for that the filter accepts; the untyped form has none.
    const uint64_t me = phone.Items().LocalUserId();
    std::vector<std::shared_ptr<::Common::Items::IWeaponItem>> equipped;
    std::shared_ptr<::Common::Items::IWeaponItem> weapon;
    const auto any = [](const auto&) { return true; };
    // A new player wears four items, and two of them are weapons. The return value is the number
    // of items found by this call.
    EXPECT_EQ(phone.Items().GetEquipment(me, any, equipped), 2);
    // This call finds nothing and must leave the list as it was: equipped[1], read further down,
    // still comes from the query before it.
    EXPECT_EQ(phone.Items().GetEquipment(
                  me, [](const auto&) { return false; }, equipped),
              0);
    std::vector<std::shared_ptr<Interfaces::IItemBase>> everything;
    const IEquipmentSource<uint64_t>::ItemFilter none = [](const auto&) { return false; };
    // Four items come back although the filter refuses everything: the two weapons counted above
    // and two items of other types.
    EXPECT_EQ(phone.Items().GetEquipment(me, none, everything), 4);
    EXPECT_TRUE(phone.Items().TryGetEquipmentItem(me, equipped[1]->ItemId().CategoryKey(), weapon));
    // Comparing the shared pointers asks for the very same object, so a query that handed out
    // copies would fail here.
    EXPECT_EQ(weapon, equipped[1]);
    // No equipment is known for the next account id. The weapon still holds the last result at
    // this point, so the failed call also has to clear it.
    EXPECT_FALSE(phone.Items().TryGetEquipmentItem(me + 1, any, weapon) || weapon);
}

// A collector may hold an item type when its items are of that class or derive from it, interfaces included.
TEST_F(ItemRecords, ACollectorMayHoldTheInterfacesOfItsItemsAlone) {
    Device& phone = Play("phone");
    using Common::Items::IAvatarItem;
    using Common::Items::IWeaponItem;
    const auto& categories = phone.Items().GetCommonContext()->Categories();
    const auto& weapons = *categories.At("PrimaryWeapon");
    const auto& avatars = *categories.At("Avatar");
    // The first three questions go from the weapon's own interface to more general ones; the next
    // two show that sibling categories do not accept each other's type.
    EXPECT_TRUE(ItemCollectorBaseExtensions::MayContainsType<IWeaponItem>(weapons));
    EXPECT_TRUE(ItemCollectorBaseExtensions::MayContainsType<ICommonItem>(weapons));
    EXPECT_TRUE(ItemCollectorBaseExtensions::MayContainsType<Interfaces::IItemBase>(avatars));
    EXPECT_FALSE(ItemCollectorBaseExtensions::MayContainsType<IAvatarItem>(weapons));
    EXPECT_FALSE(ItemCollectorBaseExtensions::MayContainsType<IWeaponItem>(avatars));
    // Weapons of the common context do not implement IUserItem, so belonging to the right category
    // is not enough.
    EXPECT_FALSE(ItemCollectorBaseExtensions::MayContainsType<Interfaces::IUserItem>(weapons));
}

// The first weapon has an object where a price number belongs and the second has an unknown
// category type. Each loses its whole record, even the valid BotCoef of pulse_rifle, while
// hornet_smg and the other category load as usual.
TEST_F(ItemRecords, AnUnreadableRecordCostsOnlyItself) {
    Document("Items", R"({
        "PrimaryWeapon": {"pulse_rifle": {"UpgradePrice": {"GC": [1, {}]}, "BotCoef": 1},
                          "anvil_gun": {"CategoryType": "Cannon"}, "hornet_smg": {"BotCoef": 7}},
        "Ship": {"ship_skiff": {}}})");
    Device& phone = Load(Start("phone"));

    ASSERT_EQ(Catalog(phone, "PrimaryWeapon").size(), 1u);
    EXPECT_EQ(Catalog(phone, "PrimaryWeapon")[0]->BotCoef(), 7);
    EXPECT_EQ(Catalog(phone, "Ship").size(), 1u);
    // The error has to quote the bad value, so that the record can be found in a large document.
    EXPECT_TRUE(_log.HasError("Cannon"));
}

// The catalogue text breaks off in the middle of an object, and one player key is not a
// hexadecimal number. Load must still come to its end, which is half of what is tested here.
TEST_F(ItemRecords, ABrokenCatalogAndABadPlayerIdStillLetTheLoadEnd) {
    Document("Items", R"({"Ship": {"ship_skiff": )");
    Answer("GetItmsInfo", R"({"no hex": {"Ship": {}}, "FF": null})");
    Device& phone = Load(Start("phone"));

    EXPECT_FALSE(_log.Errors.empty());
    EXPECT_TRUE(_log.HasWarning("no hex"));
    // Player keys are hexadecimal, so "FF" is account 255. Its null value still counts as an
    // answer: the player is known, with nothing in the record.
    EXPECT_TRUE(phone.Items().HasEquipment(255));
}

TEST_F(ItemRecords, APartShowsItsLatestPickWhileAnEarlierOneIsUnanswered) {
    auto& colors = Play("phone").Get<IColoredDataContext>();
    colors.ScheduleColorChange("PrimaryWeapon", "pulse_rifle", RecolorTag::Body1, "palette_standard", 3);
    // Nothing settles after this request, so the pick of colour 3 is still on its way when colour
    // 4 is scheduled.
    colors.ColorChangeRequest();
    colors.ScheduleColorChange("PrimaryWeapon", "pulse_rifle", RecolorTag::Body1, "palette_standard", 4);

    ColoredPartProperty part;
    ColorMap all;
    ASSERT_TRUE(colors.TryGetRecoloredPart("PrimaryWeapon", "pulse_rifle", RecolorTag::Body1, part));
    ASSERT_TRUE(colors.TryGetUserItemColors("PrimaryWeapon", "pulse_rifle", all));
    EXPECT_EQ(part.ColorIdx(), 4);
    // The single part and the full colour map are separate queries, and both have to prefer the
    // newer pick, or two screens could show different colours.
    EXPECT_EQ(part, all.At(RecolorTag::Body1));
}

TEST_F(ItemRecords, ARefusedKitFailsAndAnotherCanBeChosen) {
    auto& kits = Load(Start("phone")).Get<IFirstEnterItemsContext>();
    std::string heard;
    // The string records the order of the reports: the shared event comes before the caller's own
    // failure callback.
    kits.UserItemKitFailed.Add(&_log, [&] { heard += "event "; });
    // The second round runs on the same context with no reset between, so a refused kit must not
    // leave a pending choice behind. It adds only "complete", which shows that a success does not
    // raise the failure event.
    for (const char* kit : {"no_such_kit", "kit_recon"}) {
        kits.ScheduleUserItemKit(kit);
        kits.SetUserItemKit({&_log, [&] { heard += "complete"; }}, {&_log, [&] { heard += "failed "; }});
        Settle();
    }
    EXPECT_EQ(heard, "event failed complete");
}

// A part that was not found is the empty value: its colour is clear, where a part made from an empty code is black.
TEST(ColoredParts, AreEqualByPaletteIndexAndCodeWhateverTheirParsedColour) {
    EXPECT_EQ(ColoredPartProperty(), ColoredPartProperty("", 0, ""));
    const ColoredPartProperty red("palette_standard", 1, "FF0000");
    EXPECT_EQ(red, ColoredPartProperty("palette_standard", 1, "FF0000"));
    EXPECT_NE(red, ColoredPartProperty("palette_standard", 2, "FF0000"));
    EXPECT_NE(red, ColoredPartProperty("palette_ember", 1, "FF0000"));
    // The code is compared as text, so a difference in case makes two parts unequal even though
    // both spell the same colour.
    EXPECT_NE(red, ColoredPartProperty("palette_standard", 1, "ff0000"));
}

class RoomEquipment : public ItemRecords {
protected:
    // The controller is dereferenced without a check, so call this only for a device that is in a
    // session, that is, after Join.
    static auto& Session(Device& device) {
        return *device.Get<Network::Sessions::Implementation::SessionDataContext>().SessionController();
    }
    // Resolves the implementation class instead of an interface, because the tests call the
    // calculation and the generators directly.
    static auto& Balance(Device& device) {
        return Session(device).SessionContainer().Resolve<SessionEquipment::Impl::BotCalculationContext>();
    }

    // Devices that join one after another meet in one room because they ask for the same mode. The
    // tests with two devices rely on that.
    Device& Join(const std::string& name) {
        Device& device = Play(name);
        device.Get<Network::Interfaces::INetManager>().Connect();
        Await([&] { return device.Get<Network::Interfaces::INetworkLobby>().InLobby(); });
        device.Get<Network::Interfaces::INetworkLobby>().JoinRandomRoom("team_deathmatch");
        // Nothing is awaited here, so this half second has to cover the whole join before a test
        // touches the session.
        Engine::Loop::RunFor(0.5f);
        return device;
    }
};

TEST_F(RoomEquipment, ItemsOfAPlayerWhoHasLeftAreIgnored) {
    Device &ann = Join("ann"), &bob = Join("bob");
    // The account ids are taken while both are still in the room. Bob comes first, so a handler
    // that gave up at the first unknown player would miss Ann as well.
    const std::vector accounts{bob.Items().LocalUserId(), ann.Items().LocalUserId()};
    bob.Get<Network::Interfaces::INetworkLobby>().LeaveRoom();
    // Ann's client has to hear of the departure before the request, or Bob would still count as
    // present.
    Engine::Loop::RunFor(0.5f);

    std::vector<Network::UserId> changed;
    Session(ann).SessionContainer().Resolve<SessionEquipment::ISessionEquipmentContext>().EquipmentChanged.Add(
        &_log, [&](Network::UserId user) { changed.push_back(user); });
    ann.Items().PlayersEquipmentRequest(accounts);
    Settle();

    EXPECT_EQ(changed, std::vector{Session(ann).LocalPlayerId()});
    EXPECT_THAT(_log.Errors, testing::IsEmpty());
}

TEST_F(RoomEquipment, APeersBalanceReplacesEntriesOnlyWhenAllOfItIsSound) {
    Device &ann = Join("ann"), &bob = Join("bob");
    // Gives Ann entries of her own first. Their avatar level is 1, the value that must still come
    // back after every refused message.
    Balance(ann).CalculateBotItemLvl();
    // The avatar's levels are 1 to 4, with the mean 2; one more category follows.
    const auto avatarLevelAfter = [&](uint32_t count, uint8_t category, float level) {
        auto& buffer = Network::Buffers::NetworkBufferWriter::GetForShortUse();
        // The message is an array header with the number of categories, then four values for each:
        // the category, the lowest level, the highest and the mean. The level under test takes the
        // place of the highest one in the second entry.
        MessagePack::Writer writer(buffer);
        writer.WriteArrayHeader(count);
        writer.WriteAll(ItemCategoryType::Avatar, 1.0f, 4.0f, 2.0f, category, 1.0f, level, 1.0f);
        Session(bob).NetworkChannel().SendEventToOther(::Common::Network::EventCode::BotBalance, {},
                                                       buffer.RawWrittenSegment(), true);
        Engine::Loop::RunFor(0.2f);
        return Balance(ann).GenerateBotItemLvl(0.5f, ItemCategoryType::Avatar);
    };
    // The header promises three categories and only two follow. The avatar entry has been read in
    // full by then and still must not be applied.
    EXPECT_EQ(avatarLevelAfter(3, 4, 2), 1);
    EXPECT_EQ(avatarLevelAfter(2, 9, 2), 1);
    // NaN needs a case of its own, because every ordered comparison with it is false and a test
    // for "too low or too high" would let it through.
    for (const float level : {-1.0f, 65536.0f, Engine::NaN}) EXPECT_EQ(avatarLevelAfter(2, 4, level), 1);

    // With levels 1 to 4 both results fit 4 - 3 * coef: 0.5 gives 2.5 and 0.9 gives 1.3, so a
    // higher coefficient means a lower level.
    EXPECT_EQ(avatarLevelAfter(2, 4, 2), 2.5f);
    EXPECT_NEAR(Balance(ann).GenerateBotItemLvl(0.9f, ItemCategoryType::Avatar), 1.3f, 1e-5f);
}

TEST_F(RoomEquipment, BotsWaitingWhenAPeersBalanceLacksACategoryAreBuiltByTheNextCalculation) {
    Device &ann = Join("ann"), &bob = Join("bob");
    auto& bots = Session(ann).SessionContainer().Resolve<SessionEquipment::IBotEquipmentProvider>();
    ASSERT_FALSE(Balance(ann).IsCalculated());
    // No balance exists yet, so these two requests have to wait.
    bots.EquipmentRequest({3, 5});

    auto& buffer = Network::Buffers::NetworkBufferWriter::GetForShortUse();
    MessagePack::Writer writer(buffer);
    writer.WriteArrayHeader(1);
    writer.WriteAll(ItemCategoryType::Avatar, 1.0f, 4.0f, 2.0f);
    Session(bob).NetworkChannel().SendEventToOther(::Common::Network::EventCode::BotBalance, {},
                                                   buffer.RawWrittenSegment(), true);
    Engine::Loop::RunFor(0.2f);
    // Even one category marks the balance as calculated, but a bot needs the others too, so both
    // keep waiting.
    ASSERT_TRUE(Balance(ann).IsCalculated());
    EXPECT_FALSE(bots.HasEquipment(3) || bots.HasEquipment(5));

    // Nobody repeats the request: the calculation fills in the missing categories and must itself
    // build the bots that wait.
    Balance(ann).CalculateBotItemLvl();
    EXPECT_TRUE(bots.HasEquipment(3) && bots.HasEquipment(5));
}

TEST_F(RoomEquipment, WithNoRealPlayerLeftBotsAreOfLevelOne) {
    Device& ann = Join("ann");
    Online::RoomPlayer leaver;
    leaver.ActorNumber = Session(ann).LocalPlayerId().Id;
    // The callback is called directly with Ann as the one who left, so her session object lives on
    // without a real player in it. The cast to a reference throws if the session does not
    // implement the callbacks.
    dynamic_cast<Online::IInRoomCallbacks&>(Session(ann)).OnPlayerLeftRoom(leaver);
    ASSERT_FALSE(Session(ann).IsRealOnlinePlayer(Session(ann).LocalPlayerId()));

    Balance(ann).CalculateBotItemLvl();
    // With no player to take a level from, the result must not depend on the coefficient, so both
    // ends and the middle are tried.
    for (const float coef : {0.0f, 0.5f, 1.0f})
        EXPECT_EQ(Balance(ann).GenerateBotItemLvl(coef, ItemCategoryType::Ship), 1);
}

TEST_F(RoomEquipment, WithoutPrioritiesOrPresetsBotsGetTheFirstItemAndNoColours) {
    Document("Items", R"({"Ship": {"ship_kestrel": {}, "ship_skiff": {}},
                          "Avatar": {"avatar_scout": {"BotCoef": 10}, "avatar_ranger": {"BotCoef": 40}}})");
    Document("BotColors", "{}");
    auto& balance = Balance(Join("ann"));

    // Neither ship has a BotCoef, so nothing tells them apart and the first of the document wins
    // at any coefficient.
    for (const float coef : {0.0f, 0.5f, 1.0f}) {
        EXPECT_EQ(balance.GenerateBotItemKey(coef, ItemCategoryType::Ship), "ship_kestrel");
        EXPECT_TRUE(balance.GenerateBotPreset(coef).Avatar.empty());
    }
    // The results fit a choice of the nearest BotCoef on a scale of 100: 25 is 15 away from both
    // 10 and 40 and the tie goes to the first, while 26 is 16 from 10 and 14 from 40.
    EXPECT_EQ(balance.GenerateBotItemKey(0.25f, ItemCategoryType::Avatar), "avatar_scout");
    EXPECT_EQ(balance.GenerateBotItemKey(0.26f, ItemCategoryType::Avatar), "avatar_ranger");
}

}
}
