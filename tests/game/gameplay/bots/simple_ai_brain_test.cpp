/*
 * Runs one SimpleAiBrain frame by frame over a navigation mesh and checks what it writes to its
 * entity: where it looks, which way it moves, which point it walks to and whether it shoots. The
 * brain's weapons, its target and the damage event are simple objects that a test sets directly,
 * while the session, the sight and the mesh are the real ones. A test sets the scene with Arm,
 * Spot or HitBy, then lets time pass with Live, which hands the brain's wishes to a crowd agent
 * and copies the agent's motion back to the entity.
 */
#include "game/gameplay/bots/brain/simple_ai_brain.h"

#include "game/ecs/entities/registry/game_entities_registry.h"
#include "game/ecs/model/game/game_context.h"
#include "game/gameplay/bots/navigation/recast_manager.h"
#include "game/gameplay/combat/interaction/interaction_manager.h"
#include "game/gameplay/combat/interaction/targeting.h"
#include "game/gameplay/combat/items/records/user_items.h"
#include "platform/assets/content.h"
#include "tests/support/game/session_rig.h"

namespace GameLayer::Ai {
namespace {

using namespace Engine;
using namespace Plugins::RecastNavigation;
using enum GameCore::EquipmentSystem::EquipmentType;
using Recast::Vessin::RecastManager;

// A weapon of level 1 whose balance gives the damage and the accuracy; the rest is 1.
std::shared_ptr<Common::Items::IWeaponItem> MakeWeapon(float damage, float accuracy) {
    using namespace ::Common::Items;
    using namespace ::Common::Items::Common;
    // All seven progressions below share this value, so two test weapons differ only in their
    // balance.
    const ProgressionProperty one("", 1, {}, {}, 0, 0);
    const WeaponCommonItem common("weapon", 1, nullptr, ItemCategoryType::PrimaryWeapon, 0, {}, {},
                                  std::make_shared<Balance::WeaponBalanceValue>(damage, 1, accuracy, 1, 1, 1, 1),
                                  {one, one, one, one, one, one, one});
    return std::make_shared<User::WeaponUserItem>(1, 0, std::make_shared<WeaponCommonItem>(common));
}

// Holds one weapon per slot and notes which slot the brain last asked to use. A key is the slot's
// number and indexes Weapons directly, so it must stay below 3.
struct TestHands final : SimpleAiBrain::EquipmentManager {
    bool TryGetEquipmentEntity(GameEntity&, uint8_t key,
                               GameCore::EquipmentSystem::EquipmentInfo<GameEntity, uint8_t>& equipment) override {
        // This is filled in for an empty slot too, then with a null weapon, so only the result
        // tells whether the slot holds one.
        equipment = {key, Weapons[key], true};
        return Weapons[key] != nullptr;
    }
    bool TryUseItem(GameEntity&, uint8_t key) override {
        Used = GameCore::EquipmentSystem::EquipmentType(key);
        return true;
    }
    Rx::Observable<GameCore::EquipmentSystem::EquipmentChangedData<GameEntity, uint8_t>> WhenEquipmentChanged(
        GameEntity&) override {
        // There is no stream to hand out here, so a brain that asks for one ends its test with an
        // exception.
        throw NotSupportedError();
    }
    bool HasEquipment(GameEntity&, uint8_t key) override { return Weapons[key] != nullptr; }
    bool TryEquipItem(GameEntity&, uint8_t) override { return false; }
    bool TryUnEquipItem(GameEntity&, uint8_t) override { return false; }
    bool TryUseItemByBagSlotKey(GameEntity&, uint8_t) override { return false; }
    void RemoveEquipment(GameEntity&) override {}
    bool RemoveUsedItemLocally(GameEntity&) override { return false; }
    void AutoEquipCheck(GameEntity&, uint8_t) override {}

    std::array<GameEntity*, 3> Weapons{};
    // As this starts at PrimaryWeapon, a check for that slot proves something only after another
    // slot was used.
    GameCore::EquipmentSystem::EquipmentType Used = PrimaryWeapon;
};

// One bot on an open, baked floor, moved as the match systems would move it. Its enemy stands still.
class Bot : public Testing::SessionRig {
protected:
    // The order matters: the navigation data names the scene, so the scene's text comes first, and
    // the mesh must be loaded before an agent is rented on it. The brain is made last, once its
    // entity is complete.
    Bot() {
        // The box is 1 m high with its centre at y -0.5, so the floor's top lies at y 0, and it
        // reaches from -30 to 30 along x and z.
        Content::AddText("scenes/Floor",
                         "children: [{position: [0, -0.5, 0], RecastMesh: {mesh: {box: [60, 1, 60]}}}]");
        Content::AddText("floor_navigation", "{type: NavMeshData, scene: Floor}");
        RecastManager::LoadNavigation(Content::Load<Recast::Vessin::NavMeshData>("floor_navigation")->RawData());
        session.LoadGame(0);
        registry = std::make_unique<Network::Factories::GameEntitiesRegistry>(session.IdAllocator(), session);
        session.NetworkTimeManager().CreateNetworkTimer(Common::GameConst::GameTimerTag,
                                                        session.NetworkTimeManager().GetNetTime());

        self.AddOwner(client.Id());
        self.AddPosition({});
        self.AddLookRotation({});
        // The same 4 m/s is the agent's MaxSpeed below and the factor that turns a direction into
        // a velocity in Live, so the three change together.
        self.AddSpeed(4);
        self.AddTargetingManager(eyes);
        // With its acceleration practically unbounded, the agent takes on a wished velocity at
        // once, and a test sees the brain's choice rather than a slow start.
        self.AddNavigationAgent(RecastManager::RentAgent({}, {.MaxAcceleration = FloatMax, .MaxSpeed = 4}));
        enemy.ReplaceOwner(Join("2", "deathmatch").Id());
        registry->AddRegisteredProduct(7, enemy, enemy.owner().Id, {});

        brain.emplace(GameCore::Ai::AiBrainArguments(), hands, sight, damage, session.NetworkTimeManager(), session,
                      *registry);
        brain->Init(self);
    }

    // After the brain was made, as in a match.
    void Arm(GameCore::EquipmentSystem::EquipmentType slot, float weaponDamage, float accuracy) {
        GameEntity& weapon = game.CreateEntity();
        weapon.AddWeaponItemInfo(MakeWeapon(weaponDamage, accuracy));
        hands.Weapons[static_cast<size_t>(slot)] = &weapon;
    }

    // Moves the enemy and shows it to the bot in one go. The bot keeps seeing it until a test
    // clears Target.
    void Spot(Vector3 position) {
        enemy.ReplacePosition(position);
        eyes->Target = &enemy;
    }

    // The time is set before the event is raised, so that whoever handles the event already finds
    // it on the entity.
    void HitBy(GameEntity& source) {
        self.ReplaceLastDamageTime(session.NetworkTimeManager().GetTime(Common::GameTimer::Game));
        damage.HandledDamage(source, self, {});
    }

    // Each frame lets the brain decide on the position left by the frame before, then moves the
    // crowd and copies the result back. The count of frames is rounded up, so even Live(0.01f)
    // runs one.
    void Live(float seconds) {
        // The agent is looked up once per call, so a test may exchange it only between two calls.
        const int agent = self.navigationAgent().RentId;
        for (float time = 0; time < seconds; time += Loop::DefaultFrame) {
            Loop::Step();
            brain->DoLogic(Loop::DefaultFrame);
            if (self.hasLocomotionDirection())
                RecastManager::SetAgentVelocity(agent, self.locomotionDirection().Value * 4.0f);
            if (self.hasTargetNavigationPoint()) RecastManager::SetAgentTarget(agent, Goal());
            RecastManager::CrowdUpdate(Loop::DefaultFrame);
            AgentPropResult props;
            RecastManager::GetAgentProps(agent, props);
            self.ReplacePosition(props.Position);
            self.ReplaceVelocity(props.Velocity);
            // The squared length is compared, so the bot counts as moving from a speed of 1 mm/s.
            self.SetIsMoving(SqrLength(props.Velocity) > 1e-6f);
        }
    }

    // Needs a navigation point on the bot; where there may be none, ask hasTargetNavigationPoint
    // first.
    Vector3 Goal() const { return self.targetNavigationPoint().Value.Position; }
    float Range() const { return Distance(self.position().Value, enemy.position().Value); }

    // Sees exactly what a test puts into Target. Refreshing does nothing, so the target never
    // changes by itself.
    struct Eyes final
        : GameCore::InteractionSystem::EntitiesInteraction::Triggers::IEntityTargetingManager<GameEntity> {
        bool HasHighPriorityTarget() const override { return Target != nullptr; }
        bool TryGetPriorityTarget(GameEntity*& entity) const override { return (entity = Target) != nullptr; }
        void RefreshPriority(GameEntity&) override {}

        GameEntity* Target = nullptr;
    };

    // The order of these members matters, as later ones are built from earlier ones: the session
    // and the sight from the client, both entities from the game.
    Testing::SessionClient& client = Join("1", "deathmatch");
    SimpleAiBrain::SessionController& session = client.Session();
    GameContext game;
    GameEntity& self = game.CreateEntity();
    GameEntity& enemy = game.CreateEntity();
    TestHands hands;
    std::shared_ptr<Eyes> eyes = std::make_shared<Eyes>();
    Interaction::InteractionManager sight{
        client.Configs.GetLazyConfig<GameCore::InteractionSystem::Configs::InteractionPhysicsConfiguration>()};
    SimpleAiBrain::DamageEvents damage;
    std::unique_ptr<Network::Factories::GameEntitiesRegistry> registry;
    // Optional because it needs the registry, which exists only once the constructor's body has
    // loaded the game. Being the last member it is destroyed first, before the objects that it was
    // given.
    std::optional<SimpleAiBrain> brain;
};

TEST_F(Bot, WandersFromPointToPointFacingItsWay) {
    Live(1.5f);
    const Vector3 first = Goal();
    // The goal is used here as a direction from the origin. That serves because the bot set out
    // from there and should be walking straight towards it.
    EXPECT_LT(Angle(self.lookRotation().Value * Axis::Forward, first), 15);
    Live(20);
    EXPECT_NE(Goal(), first);
    EXPECT_FALSE(self.isShooting());
}

TEST_F(Bot, WithoutAMeshItIsSentNowhere) {
    RecastManager::ClearNavMesh();
    // A point chosen while there still was a mesh would otherwise pass for one chosen without it.
    if (self.hasTargetNavigationPoint()) self.RemoveTargetNavigationPoint();
    Live(0.5f);
    EXPECT_FALSE(self.hasTargetNavigationPoint());
}

TEST_F(Bot, TurnsShootsClosesInAndPicksItsWeaponByRange) {
    Arm(PrimaryWeapon, 10, 0.9f);    // sure up to 3.2 m
    Arm(SecondaryWeapon, 6, 0.97f);  // sure up to 10.6 m
    // The target is on the side opposite to Axis::Forward, so the bot has to turn around before it
    // may shoot: still turning after 0.1 s, done after 1.6 s.
    Spot({0, 0, -20});
    Live(0.1f);
    EXPECT_FALSE(self.isShooting());
    Live(1.5f);
    EXPECT_TRUE(self.isShooting());
    Live(8);
    EXPECT_LT(Range(), 12);
    EXPECT_EQ(hands.Used, SecondaryWeapon);

    // At 2 m the target is within the 3.2 m of the primary weapon. The secondary was the last one
    // used, so the check below can pass only if the bot changes over.
    Spot(self.position().Value + Axis::Right * 2.0f);
    Live(0.05f);
    EXPECT_EQ(hands.Used, PrimaryWeapon);
}

// How far the way ahead is open is cast only when asked, and must then be from where the bot stood at this tick's
// rating: a bot that stood within range for a while, its way open, must not close in on a target past the floor's edge.
TEST_F(Bot, ClosesInOnlyWhereTheWayTowardsTheTargetIsOpenNow) {
    Arm(PrimaryWeapon, 10, 0.9f);  // sure up to 3.2 m
    Spot({2, 0, 0});
    Live(2);
    const Vector3 stood = self.position().Value;

    Spot({stood.x, 0, stood.z - 40});  // past the floor's edge, 30 m away, with the way open
    Live(1);
    EXPECT_LT(self.position().Value.z, stood.z - 1);

    // Moving the entity alone would not last, as Live copies the agent's position over it. So the
    // old agent is returned, while its id is still at hand, and a new one is rented at the same
    // spot, 0.6 m from the floor's edge.
    self.ReplacePosition({0, 0, -29.4f});
    RecastManager::ReturnAgent(self.navigationAgent().RentId);
    self.ReplaceNavigationAgent(RecastManager::RentAgent({0, 0, -29.4f}, {.MaxAcceleration = FloatMax, .MaxSpeed = 4}));
    Spot({0, 0, -40});
    Live(0.1f);
    // Only weaving, across the way.
    EXPECT_GT(self.locomotionDirection().Value.z, -0.1f);
    EXPECT_GT(self.position().Value.z, -29.6f);
}

TEST_F(Bot, UsesItsOnlyWeaponAndSurvivesATargetAtItsOwnFeet) {
    Arm(SecondaryWeapon, 1, 0.8f);
    // At distance 0 there is no direction to the target, and normalizing one could spread NaN into
    // the movement.
    Spot(self.position().Value);
    Live(1);
    EXPECT_EQ(hands.Used, SecondaryWeapon);
    EXPECT_TRUE(IsFinite(self.locomotionDirection().Value));
}

TEST_F(Bot, ChasesALostTargetButNotADeadOne) {
    Arm(PrimaryWeapon, 10, 0.9f);
    // In the second round the enemy is still alive when it is spotted, as the first round left it
    // so, and dies only once out of sight.
    for (const bool died : {false, true}) {
        Spot({5, 0, 25});
        Live(1.5f);
        ASSERT_TRUE(self.isShooting());
        eyes->Target = nullptr;
        enemy.SetIsDied(died);
        Live(0.01f);
        EXPECT_FALSE(self.isShooting());
        // For a dead enemy it is enough that the bot does not head for this place; it may well
        // have another point to walk to.
        EXPECT_EQ(self.hasTargetNavigationPoint() && Distance(Goal(), {5, 0, 25}) < 0.1f, !died);
    }
}

TEST_F(Bot, GoesToWhereAnEnemyHitItFromButIgnoresItsOwnSide) {
    GameEntity& mate = game.CreateEntity();
    mate.AddOwner(client.Id());
    mate.AddPosition({9, 0, 9});
    enemy.AddPosition({-12, 0, 7});
    HitBy(enemy);
    // The mate's hit comes last, so a bot that simply followed the latest hit would go to the
    // wrong place.
    HitBy(mate);
    Live(0.5f);
    EXPECT_LT(Distance(Goal(), {-12, 0, 7}), 0.1f);
}

// A bot that weaves wholly left need not know how far right is open, but wherever the right share is weighed, or the
// left share is nothing, it must go as if both ways were cast: on the open floor and along the floor's edge, on either
// side.
TEST_F(Bot, WeavesAsFarAsBothWaysAreOpen) {
    Arm(PrimaryWeapon, 10, 0.9f);  // sure up to 3.2 m: it stays and weaves
    // Gives how much of a step is open, from 0 to 1. With the floor ending 0.3 m along a step of 1
    // m, it is 0.3.
    const auto share = [](Vector3 from, Vector3 step) {
        RecastTypes::RaycastHit hit;
        RecastManager::Raycast(from, from + step, NavQuerySettings::Default, hit);
        return Clamp01(hit.T);
    };
    const auto timer = session.NetworkTimeManager().GetTimer(Common::GameTimer::Game);
    int leftOnly = 0, leftClosed = 0, both = 0;
    for (const float side : {0.0f, -29.4f, 29.4f}) {
        for (const float towards : {-2.0f, 2.0f}) {
            const Vector3 start{0, 0, side};
            self.ReplacePosition(start);
            RecastManager::ReturnAgent(self.navigationAgent().RentId);
            self.ReplaceNavigationAgent(RecastManager::RentAgent(start, {.MaxAcceleration = FloatMax, .MaxSpeed = 4}));
            for (int tick = 0; tick < 200; ++tick) {
                // The target is moved along with the bot and stays 2 m away, so the bot never
                // closes in. As it faces along x, it weaves along z, and turning it around puts
                // the floor's edge on its other hand.
                Spot(self.position().Value + Axis::Right * towards);
                Loop::Step();
                // Taken before the brain runs, as the brain casts from this place and the crowd
                // moves the bot afterwards.
                const Vector3 at = self.position().Value;
                brain->DoLogic(Loop::DefaultFrame);
                ASSERT_TRUE(self.hasLocomotionDirection());

                const Vector3 across = Cross(Axis::Up, self.lookRotation().Value * Axis::Forward);
                const float time = timer->Time() + static_cast<float>(self.CreationIndex());
                // At time 0 the sum is 0 + 1 + 0.2, which gives 3 and so wholly right; wholly left
                // begins where sine and cosine add up to -0.2. This repeats the brain's own
                // formula and must change with it, down to the order of its terms, as the result
                // is compared exactly.
                const float weave = (std::sin(3 * time) + std::cos(time) + 0.2f) / 0.4f;
                // Left is negative because the blend below is a factor on the direction to the
                // right. A closed left gives -0, which still equals 0.
                const float left = -share(at, -across), right = share(at, across);
                EXPECT_EQ(self.locomotionDirection().Value, across * Lerp(left, right, weave)) << tick;
                leftOnly += weave <= 0 && left != 0;
                leftClosed += left == 0;
                both += weave > 0;

                RecastManager::SetAgentVelocity(self.navigationAgent().RentId, self.locomotionDirection().Value * 4.0f);
                RecastManager::CrowdUpdate(Loop::DefaultFrame);
                AgentPropResult props;
                RecastManager::GetAgentProps(self.navigationAgent().RentId, props);
                self.ReplacePosition(props.Position);
                self.ReplaceVelocity(props.Velocity);
            }
        }
    }
    // Without these counts the test could pass although one of the cases never came up.
    EXPECT_GT(leftOnly, 0);
    EXPECT_GT(leftClosed, 0);
    EXPECT_GT(both, 0);
}

}
}
