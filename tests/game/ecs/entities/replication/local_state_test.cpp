/*
 * Tests entity state that is worked out locally: health and shield values that change over time,
 * their listeners, and the component sets of effects and projectiles. The Health fixture starts an
 * avatar at 100 with a cap of 100 at time 0, and its tests apply strategies at later times and
 * read the outcome.
 */
#include <gmock/gmock.h>

#include "game/ecs/entities/dynamic_objects/dynamic_manager.h"
#include "game/ecs/entities/values/health_manager.h"
#include "game/ecs/entities/values/shields_manager.h"
#include "game/ecs/entities/views/transform_trackers.h"
#include "game/ecs/model/game/game_context.h"
#include "platform/scene/node.h"

namespace LocalStateTest {

using namespace GameCore::Entities::DynamicValues;
using namespace Utility::Structures::DynamicValues;
using namespace Strategies;
using testing::ElementsAre;

struct Health : testing::Test, Engine::Tracked {
    Health() {
        avatar.AddDynamicHealthValue(std::make_shared<DynamicValue>());
        health.TryApplyStrategyQuietly(avatar, 0, Combination(SetValue(100), SetUpperCap(100)));
    }

    void First(GameEntity&, DynamicValueManagerBase<GameEntity>&, float) { calls.push_back("first"); }
    void Once(GameEntity& entity, DynamicValueManagerBase<GameEntity>& manager, float) {
        calls.push_back("once");
        manager.RemoveListener(entity, this, &Health::Once);
    }

    // Members are initialised in this order, so game must stand before avatar, which is created
    // from it.
    GameContext game;
    GameEntity& avatar = game.CreateEntity();
    GameLayer::GameEntities::HealthManagement::HealthManager health;
    std::vector<std::string> calls;
};

TEST_F(Health, IsReadAndCorrectedAtAnyTime) {
    // Health drops to 60 at time 1 and then grows by 5 per second: 65 at time 2, 15 after the
    // second hit, 20 at time 3.
    health.TryApplyStrategy(avatar, 1, Combination(AddValue(-40), AddDelta(5)));
    health.TryApplyStrategy(avatar, 2, AddValue(-50));
    DynamicData data;

    // False keeps the entry at time 2 itself, while true drops it as well, so time 3 then gives 60
    // + 2 * 5 = 70.
    health.ClearNewerHistory(avatar, 2, false);
    health.TryGetValue(avatar, 3, data);
    EXPECT_EQ(data.Value, 20);
    health.ClearNewerHistory(avatar, 2, true);
    health.TryGetValue(avatar, 3, data);
    EXPECT_THAT(data, testing::FieldsAre(3, 70, 100, 5));

    GameLayer::GameEntities::ShieldsManagement::ShieldsManager shields;
    // The avatar has no shield component, so both calls fail, and the failed read also clears the
    // maximum of 100 left in data.
    EXPECT_FALSE(shields.TryApplyStrategy(avatar, 1, AddValue(1)));
    EXPECT_FALSE(shields.TryGetValue(avatar, 3, data));
    EXPECT_EQ(data.MaxValue, 0);
}

TEST_F(Health, ListenersHoldTheEntityUntilTheLastOneLeaves) {
    health.AddListener(avatar, this, &Health::First);
    health.AddListener(avatar, this, &Health::Once);
    health.ValueChanged.Add(this, [&](GameEntity&, auto&, float) { calls.push_back("any"); });

    // The quiet change notifies nobody, so calls holds a single round, with the shared event ahead
    // of the entity's own listeners.
    health.TryApplyStrategyQuietly(avatar, 1, AddValue(-1));
    health.TryApplyStrategy(avatar, 1, AddValue(-1));
    EXPECT_THAT(calls, ElementsAre("any", "first", "once"));
    EXPECT_EQ(avatar.UserRetainCount(), 1);

    health.AddListener(avatar, this, &Health::Once);
    // This leaves Once as the last listener, and its removal of itself during the next
    // notification brings the retain count to 0.
    health.RemoveListener(avatar, this, &Health::First);
    health.TryApplyStrategy(avatar, 2, AddValue(-1));
    EXPECT_EQ(avatar.UserRetainCount(), 0);
    health.ResetListeners(avatar);
}

TEST(DynamicObjects, GetOnlyTheComponentsThatApply) {
    using GameCore::Entities::Views::Components::TransformTrackers::FixedSpaceTracker;
    GameContext game;
    GameLayer::DynamicObjects::DynamicManager manager(game);
    Engine::Transform& muzzle = Engine::Node::Create()->GetTransform();
    muzzle.SetPosition({1, 2, 3});

    // With a zero duration and a zero offset, the effect gets neither a lifetime limit nor an
    // offset component.
    EXPECT_EQ(manager.CreateEffect("flash", 0, muzzle, {0, 0, 0}).FullName(),
              "Entity_0(Position, Rotation, Effect, ParentTransform, ViewKey)");

    const GameEntity& timed = manager.CreateEffect("flash", 0.2f, muzzle, {0, 0.01f, 0});
    EXPECT_EQ(timed.position().Value, Engine::Vector3(1, 2, 3));
    EXPECT_TRUE(timed.hasEffectOffset() && timed.hasLifetimeLimit());

    EXPECT_EQ(manager.CreateProjectile("bolt", {0, 0, 0}, {0, 0, 5}, 30).FullName(),
              "Entity_2(Speed, Lifetime, LookRotation, Position, BulletView, ViewKey)");

    const GameEntity& tracked =
        manager.CreateProjectile("bolt", std::make_shared<FixedSpaceTracker>(Engine::Vector3(1, 0, 0)),
                                 FixedSpaceTracker({5, 0, 0}), {0, 9, 0}, "sparks");
    // The way from (1, 0, 0) to (5, 0, 0) runs along +X, a yaw of 90 degrees.
    EXPECT_TRUE(Engine::Near(tracked.lookRotation().Value, Engine::Euler(0, 90, 0)));
    EXPECT_EQ(tracked.hitViewKey().Value, "sparks");
}

}
