/*
 * Runs networked entities through a room with clients ann and bob and checks what one client's
 * changes do on the other. Usually ann spawns or publishes an entity, whose id names it in both
 * registries, and Deliver() carries the pending events across, so bob's side is read after that
 * call. Log expectations matter as much as entity state, because a bad incoming event is logged
 * and otherwise ignored.
 */
#include "tests/game/ecs/entities/network/entity_room.h"

namespace EntityRoomTest {

using GameCore::Entities::Shooting::IShootingManager;
using GameCore::Entities::Shooting::ShootingData;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;

TEST_F(EntityRoom, PublishedAvatarAppearsWholeOnTheOtherClient) {
    const GameEntity& own = ann.Spawn();
    Deliver();

    const uint16_t id = own.uniqueNetworkId().Value;
    GameEntity& copy = bob.Registry().GetProduct(id);
    EXPECT_EQ(copy.owner().Id, ann.User);
    EXPECT_TRUE(own.isLocallyOwned() && !copy.isLocallyOwned());
    EXPECT_EQ(copy.networkPosition().Position, own.position().Value);
    EXPECT_EQ(copy.networkLookDirection().Compressed, own.networkLookDirection().Compressed);
    EXPECT_NEAR(Engine::Distance(own.position().Value, Engine::Vector3(10, 1, 20)), 0.5f, 1e-5f);
    EXPECT_TRUE(Engine::Near(own.lookRotation().Value, Engine::Euler(0, 90, 0)));
    EXPECT_THAT(ann.Get<Bags>().Slots, ElementsAre(Pair(id, 1), Pair(id, 2), Pair(id, 5)));

    GameCore::Entities::DynamicValues::DynamicData health;
    bob.Get<GameLayer::GameEntities::HealthManagement::HealthManager>().TryGetValue(copy, 0, health);
    EXPECT_THAT(health, FieldsAre(0, 100, 100, 2));
    EXPECT_EQ(copy.dynamicShieldValue().Value->EvaluateValue(9), 50);
    EXPECT_EQ(copy.respawnTime().Value, 5);
    EXPECT_FLOAT_EQ(copy.visionPointYOffset().Value, 0.8f * 1.7f);
    EXPECT_TRUE(copy.hasInterpolator() && copy.hasShootingQueue() && copy.hasDamageRecorder());
    EXPECT_THAT(log.Errors, IsEmpty());
    EXPECT_THAT(log.Warnings, IsEmpty());
}

TEST_F(EntityRoom, CharacterWithoutAnAvatarItemStaysBare) {
    // Missing avatar data still yields an entity, at the cost of a warning and of the health and
    // interpolator components, while the name Tank yields null.
    const GameEntity& bare = *ann.EntitiesOf({UserTag::Inspector, 1}).CreateEntityBySpawnManager("Avatar");

    EXPECT_FALSE(bare.hasDynamicHealthValue() || bare.hasInterpolator());
    EXPECT_TRUE(log.HasWarning("Can not get avatar data for user (Tag: Inspector, Id: 1)"));
    EXPECT_EQ(ann.EntitiesOf(ann.User).CreateEntityBySpawnManager("Tank"), nullptr);
}

TEST_F(EntityRoom, EventsHaveFixedBytes) {
    const uint16_t id = ann.Publish(OwnershipType::MasterOwnership);
    ann.Registry().ChangeOwnership(id, Bot, OwnershipType::MasterOwnership);
    // This edge comes before Register(7) and sends nothing, so the one shooting payload below
    // holds time 2.
    ann.Get<IShootingManager>().SetShootingState(7, 1, true);
    ann.Get<IShootingManager>().Register(7);
    ann.Get<IShootingManager>().SetShootingState(7, 2, true);
    ann.Registry().GetProduct(id).SetIsDestroy(true);
    ann.Factory().DestroyProduct(id, true);
    Deliver();

    // 0xCD starts a big-endian 16-bit number, so CD 10 01 is id 4097. The construct event packs
    // the owner as an array of two (0x92) and ends with an empty snapshot (0x00), while the
    // transfer writes the new owner flat, as 2 and 300 (CD 01 2C). The shooting event is 7, the
    // float 2.0 and true (C3).
    EXPECT_THAT(bob.Payloads,
                ElementsAre(Bytes{0xCD, 0x10, 0x01, 0x92, 0x01, 0x01, 0x03, 0x00},
                            Bytes{0xCD, 0x10, 0x01, 0x02, 0xCD, 0x01, 0x2C, 0x03},
                            Bytes{0x07, 0xCA, 0x40, 0x00, 0x00, 0x00, 0xC3}, Bytes{0xCD, 0x10, 0x01, 0xC3}));
}

TEST_F(EntityRoom, DeltasTravelOnTheEntitysChannel) {
    const GameEntity& own = ann.Spawn();
    auto& channel = *own.GetComponent<::Entities::Components::Common::Network::NetChannelComponent>(
                            GameComponentsLookup::NetChannel)
                         .Channel;
    const auto sendSlot = [&](uint8_t slot) {
        // A hand-made delta: 0x01 announces the first sub-block, 0x02 marks its first state as
        // changed, and the slot is the new value.
        channel.GetWriter().WriteRaw(Bytes{0x01, 0x02, slot});
        channel.SendBufferReliable();
        Deliver();
    };

    sendSlot(4);
    GameEntity& copy = bob.Registry().GetProduct(own.uniqueNetworkId().Value);
    EXPECT_EQ(copy.primaryWeaponEquipment().UsedSlot, 4);

    // The copy is gone while ann's channel stays open, so the next delta finds no entity on bob's
    // side and must not log an error.
    copy.Destroy();
    sendSlot(5);
    EXPECT_THAT(log.Errors, IsEmpty());
}

TEST_F(EntityRoom, LateJoinerSeesOnlyLiveEntitiesWithTheirLastOwners) {
    const uint16_t dead = ann.Publish(OwnershipType::MasterOwnership);
    const uint16_t given = ann.Publish(OwnershipType::MasterOwnership);
    ann.Registry().ChangeOwnership(dead, bob.User, OwnershipType::MasterOwnership);
    ann.Registry().ChangeOwnership(given, bob.User, OwnershipType::MasterOwnership);
    // Three events concern this entity by now. If its transfer alone reached the late client, an
    // "Unregistered product" error would be logged.
    ann.Factory().DestroyProduct(dead, true);
    Deliver();

    Client& late = Join();

    EXPECT_EQ(late.Game().Count(), 1);
    EXPECT_THAT(late.IdsOf(bob.User), ElementsAre(given));
    EXPECT_THAT(log.Errors, IsEmpty());
}

// A copy leaves the registry once it has two marks: false from its own client and true from the
// owner's destroy event. Here first gets the local mark before the remote one, and second the
// other way round.
TEST_F(EntityRoom, CopyLeavesTheRegistryWithBothMarksInEitherOrder) {
    const uint16_t first = ann.Spawn().uniqueNetworkId().Value;
    const uint16_t second = ann.Spawn().uniqueNetworkId().Value;
    Deliver();

    // A copy that this client marks is destroyed within the frame, long before the word comes.
    EXPECT_FALSE(bob.Factory().DestroyProduct(first, false));
    // Repeating the same mark must not count as the other half.
    EXPECT_FALSE(bob.Factory().DestroyProduct(first, false));
    bob.Registry().GetProduct(first).Destroy();
    for (const uint16_t id : {first, second}) {
        ann.Registry().GetProduct(id).SetIsDestroy(true);
        EXPECT_TRUE(ann.Factory().DestroyProduct(id, true));
    }
    Deliver();
    // Having just the owner's mark, second stays registered and flagged until the local call below
    // completes the pair.
    EXPECT_THAT(bob.IdsOf(ann.User), ElementsAre(second));

    GameEntity& copy = bob.Registry().GetProduct(second);
    EXPECT_TRUE(copy.isDestroy());
    EXPECT_TRUE(bob.Factory().DestroyProduct(second, false));
    EXPECT_FALSE(copy.hasUniqueNetworkId() || copy.hasShootingQueue() || copy.RetainCount() > 0);
    EXPECT_FALSE(bob.Get<IShootingManager>().Unregister(first));
    EXPECT_THAT(log.Errors, IsEmpty());
}

TEST_F(EntityRoom, RemovalForgetsHalfAMark) {
    GameEntity* removed = nullptr;
    auto& registry = ann.Registry();
    registry.AddRegisteredProduct(5, ann.Game().CreateEntity(), bob.User, OwnershipType::OneTime);
    // If this half mark outlived the removal, the other half set on the newcomer with the same id
    // would complete the pair and return true.
    registry.MarkAsDestroy(5, true, removed);
    registry.RemoveProduct(5, removed);
    registry.AddRegisteredProduct(5, ann.Game().CreateEntity(), bob.User, OwnershipType::OneTime);

    EXPECT_FALSE(registry.MarkAsDestroy(5, false, removed));
}

TEST_F(EntityRoom, OwnershipMovesAsItsTypeAllows) {
    constexpr auto open = OwnershipType::MasterOwnership;
    const uint16_t a = ann.Publish(open), b = ann.Publish(open), c = ann.Publish(open),
                   fixed = ann.Publish(OwnershipType::OneTime);
    // Refused in turn are a OneTime product, a transfer to the current owner and an unregistered
    // id.
    EXPECT_FALSE(ann.Registry().ChangeOwnership(fixed, bob.User, open));
    EXPECT_FALSE(ann.Registry().ChangeOwnership(a, ann.User, open));
    EXPECT_FALSE(ann.Registry().ChangeOwnership(9, bob.User, open));

    EXPECT_TRUE(ann.Registry().ChangeOwnership(a, bob.User, open));
    // Removal moves the last id into the gap: [a, b, c, fixed] without a becomes [fixed, b, c],
    // and then without fixed [c, b].
    EXPECT_THAT(ann.IdsOf(ann.User), ElementsAre(fixed, b, c));
    ann.Factory().DestroyProduct(fixed, true);
    EXPECT_THAT(ann.IdsOf(ann.User), ElementsAre(c, b));
    Deliver();
    EXPECT_TRUE(bob.Registry().GetProduct(a).isLocallyOwned());

    // A request is refused. A transfer by somebody who is not the owner applies everywhere but on the sender.
    bob.Get<INetworkRegistry>().RequestOwnership(10, b, ann.User, bob.User, open);
    // The result is true although bob's own list still holds just a afterwards, so it does not
    // tell whether the local registry changed.
    EXPECT_TRUE(bob.Registry().ChangeOwnership(c, bob.User, open));
    Deliver();
    EXPECT_THAT(ann.IdsOf(bob.User), ElementsAre(a, c));
    EXPECT_THAT(bob.IdsOf(bob.User), ElementsAre(a));
}

TEST_F(EntityRoom, BadEventsAreLoggedAndChangeNothing) {
    const uint16_t id = ann.Publish(OwnershipType::OneTime);
    Deliver();
    const GameEntity* holder = &bob.Registry().GetProduct(id);
    // In the cut snapshot 0x05 announces sub-blocks 0 and 2, then 0x03 and 0x01 add the first
    // state with value 1, and the byte for sub-block 2 is missing.
    const struct {
        EventCode Code;
        Net::SubCode To;
        Bytes Payload;
        const char* Error;
    } cases[] = {
        {EventCode::FactoryConstruct, 10, {0xCD, 0x10, 0x01, 0x92, 1, 1, 1, 0}, ""},  // The id is taken.
        {EventCode::FactoryConstruct, 10, {5, 0x92, 1, 1, 1, 0x05, 0x03, 0x01}, ""},  // The snapshot is cut.
        {EventCode::FactoryConstruct, 11, {5, 0x92, 1, 1, 1, 0}, "Factory 11 not found"},
        {EventCode::FactoryConstruct, {}, {5, 0x92, 1, 1, 1, 0}, "no sub-code"},
        {EventCode::FactoryDestruct, 11, {5, 0xC3}, "Factory 11 not found"},
        {EventCode::FactoryDestruct, 10, {5, 0xC3}, "Trying destroy unregistered entity with Id: 5"},
        {EventCode::TransferOwnership, 11, {5, 1, 1, 1}, "Registry 11 not found"},
        {EventCode::TransferOwnership, 10, {5, 1, 1, 1}, "Unregistered product"},
        {EventCode::Shooting, {}, {5, 0xCA}, ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        // Cleared so that an error from an earlier case can't satisfy the check for this one.
        log.Errors.clear();
        ann.Channel().SendEventToOther(each.Code, each.To, each.Payload, true);
        Deliver();

        EXPECT_TRUE(log.HasError(each.Error));
        // Comparing the pointer shows that a construct event with a taken id does not replace the
        // holder, and that the cut snapshot leaves no entity behind.
        EXPECT_THAT(bob.Game().GetEntities(), ElementsAre(holder));
        EXPECT_THAT(bob.IdsOf(ann.User), ElementsAre(id));
    }
}

TEST_F(EntityRoom, FailedPublishDoesNotSendAnEntityTwice) {
    uint16_t first = 0, second = 0;
    GameEntity& broken = ann.Factory().CreateBlank(ann.User, OwnershipType::OneTime, first);
    broken.SetIsCharacter(true);
    broken.AddSpeed(1);  // The factory wants to add it.
    ann.Factory().CreateBlank(ann.User, OwnershipType::OneTime, second);

    // The second call must get past the broken entity, which still has its Speed, and must not
    // lose or repeat the other one: two payloads in total.
    EXPECT_THROW(ann.Factory().Publish(), Engine::InvalidOperationError);
    ann.Factory().Publish();
    Deliver();

    EXPECT_EQ(bob.Payloads.size(), 2u);
    EXPECT_THAT(bob.IdsOf(ann.User), ElementsAre(first, second));
}

TEST_F(EntityRoom, ShootingEdgesArriveInTimeOrder) {
    auto &sender = ann.Get<IShootingManager>(), &receiver = bob.Get<IShootingManager>();
    sender.Register(7);
    // Bob has not registered 7 yet, so this edge is lost and is missing from the result below.
    sender.SetShootingState(7, 1, true);
    Deliver();

    const auto queue = receiver.Register(7);
    sender.SetShootingState(7, 3, false);
    // The edge with infinite time is dropped, and the one for time 2 is sorted ahead of time 3
    // although it is sent later.
    sender.SetShootingState(7, Engine::Infinity, true);
    sender.SetShootingState(7, 2, true);
    Deliver();
    std::vector<ShootingData> edges;
    queue->CopyTo(edges);
    EXPECT_THAT(edges, ElementsAre(FieldsAre(2, true), FieldsAre(3, false)));

    EXPECT_TRUE(receiver.Unregister(7));
    // The queue object is emptied and reused for the next id, so a pointer kept after Unregister()
    // would show the edges of 8.
    EXPECT_EQ(receiver.Register(8), queue);
    EXPECT_EQ(queue->Count(), 0);
}

TEST_F(EntityRoom, DeathBringsRemovalAndRespawnOnTheManagingClientOnly) {
    for (const UserId user : {ann.User, Bot}) {
        SCOPED_TRACE(user.ToString());
        auto& context = ann.EntitiesOf(user);
        Engine::Tracked owner;
        std::vector<std::string> events;
        // Names match without regard to case, so this subscriber hears of the death of "Avatar",
        // and it does so before the EntityDied event.
        context.WhenDied("avatar").Subscribe(&owner, [&] { events.push_back("stream"); });
        context.WhenDied("Tank").Subscribe(&owner, [&] { events.push_back("tank"); });
        context.EntityDied.Add(owner, [&](GameEntity&, UserId) { events.push_back("event"); });
        GameEntity& own = *context.CreateEntityBySpawnManager("Avatar");
        Deliver();
        GameEntity& copy = bob.Registry().GetProduct(own.uniqueNetworkId().Value);
        bob.EntitiesOf(user).RegisterEntity(copy, "Avatar");

        ann.Get<Deaths>().RegisterEntityDeath(own);
        // Bob's client hears of the death too, but must neither flag the copy nor spawn a
        // replacement, or his ids would differ from ann's.
        bob.Get<Deaths>().RegisterEntityDeath(copy);
        EXPECT_THAT(events, ElementsAre("stream", "event"));
        // Removal is due 3 seconds after death and respawn after 5, so the checks fall at 2.9,
        // 3.1, 4.9 and 5.9 seconds.
        Engine::Loop::RunFor(2.9f);
        EXPECT_FALSE(own.isDestroy());
        Engine::Loop::RunFor(0.2f);
        EXPECT_TRUE(own.isDestroy() && own.UserRetainCount() == 0);
        Engine::Loop::RunFor(1.8f);
        EXPECT_EQ(ann.IdsOf(user).size(), 1u);
        Engine::Loop::RunFor(1);

        EXPECT_FALSE(copy.isDestroy());
        EXPECT_EQ(bob.IdsOf(user), ann.IdsOf(user));
        GameEntity* respawned = nullptr;
        EXPECT_EQ(context.GetLastEntity(
                      "Avatar", [](GameEntity&) { return true; }, respawned),
                  1);
        EXPECT_NE(respawned, &own);
    }
    EXPECT_THAT(log.Warnings, IsEmpty());
}

TEST_F(EntityRoom, EndOfARoundCancelsWhatDeathsScheduled) {
    auto& context = ann.EntitiesOf(ann.User);
    GameEntity &dead = ann.Spawn(), &living = ann.Spawn();
    EXPECT_TRUE(context.TryMarkAsDied(dead));
    EXPECT_FALSE(context.TryMarkAsDied(dead));

    context.CancelAllRespawn();
    context.DestroyAll();
    // Six seconds exceed both the removal and the respawn delay. The count stays at 2 because no
    // new avatar appears and the flagged entities are still in the context.
    Engine::Loop::RunFor(6);

    EXPECT_TRUE(dead.isDestroy() && living.isDestroy());
    EXPECT_EQ(ann.Game().Count(), 2);
    EXPECT_THAT(log.Warnings, ElementsAre(HasSubstr("already marked as died.")));
    EXPECT_THAT(log.Errors, IsEmpty());
}

}
