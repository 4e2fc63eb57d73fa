#include <map>

#include "game/core/networking/interpolator_base.h"
#include "game/ecs/entities/dynamic_objects/i_dynamic_manager.h"
#include "game/ecs/model/game/transform_snapshot.h"
#include "game/ecs/model/systems/features.h"
#include "game/ecs/systems/combat/bullet_systems.h"
#include "game/ecs/systems/combat/bullet_view_systems.h"
#include "game/ecs/systems/system_helpers.h"
#include "platform/animation/animator.h"
#include "platform/base/files.h"
#include "platform/window/window.h"
#include "tests/game/ecs/systems/match_world.h"

namespace Entities::EntitySystems {
namespace {

void Edge(GameEntity& character, float time, bool isStart) {
    character.shootingQueue().Value->Insert(time, {time, isStart});
}

GameEntity& Shoot(World& world, float time, Vector3 from, Vector3 direction) {
    world.Get<IDamageManager<GameEntity>>().CreateBullet(time, time, *world.WeaponOf(world.Avatar()), from, direction);
    return *world.All(AllOf(Kind::Bullet)).back();
}

TEST_F(MatchWorld, EdgesTakenInOneRunFireOnTheBurstsGrid) {
    // In cycles; the run comes at 10.3.
    struct Case {
        const char* Name;
        std::vector<float> Edges;  // Start, stop, start...
        std::vector<float> Shots;
    };
    const Case cases[] = {
        {"a tap", {0, 0.4f}, {0}},
        {"no time at all", {0, 0}, {}},
        {"held", {7}, {7, 8, 9, 10}},
        {"pressed again within the cycle", {8, 8.4f, 8.7f}, {8, 9, 10}},
        {"pressed again after it", {0, 0.4f, 5.5f, 5.7f}, {0, 5.5f}},
    };
    Begin({});
    RunFor(3);
    GameEntity& avatar = Player(0).Avatar();
    const float cooldown = Cooldown(Player(0), avatar);
    for (const Case& each : cases) {
        Player(0).WeaponOf(avatar)->RemoveShootingState();
        Shots shots(Player(0));
        const float zero = Player(0).Now() + Engine::Loop::DefaultFrame - 10.3f * cooldown;
        for (size_t i = 0; i < each.Edges.size(); ++i) Edge(avatar, zero + each.Edges[i] * cooldown, i % 2 == 0);
        Step();

        for (float& time : shots.StartTimes) time = (time - zero) / cooldown;
        EXPECT_THAT(shots.StartTimes, testing::Pointwise(testing::FloatNear(1e-3f), each.Shots)) << each.Name;
    }
}

// A match of one shooter who taps now and then and stands still between, drawn or not: where each shot left, the
// creation index of each bullet, where and when each ended, and how many effects and flights were made.
class TapsNowAndThen final : public MatchWorld {
public:
    struct Played {
        std::vector<Vector3> Muzzles;
        std::vector<int> Indices;
        std::map<int, std::pair<Vector3, float>> Ends;  // by creation index
        int Effects = 0;
        int Flights = 0;
    };

    Played Play(bool drawn) {
        std::optional<Engine::Window> window;
        if (drawn) window.emplace(Engine::WindowOptions{Engine::WindowMode::Offscreen, {64, 64}, "", false});
        Begin({});
        World& world = Player(0);
        Played played;
        const Engine::Tracked listener;
        world.Game()
            .GetGroup(AllOf(Kind::Bullet, Kind::BulletStartPosition))
            .OnEntityAdded.Add(&listener, [&](auto&, GameEntity& bullet, int, auto&) {
                played.Muzzles.push_back(bullet.bulletStartPosition().World);
                played.Indices.push_back(bullet.CreationIndex());
            });
        // A replacement announces the bullet again, so the last announcement is where and when it ended.
        world.Game()
            .GetGroup(AllOf(Kind::Bullet, Kind::Destroy, Kind::Position, Kind::Time))
            .OnEntityAdded.Add(&listener, [&](auto&, GameEntity& bullet, int, auto&) {
                played.Ends[bullet.CreationIndex()] = {bullet.position().Value, bullet.time().Value};
            });
        world.Game().GetGroup(AllOf(Kind::Effect)).OnEntityAdded.Add(&listener, [&](auto&, auto&, int, auto&) {
            ++played.Effects;
        });
        world.Game().GetGroup(AllOf(Kind::BulletView)).OnEntityAdded.Add(&listener, [&](auto&, auto&, int, auto&) {
            ++played.Flights;
        });
        RunFor(1);
        GameEntity& avatar = world.Avatar();
        const float cooldown = Cooldown(world, avatar);
        for (int tap = 0; tap < 4; ++tap) {
            Face(avatar, Engine::Normalized(Vector3(tap * 0.3f, 0.1f * tap, 1)));
            const float now = world.Now() + Engine::Loop::DefaultFrame;
            Edge(avatar, now, true);
            Edge(avatar, now + 2.5f * cooldown, false);
            RunFor(1.5f);
        }
        TearDown();
        return played;
    }

private:
    void TestBody() override {}
};

// Where nothing is drawn a figure that stands still between shots is not posed meanwhile; each shot still leaves the
// muzzle to the bit where it does where everything is drawn, the first of a tap after a rest as well as the others.
// Only a picture shows a muzzle flash or a bullet's flight, so neither is made where nothing is drawn, though each
// keeps its place among the entities' indices: the bullets made after one take the indices that they take where it is
// drawn, and each bullet ends where and when it ends there.
TEST(Shots, LeaveTheMuzzleToTheBitDrawnOrNotAlsoAfterARest) {
    const std::string profile = Engine::Profile::Folder();
    const auto play = [&](bool drawn) {
        Engine::ResetAll();
        Engine::Profile::SetFolder(profile + (drawn ? "/drawn" : "/unseen"));
        return TapsNowAndThen().Play(drawn);
    };
    const TapsNowAndThen::Played unseen = play(false), seen = play(true);
    ASSERT_GE(seen.Muzzles.size(), 8u);
    ASSERT_EQ(unseen.Muzzles.size(), seen.Muzzles.size());
    for (size_t shot = 0; shot < seen.Muzzles.size(); ++shot)
        EXPECT_EQ(std::memcmp(&unseen.Muzzles[shot], &seen.Muzzles[shot], sizeof(Vector3)), 0) << shot;
    EXPECT_EQ(unseen.Indices, seen.Indices);
    ASSERT_EQ(seen.Ends.size(), seen.Muzzles.size());
    ASSERT_EQ(unseen.Ends.size(), seen.Ends.size());
    for (const auto& [index, end] : seen.Ends) {
        ASSERT_TRUE(unseen.Ends.contains(index)) << index;
        const auto& [position, time] = unseen.Ends.at(index);
        EXPECT_EQ(std::memcmp(&position, &end.first, sizeof(Vector3)), 0) << index;
        EXPECT_EQ(std::memcmp(&time, &end.second, sizeof(float)), 0) << index;
    }
    EXPECT_GE(seen.Effects, 4);
    EXPECT_EQ(unseen.Effects, 0);
    EXPECT_EQ(seen.Flights, static_cast<int>(seen.Muzzles.size()));
    EXPECT_EQ(unseen.Flights, 0);
}

TEST_F(MatchWorld, RemoteEdgesThatComeLateOrAreAncientDoNotRunAway) {
    Begin({.Players = 2});
    World& world = Player(0);
    GameEntity& remote = *world.AvatarOf(Player(1).Id());
    Place(world.Avatar(), {15, 0, 15});
    RunFor(1);
    Shots shots(world);

    Edge(remote, -1e6f, true);
    RunFor(0.5f);
    EXPECT_THAT(shots.StartTimes, testing::IsEmpty());

    const float start = world.Now();
    Edge(remote, start, true);
    RunFor(1);
    const size_t fired = shots.StartTimes.size();
    EXPECT_GT(fired, 3u);
    Edge(remote, start + 0.1f, false);
    RunFor(1);
    EXPECT_EQ(shots.StartTimes.size(), fired);
}

// A peer whose clock leaps ahead moves the time at which its character is shown far past the held trigger.
TEST_F(MatchWorld, RemoteClockThatLeapsAheadFiresNoBacklogOfShots) {
    Begin({.Players = 2});
    World& world = Player(0);
    GameEntity& remote = *world.AvatarOf(Player(1).Id());
    Place(world.Avatar(), {15, 0, 15});
    RunFor(1);
    Edge(remote, world.Now(), true);
    RunFor(1);
    Shots shots(world);

    constexpr float Leap = 1000;
    auto& interpolator = *remote.interpolator().Value;
    for (int sample = 0; sample < 400; ++sample) {
        const float now = world.Now();
        interpolator.AddSample(now + Leap + 0.05f * static_cast<float>(sample), now, {});
    }
    ASSERT_GT(-interpolator.Latency() - interpolator.UpdateTime(), Leap / 2);
    Step();
    EXPECT_LT(shots.StartTimes.size(), 10u);
}

// A peer may claim any item level, and the fire rate at a level far beyond the balance makes a cooldown of almost none.
TEST_F(MatchWorld, AWeaponOfAlmostNoCooldownFiresNoFlood) {
    Begin({.Players = 2});
    World& world = Player(0);
    GameEntity& remote = *world.AvatarOf(Player(1).Id());
    Place(world.Avatar(), {15, 0, 15});
    RunFor(1);
    world.WeaponOf(remote)->ReplaceShootCooldown(1e-5f);
    Shots shots(world);

    Edge(remote, world.Now(), true);
    RunFor(0.5f);
    EXPECT_LT(shots.StartTimes.size(), 100u);
}

TEST_F(MatchWorld, SwitchThatOvertakesTheStopEdgeLeavesNoShotsForLater) {
    Begin({.Players = 2});
    Place(Player(0).Avatar(), {15, 0, 15});
    const auto draw = [&](uint8_t slot) {
        Player(1).Get<IEquipmentManager<GameEntity>>().TryUseItem(Player(1).Avatar(), slot);
        RunFor(2);
    };
    Shots shots(Player(0));
    Edge(*Player(0).AvatarOf(Player(1).Id()), Player(0).Now(), true);
    RunFor(0.5f);
    draw(2);
    const size_t fired = shots.StartTimes.size();
    EXPECT_GT(fired, 0u);
    draw(1);
    EXPECT_EQ(shots.StartTimes.size(), fired);
}

// A character whose weapon has nothing to replay is passed by; what changes under it must bring it back.
TEST_F(MatchWorld, IdleShooterHearsEdgesOnANewQueueAndGetsItsBurstBack) {
    Begin({});
    GameEntity& avatar = Player(0).Avatar();
    RunFor(1);
    GameEntity& weapon = *Player(0).WeaponOf(avatar);
    ASSERT_TRUE(weapon.hasShootingState());

    weapon.RemoveShootingState();
    Step();
    EXPECT_TRUE(weapon.hasShootingState());

    Shots shots(Player(0));
    avatar.ReplaceShootingQueue(
        std::make_shared<Utility::Flow::Schedulers::TimeDeque<GameCore::Entities::Shooting::ShootingData>>());
    Step();
    Edge(avatar, Player(0).Now(), true);
    RunFor(0.5f);
    EXPECT_GT(shots.StartTimes.size(), 1u);
}

TEST_F(MatchWorld, ShooterThatLosesItsNetworkIdRecordsNoEdge) {
    Begin({});
    GameEntity& avatar = Player(0).Avatar();
    avatar.SetIsShooting(true);
    Step();
    avatar.RemoveUniqueNetworkId();
    avatar.SetIsFrozen(true);
    Step();
    EXPECT_FALSE(avatar.isShooting());
    EXPECT_EQ(avatar.shootingQueue().Value->Count(), 0);
}

// Drawn, so that each bullet has a flight that tells where and when it ended.
TEST_F(MatchWorld, BulletsEndAtWallsAtTheirLimitAndInsideGeometry) {
    const Engine::Window window({Engine::WindowMode::Offscreen, {64, 64}, "", false});
    Begin({});
    World& world = Player(0);
    const int retains = world.Avatar().UserRetainCount();
    const auto viewOf = [](GameEntity& bullet) { return bullet.bulletViewEntity().Value; };
    const float now = world.Now();
    GameEntity& far = Shoot(world, now, {0, 1, 0}, Engine::Axis::Forward);
    const float range = far.distanceLimit().Meters;
    const float speed = far.speed().MetersPerSecond;
    const Ecs::Handle<GameEntity> views[] = {viewOf(far),
                                             viewOf(Shoot(world, now - 0.05f, {10, 1, -11}, Engine::Axis::Forward)),
                                             viewOf(Shoot(world, now, {10, 1, 0}, Engine::Axis::Forward))};
    Step();
    EXPECT_EQ(views[2]->endTime().Value, now);
    EXPECT_FALSE(views[2]->hasTargetPosition());

    Await([&] { return views[1]->hasEndTime(); });
    EXPECT_NEAR(views[1]->targetPosition().Point.z, -1, 0.2f);
    EXPECT_NEAR(views[1]->endTime().Value, now - 0.05f + 10 / speed, 0.005f);

    Await([&] { return views[0]->hasEndTime(); });
    EXPECT_NEAR(Engine::Distance(views[0]->targetPosition().Point, Vector3(0, 1, 0)), range, 0.01f);

    RunFor(2);
    for (const auto& view : views) EXPECT_FALSE(view->IsEnabled());
    EXPECT_EQ(world.Avatar().UserRetainCount(), retains);
}

TEST_F(MatchWorld, BulletFromBeforeTheFirstPhysicsStepStillFlies) {
    Begin({});
    World& world = Player(0);
    const Ecs::Handle<GameEntity> bullet = Shoot(world, world.Now(), {0, 1, 0}, Engine::Axis::Right);
    world.Game().RemoveLastFixedTime();
    world.Get<GameCore::Ecsara::SystemsExtension::Features::UpdateFeature>().Execute();
    EXPECT_FALSE(bullet->hasBulletDistance());
    RunFor(3);
    EXPECT_FALSE(bullet->IsEnabled());
}

TEST_F(MatchWorld, BulletViewGlidesAlongItsStepAndSurvivesOneOfNoLength) {
    const Engine::Window window({Engine::WindowMode::Offscreen, {64, 64}, "", false});
    Begin({});
    World& world = Player(0);
    const auto system = Ecs::MakeSystem<Damage::BulletViewUpdateSystem>(world.Game(), world.Get<INetworkTimeManager>());
    GameEntity& bullet = Shoot(world, world.Now(), {}, Engine::Axis::Right);
    const auto shownAt = [&](float begin, float end) {
        Damage::HitScanSystemHelper::UpdateBulletView(bullet, {1, 0, 0}, {5, 0, 0}, world.Now() + begin,
                                                      world.Now() + end);
        system->Execute();
        return bullet.bulletViewEntity().Value->position().Value.x;
    };
    EXPECT_EQ(shownAt(1, 2), 1);
    EXPECT_NEAR(shownAt(-1, 3), 2, 1e-4f);
    EXPECT_EQ(shownAt(-2, -1), 5);
    EXPECT_EQ(shownAt(0, 0), 5);
}

TEST_F(MatchWorld, PoseFollowsTheHandsThatTheWeaponNeeds) {
    using GameCore::EquipmentSystem::EquipmentType;
    Begin({});
    GameEntity& avatar = Player(0).Avatar();
    const auto animator = avatar.entityView().Value->ViewTransform().GetComponentInChildren<Engine::Animator>();
    ASSERT_TRUE(Player(0).WeaponOf(avatar)->weaponItemInfo().Value->Info()->TwoHanded());
    EXPECT_TRUE(animator->GetBool("RifleEquipped"));

    Player(0).Get<IEquipmentManager<GameEntity, EquipmentType>>().TryUseItem(avatar, EquipmentType::SecondaryWeapon);
    RunFor(0.5f);
    EXPECT_TRUE(animator->GetBool("PistolEquipped"));
    EXPECT_FALSE(animator->GetBool("RifleEquipped"));
}

// The aiming system remembers the hands of a character's view, so a view rented anew must be looked at again: first
// another kind of view, then the first kind again, then the same view, which may come back from the pool.
TEST_F(MatchWorld, AimGoesToTheHandsOfEachViewThatTheCharacterGets) {
    using GameLayer::GameEntities::Views::Components::WeaponCharacterView;
    Begin({});
    GameEntity& dummy = ViewedEntity(Player(0), "avatar_ranger");
    dummy.AddPosition({3, 0, 2});
    dummy.SetIsCharacter(true);
    for (const auto& [key, facing] : {std::pair{"avatar_scout", Vector3{1, 0, 0}},
                                      {"avatar_ranger", Vector3{0, 0, -1}},
                                      {"avatar_ranger", Vector3{-1, 0, 0}}}) {
        SCOPED_TRACE(key);
        RunFor(0.1f);
        dummy.RemoveViewKey();
        dummy.AddViewKey(key);
        Face(dummy, facing);
        RunFor(0.1f);
        const auto hands = ViewComponent<WeaponCharacterView>(dummy);
        ASSERT_TRUE(hands && hands->AimTarget());
        EXPECT_LT(Engine::Distance(*hands->AimTarget(), dummy.position().Value + facing * 20.0f + Engine::Axis::Up),
                  1e-3f);
    }
}

TEST_F(MatchWorld, CharacterWhoseWeaponNeverReachedItsHandsIsStillDestroyed) {
    Begin({});
    World& world = Player(0);
    const Ecs::Handle<GameEntity> avatar = world.Avatar();
    GameCore::EquipmentSystem::EquipmentInfo<GameEntity, uint8_t> secondary;
    world.Get<IEquipmentManager<GameEntity>>().TryGetEquipmentEntity(*avatar, 2, secondary);
    secondary.EquipmentEntity()->AddViewKey("no_such_view");
    world.Get<IEquipmentManager<GameEntity>>().TryUseItem(*avatar, 2);
    RunFor(0.5f);
    ASSERT_EQ(avatar->viewRetains().RetainsCount, 0);

    world.Get<IUserEntitiesManager<GameEntity>>().GetLocalUserContext().DestroyAll();
    RunFor(0.5f);
    EXPECT_FALSE(avatar->IsEnabled());
}

}
}
