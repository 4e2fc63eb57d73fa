/*
 * Fires bullets in matches whose clients each have a world of their own, and checks what a bullet
 * hits, what damage it does and which client reports it. Sweep makes a bullet on one client and
 * tests a single step of its path by hand, so a test picks the ray, the time and the distance
 * flown. A reported hit is then awaited by the shooter's client until it comes back over the
 * network, which takes a further run of the match. The last tests need no match and check the
 * spread and the capsule's geometry alone.
 */
#include "game/gameplay/combat/damage/damage_manager.h"
#include "game/gameplay/combat/damage/shot_spread.h"
#include "platform/window/window.h"
#include "tests/game/ecs/systems/match_world.h"

namespace Entities::EntitySystems {
namespace {

using GameLayer::DamageManagement::DamageManager;
using GameLayer::DamageManagement::ShotSpread;

class Bullets : public MatchWorld {
protected:
    // A step that stopped without a Victim has met a wall; one that did not stop has met nothing
    // that counts.
    struct Scan {
        bool Stopped = false;
        float Distance = 0;
        GameEntity* Victim = nullptr;
        float Damage = 0;
    };

    // One step of 20 m along z, on that client, by a bullet of the first player.
    Scan Sweep(int client, Vector3 from, float time, float flown = 0) {
        World& world = Player(client);
        auto& damage = world.Get<DamageManager>();
        // The bullet starts 50 m up, out of everybody's way; the path under test is the ray handed
        // to HitScan below.
        damage.CreateBullet(0, world.Now(), *world.WeaponOf(*world.AvatarOf(Player(0).Id())), {0, 50, 0},
                            Engine::Axis::Forward);

        Scan scan;
        // The handler writes into scan by reference, so it is registered for a local listener,
        // which is destroyed before scan is.
        Engine::Tracked listener;
        damage.HandledNaiveDamage.Add(&listener, [&](auto&, auto&, GameEntity& victim, auto&, float amount, auto&) {
            scan.Victim = &victim;
            scan.Damage = amount;
        });
        // A weapon may make several pellets at once, of which just the last bullet in the list is
        // swept.
        scan.Stopped = damage.HitScan(*world.All(AllOf(Kind::Bullet)).back(), time, flown,
                                      {from, Engine::Axis::Forward}, 20, scan.Distance);
        return scan;
    }
    Scan Sweep(Vector3 from) { return Sweep(0, from, Player(0).Now()); }

    bool AwaitsEcho(int client) { return Player(client).Get<DamageManager>().HasUnhandledDamageRecords(); }
};

TEST_F(Bullets, TwoClientsMakeTheSameToTheBit) {
    Begin({.Players = 2, .Kits = {"kit_breacher", "kit_recon"}});
    const auto fire = [&](int client, float syncTime) {
        World& world = Player(client);
        Shots shots(world);
        // The second client's own clock is put a second ahead, so equal pellets show that the
        // spread follows the sync time and not the local one.
        world.Get<DamageManager>().CreateBullet(syncTime, world.Now() + client,
                                                *world.WeaponOf(*world.AvatarOf(Player(0).Id())), {0, 1, 0},
                                                Engine::Normalized(Vector3(1, 0.2f, 3)));
        return shots.Directions;
    };
    const auto pellets = fire(0, 12.5f);
    EXPECT_GT(pellets.size(), 1u);
    EXPECT_EQ(fire(1, 12.5f), pellets);
    EXPECT_NE(fire(1, 12.6f), pellets);
}

TEST_F(Bullets, PassTeamMatesAndStopAtEnemiesAndWalls) {
    Begin({.Players = 3});
    World& world = Player(0);
    GameEntity* enemy = world.AvatarOf(Player(1).Id());
    Place(Player(2).Avatar(), {0, 0, -3});
    Place(Player(1).Avatar(), {0, 0, 5});
    Place(world.Avatar(), {0, 0, -8});
    RunFor(1);

    // The ray starts a metre behind the shooter and has to pass both it and the mate at z -3. The
    // enemy's centre is 14 m away, and half a metre less for its body gives 13.5.
    const Scan open = Sweep({0, 1, -9});
    EXPECT_EQ(open.Victim, enemy);
    EXPECT_NEAR(open.Distance, 13.5f, 0.4f);

    Place(Player(1).Avatar(), {10, 0, 5});
    RunFor(1);
    {
        // A wall's hole is a decal, which only a picture shows.
        const Engine::Window window({Engine::WindowMode::Offscreen, {64, 64}, "", false});
        const size_t decals = world.All(AllOf(Kind::Decal)).size();
        const Scan covered = Sweep({10, 1, -9});
        EXPECT_TRUE(covered.Stopped);
        EXPECT_FALSE(covered.Victim);
        // From z -9, a distance of 8 puts the face of the wall at z -1, well before the enemy at z
        // 5.
        EXPECT_NEAR(covered.Distance, 8, 0.2f);
        EXPECT_EQ(world.All(AllOf(Kind::Decal)).size(), decals + 1);
    }

    const Scan miss = Sweep({3, 1, -9});
    EXPECT_FALSE(miss.Stopped);
    // A step that meets nothing reports its full length.
    EXPECT_EQ(miss.Distance, 20);
}

TEST_F(Bullets, OnlyTheShootersClientSendsTheHitAndItsDamageFallsOff) {
    Begin({.Players = 2});
    Place(Player(1).Avatar(), {5, 0, 5});
    RunFor(1);
    const float now = Player(0).Now();

    // Both sweeps run on the target's client, which works out the damage of the first player's
    // bullet but must not report it. They differ only in the metres already flown, 0 against 1000.
    const Scan point = Sweep(1, {5, 1, 4}, now), far = Sweep(1, {5, 1, 4}, now, 1000);
    EXPECT_EQ(point.Damage, Player(0).WeaponOf(Player(0).Avatar())->weaponItemInfo().Value->Damage());
    EXPECT_LT(far.Damage, point.Damage);
    EXPECT_FALSE(AwaitsEcho(1));

    // The same hit on the shooter's own client is sent, and stays recorded there until its echo
    // arrives.
    Sweep({5, 1, 4});
    EXPECT_TRUE(AwaitsEcho(0));
    RunFor(0.3f);
    EXPECT_FALSE(AwaitsEcho(0));
    EXPECT_EQ(Player(1).Avatar().damageRecorder().Deque->Count(), 1);
    EXPECT_FALSE(_log.HasWarning("Cant reject damage")) << "The target's client finds it where it was shown";
}

// Only a picture shows a hit's sparks: while nothing is drawn none are made, though they keep their place among the
// entities' indices, so that a hit uses up as many indices either way.
TEST_F(Bullets, AHitsSparksAreMadeOnlyWhereDrawnAndKeepTheirPlaceAmongTheIndicesEitherWay) {
    Begin({.Players = 2});
    Place(Player(1).Avatar(), {5, 0, 5});
    RunFor(1);
    World& world = Player(0);
    // Reads the running entity index by making an entity and dropping it again, which itself uses
    // up one index.
    const auto nextIndex = [&] {
        GameEntity& entity = world.Game().CreateEntity();
        const int index = entity.CreationIndex();
        entity.Destroy();
        return index;
    };
    const auto hit = [&] {
        const size_t effects = world.All(AllOf(Kind::Effect)).size();
        const int first = nextIndex();
        EXPECT_EQ(Sweep({5, 1, 4}).Victim, world.AvatarOf(Player(1).Id()));
        // This counts the first probe as well, so it is one more than the hit used. Both hits are
        // measured alike, so the comparison still holds.
        const int used = nextIndex() - first;
        return std::pair(used, world.All(AllOf(Kind::Effect)).size() - effects);
    };
    const auto [unseenIndices, unseenEffects] = hit();
    EXPECT_EQ(unseenEffects, 0u);

    // Opened only now, so that the first hit happens while nothing is drawn.
    const Engine::Window window({Engine::WindowMode::Offscreen, {64, 64}, "", false});
    const auto [seenIndices, seenEffects] = hit();
    EXPECT_EQ(seenEffects, 1u);
    EXPECT_EQ(seenIndices, unseenIndices);
}

TEST_F(Bullets, AHitThatIsDroppedIsNoLongerAwaited) {
    Begin({.Players = 2});
    Place(Player(1).Avatar(), {5, 0, 5});
    RunFor(1);
    // The NaN spoils the time that goes with the hit, so the hit is sent but not applied. The
    // shooter must still stop waiting for it, though no damage is recorded.
    Player(0).AvatarOf(Player(1).Id())->ReplaceInterpolateTime(Engine::NaN);
    Sweep({5, 1, 0});
    ASSERT_TRUE(AwaitsEcho(0));
    RunFor(0.3f);
    EXPECT_FALSE(AwaitsEcho(0));
    EXPECT_EQ(Player(1).Avatar().damageRecorder().Deque->Count(), 0);
}

TEST_F(Bullets, PassWhatLacksAnOwnerOrANetworkId) {
    Begin({.Players = 2});
    Place(Player(1).Avatar(), {5, 0, 5});
    RunFor(1);
    GameEntity& enemy = *Player(0).AvatarOf(Player(1).Id());
    const auto passesWithAWarning = [&] {
        // Cleared each time, so that a warning from an earlier sweep cannot count for this one.
        _log.Warnings.clear();
        return !Sweep({5, 1, 0}).Stopped && _log.HasWarning("Damaged entity haven't");
    };
    const uint16_t id = enemy.uniqueNetworkId().Value;

    enemy.RemoveOwner();
    EXPECT_TRUE(passesWithAWarning());
    enemy.AddOwner(Player(1).Id());
    enemy.RemoveUniqueNetworkId();
    EXPECT_TRUE(passesWithAWarning());
    enemy.AddUniqueNetworkId(id);
    // With both parts back the bullet stops at the enemy, which proves that the sweeps before were
    // aimed right.
    EXPECT_FALSE(passesWithAWarning());
}

TEST(Spread, FlattensTheAimAndFansPelletsEvenly) {
    const ShotSpread exact(3, {}, Engine::Normalized(Vector3(0, 1, 1)), 1, 1);
    // An aim 45 degrees up ends at 8.53, whose tangent is 0.15: the rise is cut to 0.15 of the way
    // forward.
    EXPECT_NEAR(Engine::Angle(exact.Direction, Engine::Axis::Forward), 8.53f, 0.02f);

    const ShotSpread wild(3, {}, Engine::Axis::Forward, 0, 4);
    EXPECT_LE(Engine::Angle(wild.Direction, Engine::Axis::Forward), 22.5f);
    Engine::Quaternion rotation = wild.FirstRotation;
    // Four pellets stand 45 degrees apart and evenly about the middle, so the outer ones are at
    // 1.5 times 45, or 67.5.
    for (const float degrees : {-67.5f, -22.5f, 22.5f, 67.5f}) {
        const Vector3 expected = Engine::AngleAxis(degrees, Engine::Axis::Up) * wild.Direction;
        // Leaves out the height, so that only the headings are compared.
        const Vector3 level(1, 0, 1);
        EXPECT_LT(Engine::Angle(rotation * Engine::Axis::Forward * level, expected * level), 0.3f) << degrees;
        rotation *= wild.Turn;
    }
}

TEST(CapsuleHitTest, FindsWhereTheRayEnters) {
    struct Case {
        const char* Name;
        Vector3 Origin, Direction;
        std::optional<float> T;
        Vector3 Normal;
    };
    // T counts in lengths of the direction, which need not be 1: 4.5 m to the side at a direction
    // of length 2 gives 2.25. The upper cap is centred at y 1 and ends at 1.5. A ray at y 1.3
    // passes 0.3 above that centre and so meets the cap 0.4 before the axis, which gives 4.6 and
    // the normal (0, 0.6, -0.8). A start inside counts as a hit at 0.
    const Case cases[] = {
        {"the side", {0, 0.5f, -5}, {0, 0, 2}, 2.25f, {0, 0, -1}},
        {"a cap from the side", {0, 1.3f, -5}, {0, 0, 1}, 4.6f, {0, 0.6f, -0.8f}},
        {"from above", {0, 5, 0}, {0, -1, 0}, 3.5f, {0, 1, 0}},
        {"from inside", {0.2f, 0, 0}, {0, 0, 1}, 0, {1, 0, 0}},
        {"over it", {0, 1.6f, -5}, {0, 0, 1}, {}, {}},
        {"away from it", {0, 0, -5}, {0, 0, -1}, {}, {}},
    };
    for (const Case& each : cases) {
        // Both begin with values that no case expects, so a miss has to reset them too.
        float t = -1;
        Vector3 normal(9);
        EXPECT_EQ(DamageManager::CapsuleHitTest({}, 0.5f, 2, each.Origin, each.Direction, t, normal),
                  each.T.has_value())
            << each.Name;
        EXPECT_NEAR(t, each.T.value_or(0), 1e-4f) << each.Name;
        EXPECT_LT(Engine::Distance(normal, each.Normal), 1e-4f) << each.Name;
    }
}

}
}
