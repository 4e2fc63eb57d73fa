/*
 * Follows pooled objects through renting, returning, trimming and disposal, first with plain
 * shared integers and then with scene nodes and components. Hooks and log captures record what the
 * pools do on their own, such as clearing idle items or refusing destroyed ones. Trimming,
 * destruction and asset loading happen as the engine loop advances, so those tests must run the
 * loop before they look at the result.
 */
#include <gtest/gtest.h>

#include "game/core/pooling/distributor_pool.h"
#include "game/core/pooling/pool_initializer.h"
#include "game/core/pooling/reference_pool.h"
#include "platform/base/loop.h"
#include "platform/scene/scene.h"
#include "tests/support/log_capture.h"

namespace Utility::Pooling {
namespace {

using AutoTrimming::AutoTrimOption;
using Engine::Node;
using Engine::Transform;

void FillPool(ObjectPoolBase<std::shared_ptr<int>>& pool, size_t count) {
    // All items are rented before the first goes back. Returning each one at once would hand out
    // the same object again and leave a single idle item.
    std::vector<std::shared_ptr<int>> rented(count);
    for (auto& item : rented) item = pool.Rent();
    for (const auto& item : rented) pool.Return(item);
}

struct RefusesReturns : Distribution::IPoolReturnStrategy<Transform> {
    void PoolBeforeReturn(Transform&) override { throw Engine::NotSupportedError(); }
};

}

TEST(ObjectPool, ReusesTheLastReturnedAndClearsNewestFirst) {
    int made = 0;
    std::vector<int> cleared;
    ObjectPoolStrategy<int> pool([&] { return std::make_shared<int>(++made); }, {}, {},
                                 [&](int& item) { cleared.push_back(item); });
    FillPool(pool, 4);
    auto adding = PoolExtensions::WithArg<int>(pool, [](const std::shared_ptr<int>& item, int arg) { *item += arg; });
    // Items 1 to 4 went back in that order, so 4 is on top and the added 10 makes 14.
    EXPECT_EQ(*adding.Rent(10), 14);

    // Half of the three idle items is 1.5, so one stays, and the newest, 3 and 2, are cleared
    // first.
    pool.Shrink(0.5f, 0);
    EXPECT_EQ(cleared, (std::vector{3, 2}));
    pool.Dispose();
    // Disposal empties the idle store but still counts the item that is out on rent.
    EXPECT_EQ(pool.TotalCount(), 1);

    Testing::LogCapture log;
    // Renting after disposal logs an error yet still makes a new item, the fifth.
    EXPECT_EQ(*pool.Rent(), 5);
    EXPECT_TRUE(log.HasError("disposed"));
}

TEST(ObjectPool, TrimsStepByStepAfterTheLastReturn) {
    ObjectPoolNew<int> pool;
    pool.SetAutoTrimOption(AutoTrimOption::After(5, 2, 0.5f));
    FillPool(pool, 8);
    Engine::Loop::RunFor(4);
    // One return four seconds in restarts the whole delay of five seconds.
    FillPool(pool, 1);

    // The checks fall at 8.5, 13, 17.5 and 22 seconds. Trims are due at 9 and 14, halving 8 to 4
    // and then to 2, and 2 is the floor set in the option. Without the restart the first check
    // would already find 4.
    for (const int idle : {8, 4, 2, 2}) {
        Engine::Loop::RunFor(4.5f);
        EXPECT_EQ(pool.Count(), idle);
    }

    // A return to a pool that had stopped shrinking starts the delay again.
    FillPool(pool, 8);
    Engine::Loop::RunFor(4.5f);
    EXPECT_EQ(pool.Count(), 8);
    Engine::Loop::RunFor(1);
    EXPECT_EQ(pool.Count(), 4);

    FillPool(pool, 8);
    // An empty option must also cancel the trim that the returns just before it started.
    pool.SetAutoTrimOption({});
    Engine::Loop::RunFor(6);
    EXPECT_EQ(pool.Count(), 8);
}

TEST(ObjectPool, AHookMaySwitchTrimmingOffDuringATrim) {
    ObjectPoolStrategy<int> pool([] { return std::make_shared<int>(); }, {}, {},
                                 [&](int&) { pool.SetAutoTrimOption({}); });
    FillPool(pool, 4);
    // The items are already idle, so setting the option has to start the trimming without a
    // further return.
    pool.SetAutoTrimOption(AutoTrimOption::After(0, 0, 0.5f));
    Engine::Loop::StepFrames(3);
    // The hook runs while the first trim is removing items. That trim finishes its half, 4 to 2,
    // and no other follows, although a delay of zero would allow more in these frames.
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(Engine::Log::ErrorCount(), 0);
}

TEST(ComponentPool, MovesInstancesBetweenItsRootAndTheScene) {
    const auto original = Node::Create("Spark");
    VessinPool pool(*original);
    const auto root = original->Parent();
    // The pool takes the node it is given as its template: it renames it and moves it under a root
    // of its own in the persistent scene.
    EXPECT_EQ(original->Path(), "Pool [Spark]/Spark[Template]");
    EXPECT_EQ(Engine::Scene::Of(*root), Engine::Scene::Persistent());

    const auto spark = pool.Rent("Mine");
    EXPECT_TRUE(spark->ActiveInHierarchy());
    EXPECT_EQ(Engine::Scene::Of(*spark), Engine::Scene::Active());
    spark->GetTransform().SetPosition({1, 2, 3});

    pool.Return(spark);
    EXPECT_FALSE(spark->ActiveSelf());
    EXPECT_EQ(spark->Parent(), root);
    // A returned instance loses the position it was given, so the next renter does not inherit it.
    EXPECT_EQ(spark->GetTransform().LocalPosition(), Engine::Vector3());

    pool.Dispose();
    // The handle is checked only after a loop step, in which the destruction takes effect.
    Engine::Loop::Step();
    EXPECT_FALSE(spark);
}

TEST(ComponentPool, NeverHandsOutADestroyedInstance) {
    Testing::LogCapture log;
    VessinComponentPool<Transform> pool(Node::Create()->GetTransform());
    const auto doomed = pool.Rent();
    pool.Return(doomed);
    // The instance dies while it lies idle, so the pool still holds an entry for it.
    Engine::DestroyNow(doomed->GetNode());

    EXPECT_TRUE(pool.Rent());
    // Returning the dead instance must change no counter: the one rented item is the replacement
    // handed out above.
    pool.Return(doomed);
    EXPECT_TRUE(log.HasError("Pool contains invalid object"));
    EXPECT_TRUE(log.HasMessage("Returned object to pool is invalid, Transform"));
    EXPECT_EQ(pool.RentedCount(), 1);
    EXPECT_EQ(pool.Count(), 0);
}

TEST(ComponentPool, AFailingDistributorDoesNotSkipThePoolsOwnStep) {
    RefusesReturns distributor;
    Distribution::VessinComponentDPool<Transform> pool(Node::Create()->GetTransform(), distributor);
    const auto instance = pool.Rent();
    // The exception reaches the caller, but the instance must be switched off all the same or it
    // would stay active in the scene.
    EXPECT_THROW(pool.Return(instance), Engine::NotSupportedError);
    EXPECT_FALSE(instance->GetNode().ActiveSelf());
}

TEST(ReferencePool, RentsOnlyOnceItsTemplateHasLoadedAndMayTryAgain) {
    Testing::LogCapture log;
    Morvaine::VessinRefComponentPool<Transform> pool(ComponentReference<Transform>("late"));
    int ready = 0;
    pool.ReferenceReady.Add(log, [&] { ++ready; });

    pool.LoadReference();
    // Loading ends in a later frame, so neither the warning nor the ready event can be expected
    // right after the call.
    Engine::Loop::StepFrames(2);
    EXPECT_TRUE(log.HasWarning("Pooled asset late hasn't been load"));
    EXPECT_THROW(pool.Rent(), Engine::InvalidOperationError);

    Engine::Content::AddText("late", "name: Late");
    // A failed load must not block the next attempt, which now finds the asset and raises the
    // event once.
    pool.LoadReference();
    EXPECT_TRUE(pool.ReferenceLoading());
    Engine::Loop::StepFrames(2);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(pool.Rent()->GetNode().ActiveInHierarchy());
    EXPECT_EQ(pool.RentedCount(), 1);
}

}
