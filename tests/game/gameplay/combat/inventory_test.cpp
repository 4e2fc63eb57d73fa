/*
 * Plays the first player's inventory requests in a two-player match and compares what both clients
 * then know of that player. Requests go through the first client's manager, simulated time lets
 * them travel, and BothSee then compares bag counts, equipped slots and the used slot on each
 * side. One test bypasses the manager and sends raw payloads, so that only the receiver's checks
 * stand between them and the bags.
 */
#include "game/gameplay/combat/inventory/inventory_manager.h"
#include "game/network/core/network_buffer_writer.h"
#include "tests/game/ecs/systems/match_world.h"

namespace Entities::EntitySystems {
namespace {

using GameCore::InventorySystem::ItemBag;
using GameCore::InventorySystem::ItemId;
using Manager = GameLayer::InventorySystem::InventoryManager<>;

class Inventory : public MatchWorld {
protected:
    // What a client knows of the first player's belongings.
    struct Belongings {
        // One entry per bag slot in order, so index 0 is slot 1 and an emptied slot shows as 0.
        std::vector<int> Counts;
        // Filled from slots 1 and 2 only, in ascending order; an item in slot 3 shows in the
        // counts alone.
        std::vector<int> Equipped;
        // Stays 0 when the avatar has no weapon in use, so 0 can't stand for a slot.
        int Used = 0;

        bool operator==(const Belongings&) const = default;
    };

    void SetUp() override { Begin({.Players = 2, .Kits = {"kit_recon", "kit_assault"}}); }

    Manager& Own() { return Player(0).Get<Manager>(); }
    // Each client has its own entity for the first player's avatar; a client's manager must be
    // given the entity from that same client.
    GameEntity& Holder(int client = 0) { return *Player(client).AvatarOf(Player(0).Id()); }

    std::shared_ptr<ItemBag> Bag(int client) {
        std::shared_ptr<ItemBag> bag;
        Player(client).Get<Manager>().TryGetBag(Holder(client).uniqueNetworkId().Value, bag);
        return bag;
    }

    Belongings Seen(int client) {
        Belongings seen;
        for (const auto& slot : Bag(client)->Slots()) seen.Counts.push_back(slot.ItemCount);
        for (const uint8_t slot : {1, 2}) {
            if (Player(client).Get<Manager>().HasEquipment(Holder(client), slot)) seen.Equipped.push_back(slot);
        }
        if (Holder(client).hasUsedWeaponEquipment()) seen.Used = Holder(client).usedWeaponEquipment().EquipmentSlot;
        return seen;
    }

    bool BothSee(const Belongings& expected) {
        RunFor(0.5f);
        return Seen(0) == expected && Seen(1) == expected;
    }

    // Sends from the first player's channel without touching its manager, so the first client's
    // own bag plays no part.
    void Forge(Manager::SubCode subCode, const std::vector<uint8_t>& payload) {
        Player(0).Session().NetworkChannel().SendEventToOther(::Common::Network::EventCode::InventoryManager, subCode,
                                                              payload, true);
        RunFor(0.2f);
    }
};

TEST_F(Inventory, OwnedWeaponsAreBaggedEquippedAndUsedAlikeOnBothClients) {
    for (const uint8_t slot : {1, 2}) {
        EXPECT_TRUE(BothSee({{1, 1, 0}, {1, 2}, slot}));
        for (const int client : {0, 1}) {
            GameEntity& weapon = *Player(client).WeaponOf(Holder(client));
            EXPECT_TRUE(weapon.isUsedNow());
            EXPECT_EQ(weapon.itemId().Value, Bag(0)->GetSlot(slot).Item);
            EXPECT_EQ(weapon.itemId().Value, Bag(1)->GetSlot(slot).Item);
        }
        // Switches to the other weapon: 3 - 1 = 2 for the second pass, then 3 - 2 = 1, which ends
        // on the slot it began with.
        EXPECT_TRUE(Own().TryUseItem(Holder(), 3 - slot));
    }
    EXPECT_NE(Bag(1)->GetSlot(1).Item, Player(1).WeaponOf(Player(1).Avatar())->itemId().Value);
}

TEST_F(Inventory, RemovingTheWeaponInUseUnequipsItAndTheOtherCanBeDrawn) {
    // Read before the removal, because the last step has to ask for this same item again.
    const ItemId primary = Bag(0)->GetSlot(1).Item;
    const Ecs::Handle<GameEntity> weapon = Player(1).WeaponOf(Holder(1));
    ASSERT_TRUE(Own().RemoveItem(Holder(), 1, 1));
    // Nothing is drawn in place of the removed weapon: slot 2 stays equipped, but the used slot is
    // 0 until TryUseItem.
    EXPECT_TRUE(BothSee({{0, 1, 0}, {2}, 0}));
    EXPECT_FALSE(weapon->IsEnabled());

    ASSERT_TRUE(Own().TryUseItem(Holder(), 2));
    EXPECT_TRUE(BothSee({{0, 1, 0}, {2}, 2}));

    ASSERT_TRUE(Own().RequestItem(Holder(), 1, primary, 1));
    // The returned item is equipped again, yet slot 2 stays in use.
    EXPECT_TRUE(BothSee({{1, 1, 0}, {1, 2}, 2}));
}

TEST_F(Inventory, RefusedChangesLeaveBothBagsAsTheyWere) {
    EXPECT_FALSE(Own().RequestItem(Holder(), 1, Bag(0)->GetSlot(2).Item, 1));
    EXPECT_FALSE(Own().MoveItem(Holder(), 1, 2, 1));
    EXPECT_FALSE(Own().RemoveItem(Holder(), 3, 1));
    EXPECT_THROW(Own().RemoveItem(Holder(), 4, 1), Engine::ArgumentOutOfRangeError);
    // True does not mean that the bag changes: a move of 5 from a slot holding 1 only leaves
    // warnings. The request below is for 65535 more, and 1 + 65535 would wrap to 0 in 16 bits, so
    // the count has to stay 1.
    EXPECT_TRUE(Own().MoveItem(Holder(), 2, 3, 5));
    EXPECT_TRUE(Own().RequestItem(Holder(), 2, Bag(0)->GetSlot(2).Item, UINT16_MAX));
    EXPECT_TRUE(BothSee({{1, 1, 0}, {1, 2}, 1}));
    EXPECT_EQ(std::ranges::count_if(_log.Warnings,
                                    [](auto& line) { return line.find("requested 5, exists 1") != line.npos; }),
              2);

    EXPECT_TRUE(Own().MoveItem(Holder(), 2, 3, 1));
    // Moving the item empties slot 2 in the bag, but its equipment stays.
    EXPECT_TRUE(BothSee({{1, 0, 1}, {1, 2}, 1}));
}

TEST_F(Inventory, APeersBagIsRefusedWhenItIsTooLargeOrCutShort) {
    // The announced length and the number of bytes that follow are set apart, so a payload can
    // promise more than it holds. Both id and length go high byte first: 256 is sent as 1, 0.
    const auto isMade = [&](uint8_t bagId, uint16_t announced, size_t sent) {
        std::vector<uint8_t> payload{
            0xcd, 0xf0, bagId, 0xdc, static_cast<uint8_t>(announced >> 8), static_cast<uint8_t>(announced)};
        payload.resize(payload.size() + sent, 1);
        Forge(Manager::SubCode::CreateBag, payload);
        return Player(1).Get<Manager>().HasBag(0xf000 + bagId);
    };
    // 255 entries pass, 256 are refused though all of them are there, and 200 are refused when
    // only 3 follow.
    EXPECT_TRUE(isMade(1, 255, 255));
    EXPECT_FALSE(isMade(2, 256, 256));
    EXPECT_FALSE(isMade(3, 200, 3));
    EXPECT_EQ(std::exchange(_log.Errors, {}).size(), 2u);
}

}
}
