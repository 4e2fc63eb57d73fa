/*
 * Sends hits as network events from the first player's client and compares the health and shields
 * that the clients then work out for the victim. Each hit carries its own time, and the values can
 * be asked for at any moment, past or yet to come, so a test checks a whole course of damage and
 * regeneration without waiting for it. Report only sends; the loop has to run before Condition
 * shows the effect.
 */
#include "game/ecs/entities/values/health_manager.h"
#include "game/ecs/entities/values/shields_manager.h"
#include "game/gameplay/combat/damage/i_damage_manager.h"
#include "game/gameplay/combat/items/records/i_items.h"
#include "game/network/core/network_buffer_writer.h"
#include "tests/support/game/world_rig.h"

namespace {

using GameCore::Entities::DynamicValues::DynamicData;

using Testing::World;

// Report puts this straight on the channel, so the number must stay the one by which the receivers
// know a reported hit.
enum class WireCode : uint8_t { RegisterHitDamage = 2 };

struct Hit {
    // Seconds before the test's present, so the larger age is the earlier hit.
    float Age;
    float Damage;
};

class Damage : public Testing::WorldRig {
protected:
    // As the first player's client reports a hit of its avatar on `victim`.
    void Report(int victim, float time, float damage) {
        World& shooter = Player(0);
        // The order of the arguments is the layout that the receiver reads: the time first, the
        // damage eighth, then the ids of the shooter and the victim.
        const auto payload = GameCore::Network::Buffers::NetworkBufferWriter::Payload(
            time, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, damage, shooter.Avatar().uniqueNetworkId().Value,
            Player(victim).Avatar().uniqueNetworkId().Value);
        shooter.Session().NetworkChannel().SendEventToAll(Common::Network::EventCode::DamageManagement,
                                                          WireCode::RegisterHitDamage, payload, true);
    }

    // Health and shields of a player's avatar, as one client has them.
    std::pair<float, float> Condition(int client, int player, float time) {
        // Each client keeps its own copy of every avatar, so the victim is looked up in the world
        // of the client that is asked.
        World& world = Player(client);
        GameEntity& avatar = *world.AvatarOf(Player(player).Id());
        DynamicData health, shields;
        world.Get<GameLayer::GameEntities::HealthManagement::HealthManager>().TryGetValue(avatar, time, health);
        world.Get<GameLayer::GameEntities::ShieldsManagement::ShieldsManager>().TryGetValue(avatar, time, shields);
        return {health.Value, shields.Value};
    }
};

TEST_F(Damage, HitsGiveTheSameHealthAndShieldsInWhateverOrderTheyArrive) {
    Begin({.Players = 3});
    Engine::Loop::RunFor(3);
    const float now = Player(0).Now();
    const auto [fullHealth, fullShields] = Condition(0, 1, now);
    // The first two hits use up the shields exactly, at 0.4 s before now, and the other two take 7
    // + 5 = 12 from health.
    const std::vector<Hit> hits{{0.6f, fullShields / 2}, {0.4f, fullShields / 2}, {0.4f, 7}, {0.1f, 5}};

    for (const Hit& hit : hits) Report(1, now - hit.Age, hit.Damage);
    // By age they arrive as 0.1, 0.4, 0.6 and 0.4 s, so each after the first belongs before one
    // that is already in.
    for (const int late : {3, 1, 0, 2}) Report(2, now - hits[late].Age, hits[late].Damage);
    Engine::Loop::RunFor(1);

    // Health is first hurt 0.4 s before now and regenerates from then on, through the later hit
    // too.
    const float healed = 0.4f * Player(1).Avatar().avatarItemInfo().Value->HealthRegen();
    EXPECT_NEAR(Condition(0, 1, now).first, fullHealth - 12 + healed, 1e-3f);
    EXPECT_EQ(Condition(0, 1, now).second, 0);
    for (const float later : {0.0f, 2.0f, 4.0f, 6.0f, 60.0f}) {
        for (int client = 0; client < 3; ++client)
            EXPECT_EQ(Condition(client, 2, now + later), Condition(0, 1, now + later)) << later;
    }
    EXPECT_EQ(Condition(0, 2, now + 60).second, fullShields);
}

TEST_F(Damage, AHitThatHealsOrHasNoSoundTimeIsDroppedAndTheNextStillCounts) {
    Begin({.Players = 2});
    Engine::Loop::RunFor(1);
    const float now = Player(0).Now();
    const auto [health, shields] = Condition(1, 1, now);

    Report(1, now, -50);
    Report(1, now, NAN);
    Report(1, INFINITY, 10);
    Report(1, -1, 10);
    // The only sound hit. It has bad ones before and after it, and none of them may leave a trace
    // in the result.
    Report(1, now, 3);
    Report(1, 0, 10);
    Engine::Loop::RunFor(1);

    EXPECT_EQ(Condition(1, 1, now), std::pair(health, shields - 3));
}

TEST_F(Damage, AFailingListenerLosesNoLaterHit) {
    Begin({.Players = 2});
    Engine::Loop::RunFor(1);
    const float now = Player(0).Now();
    const auto [health, shields] = Condition(1, 1, now);
    Player(1).Get<GameCore::DamageManagement::IDamageEventsProvider<GameEntity>>().HandledDamage.Add(
        &_log, [](auto&, auto&, auto&) { throw Engine::Error("A listener failed"); });

    Report(1, now, 3);
    Report(1, now, 4);
    Engine::Loop::RunFor(1);

    EXPECT_EQ(Condition(1, 1, now), std::pair(health, shields - 7));
    // One error is logged for each of the two hits; taking them out leaves the log empty.
    EXPECT_EQ(std::exchange(_log.Errors, {}).size(), 2u);
}

// The shield takes what it can, the rest goes to health; a late hit is put in its place without being announced, and
// a killing one stops both from regenerating.
TEST_F(Damage, ShieldsTakeDamageFirstAndOnlyInOrderHitsAreAnnounced) {
    Begin({.Players = 2});
    Engine::Loop::RunFor(3);
    const float now = Player(0).Now();
    const auto [health, shields] = Condition(1, 1, now);
    std::vector<GameCore::DamageManagement::ApplyDamageInfo> announced;
    Player(1).Get<GameCore::DamageManagement::IDamageEventsProvider<GameEntity>>().HandledDamage.Add(
        &_log, [&](auto&, auto&, const auto& info) { announced.push_back(info); });

    Report(1, now, shields / 2);
    Report(1, now - 1, 2);
    // A short run is enough for delivery, as the values are asked for at the fixed time now and do
    // not depend on how long the loop ran.
    Engine::Loop::RunFor(0.1f);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].ShieldDamage, shields / 2);
    EXPECT_EQ(announced[0].HealthDamage, 0);

    // The late hit of 2 was not announced but does count, so S / 2 - 2 of the shields S is left.
    // With 50 that is 23: a hit of 28 takes those 23 and 5 from health. It bears the same time as
    // the newest hit and still counts as in order.
    Report(1, now, shields / 2 - 2 + 5);
    Engine::Loop::RunFor(0.1f);
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[1].ShieldDamage, shields / 2 - 2);
    EXPECT_EQ(announced[1].HealthDamage, 5);
    EXPECT_EQ(Condition(1, 1, now).second, 0);

    GameEntity& victim = Player(1).Avatar();
    Report(1, now, health);
    Engine::Loop::RunFor(0.1f);
    ASSERT_EQ(announced.size(), 3u);
    // The announced damage is the whole hit, though the victim had 5 less than that left.
    EXPECT_EQ(announced[2].HealthDamage, health);
    EXPECT_TRUE(victim.isDied());
    EXPECT_LE(Condition(0, 1, now).first, 0);
    EXPECT_EQ(Condition(0, 1, now + 60), Condition(0, 1, now));
}

// Each hit stops the shields from regenerating, and they start again a cooldown after the last one.
TEST_F(Damage, ShieldsRegenerateACooldownAfterTheLastHit) {
    Begin({.Players = 2});
    Engine::Loop::RunFor(3);
    const float now = Player(0).Now();
    const float shields = Condition(1, 1, now).second;
    const auto& avatar = *Player(1).Avatar().avatarItemInfo().Value;
    const float cooldown = avatar.ShieldsRegenCooldown(), regen = avatar.ShieldsRegen();
    ASSERT_GT(regen, 0);
    // Both hits together take 8, which must not reach into health.
    ASSERT_GT(shields, 8);

    Report(1, now + 0.1f, 4);
    Report(1, now + 0.1f + cooldown / 2, 4);
    Engine::Loop::RunFor(0.1f);

    // The step is kept so short that at most 4 of the lost 8 come back, clear of the upper limit.
    // With a regeneration of 10 a second it is 0.4 s, with 2 a second it is 1 s and brings back 2.
    const float restart = now + 0.1f + cooldown / 2 + cooldown, step = std::min(1.0f, 4 / regen);
    for (int client = 0; client < 2; ++client) {
        EXPECT_NEAR(Condition(client, 1, now + 0.1f + cooldown / 4).second, shields - 4, 1e-3f);
        // Had the second hit not begun the cooldown anew, the shields would have been growing for
        // half a cooldown by now.
        EXPECT_NEAR(Condition(client, 1, restart - 0.01f).second, shields - 8, 1e-3f);
        EXPECT_NEAR(Condition(client, 1, restart + step).second, shields - 8 + regen * step, 1e-3f);
        // However long it goes on, regeneration ends at the full value.
        EXPECT_EQ(Condition(client, 1, restart + 600).second, shields);
    }
}

}
