/*
 * Runs the base systems against a small world and checks which entities each one hands to its
 * derived class, in which order, and when it lets go of them. The derived systems supply a
 * trigger, filter or matcher and write down what they receive; a test then changes entities, runs
 * the system and compares the record. The order of the lists is part of what is checked, so a
 * change to how a base system stores its entities shows up here.
 */
#include <gmock/gmock.h>

#include "game/ecs/model/game/game_context.h"
#include "game/ecs/model/systems/collected_fixed_system.h"
#include "game/ecs/model/systems/features.h"
#include "game/ecs/model/systems/handle_group_system.h"
#include "game/ecs/model/systems/handle_system.h"
#include "game/ecs/model/systems/reactive_observe_system.h"
#include "platform/base/errors.h"

namespace BaseSystemsTest {

using namespace Utility::ECS_Ecsara;
using testing::ElementsAre;
using List = Ecs::EntityList<GameEntity>;
using World = Ecs::Context<GameEntity>;
using Collector = Ecs::CollectorPtr<GameEntity>;

// Remembers the last list that it was handed.
template <class Base>
struct Recording : Base {
    using Base::Base;

    // Counts the run before the callback, so a run that throws is counted but leaves Last as it
    // was. The copy is taken after the callback, so it shows whether the list stayed whole when
    // entities were destroyed during the run.
    void Execute(const List& entities) override {
        ++Runs;
        if (auto during = std::exchange(During, nullptr)) during();
        Last = entities;
    }

    // Goes through the interface because the override above hides the Execute without arguments.
    // If the system hands over no list, the result is still that of an earlier run, so Runs must
    // be checked as well.
    const List& Run() {
        static_cast<Ecs::IExecuteSystem&>(*this).Execute();
        return Last;
    }

    int Runs = 0;
    List Last;
    std::function<void()> During;
};

struct BaseSystems : testing::Test {
    GameEntity& Bullet() {
        GameEntity& bullet = game.CreateEntity();
        bullet.SetIsBullet(true);
        return bullet;
    }

    GameContext game;
};

struct BulletHandler : Recording<HandleSystem<GameEntity>> {
    using Recording::Recording;
    Collector GetTrigger(World& world) override {
        return world.CreateCollector(GameMatcher::Bullet().AddedOrRemoved());
    }
    bool Filter(GameEntity& entity) override { return entity.isBullet(); }
};

TEST_F(BaseSystems, HandleSystemKeepsEntitiesUntilTheyFailItsFilterOrAreDestroyed) {
    const auto system = Ecs::MakeSystem<BulletHandler>(game);
    EXPECT_THAT(system->Run(), ElementsAre());
    EXPECT_EQ(system->Runs, 1);
    EXPECT_EQ(system->ToString(), "ReactiveSystem(BulletHandler)");

    GameEntity &a = Bullet(), &b = Bullet(), &c = Bullet(), &d = Bullet();
    system->Run();
    EXPECT_THAT(system->Run(), ElementsAre(&a, &b, &c, &d));

    a.SetIsBullet(false);
    // The last entity takes the place of the one that left: a, b, c, d without a becomes d, b, c.
    EXPECT_THAT(system->Run(), ElementsAre(&d, &b, &c));
    EXPECT_EQ(a.RetainCount(), 0);

    // Destroying d during the run does not shorten the list already handed over; d is dropped at
    // the next run, together with b.
    system->During = [&] { d.Destroy(); };
    EXPECT_THAT(system->Run(), ElementsAre(&d, &b, &c));
    b.Destroy();
    EXPECT_THAT(system->Run(), ElementsAre(&c));
    EXPECT_EQ(game.ReusableEntitiesCount(), 2);
}

TEST_F(BaseSystems, HandleSystemRecoversFromAFailedRun) {
    const auto system = Ecs::MakeSystem<BulletHandler>(game);
    GameEntity &a = Bullet(), &b = Bullet();
    system->During = [&] {
        a.Destroy();
        throw Engine::InvalidOperationError();
    };
    EXPECT_THROW(system->Run(), Engine::InvalidOperationError);
    b.Destroy();

    // Only the collector, which saw the flags go, still has them.
    EXPECT_EQ(a.RetainCount(), 1);
    EXPECT_EQ(b.RetainCount(), 1);
    EXPECT_THAT(system->Run(), ElementsAre());
}

struct BulletGroup : Recording<HandleGroupSystem<GameEntity>> {
    using Recording::Recording;
    Ecs::Matcher<GameEntity> GetMatcher() override { return GameMatcher::Bullet(); }
};

TEST_F(BaseSystems, HandleGroupSystemFollowsItsGroupUntilTornDown) {
    GameEntity& a = Bullet();
    const auto system = Ecs::MakeSystem<BulletGroup>(game);
    GameEntity& b = Bullet();
    system->During = [&] { a.Destroy(); };
    EXPECT_THAT(system->Run(), ElementsAre(&a, &b));
    EXPECT_THAT(system->Run(), ElementsAre(&b));

    // Last still holds b here, so the empty result below shows that the system ran after its
    // teardown and handed over an empty list.
    system->TearDown();
    Bullet();
    EXPECT_THAT(system->Run(), ElementsAre());
}

struct FastGroup : Recording<HandleGroupSystem<GameEntity>> {
    using Recording::Recording;
    Ecs::Matcher<GameEntity> GetMatcher() override { return GameMatcher::Speed(); }
};

TEST_F(BaseSystems, HandleGroupSystemKeepsItsListThroughReplacementsAndRefillsItAfterJoinsAndLeaves) {
    const auto system = Ecs::MakeSystem<FastGroup>(game);
    GameEntity &a = game.CreateEntity(), &b = game.CreateEntity(), &c = game.CreateEntity();
    a.AddSpeed(1);
    b.AddSpeed(1);
    EXPECT_THAT(system->Run(), ElementsAre(&a, &b));

    a.ReplaceSpeed(2);
    EXPECT_THAT(system->Run(), ElementsAre(&a, &b));

    a.ReplaceSpeed(3);
    c.AddSpeed(1);
    b.ReplaceSpeed(2);
    EXPECT_THAT(system->Run(), ElementsAre(&a, &b, &c));

    // Leaving and joining again puts a at the end, and the others keep their order: a, b, c
    // becomes b, c, a.
    a.RemoveSpeed();
    a.AddSpeed(1);
    EXPECT_THAT(system->Run(), ElementsAre(&b, &c, &a));

    b.Destroy();
    c.ReplaceSpeed(4);
    EXPECT_THAT(system->Run(), ElementsAre(&c, &a));
}

struct TenASecond : Recording<CollectedFixedSystem<GameEntity>> {
    explicit TenASecond(World& world) : Recording(world, 10, 5) {}
    float DeltaTime() const override { return Delta; }
    Collector GetCollector(World& world) override { return world.CreateCollector(GameMatcher::Bullet()); }
    bool Filter(GameEntity& entity) override { return entity.isBullet(); }
    float Delta = 0.25f;
};

TEST_F(BaseSystems, CollectedFixedSystemWorksOnlyWhenAStepIsDue) {
    const auto system = Ecs::MakeSystem<TenASecond>(game);
    system->Initialize();
    GameEntity& a = Bullet();
    EXPECT_THAT(system->Run(), ElementsAre(&a));

    GameEntity& b = Bullet();
    // At ten steps a second a step is due every 0.1. The first run's 0.25 covers two and leaves
    // 0.05; adding 0.04 gives 0.09, too little, and another 0.04 gives 0.13, so b waits for the
    // third run.
    system->Delta = 0.04f;
    system->Run();
    EXPECT_EQ(system->Runs, 1);
    EXPECT_THAT(system->Run(), ElementsAre(&b));
    EXPECT_EQ(b.RetainCount(), 0);
}

struct LinkWatcher : ReactiveObserveSystem<GameEntity> {
    using ReactiveObserveSystem::Execute;
    using ReactiveObserveSystem::ReactiveObserveSystem;

    Collector GetObserverTrigger(World& world) override {
        return world.CreateCollector(GameMatcher::AvatarLink().AddedOrRemoved());
    }
    Collector GetObservableTrigger(World& world) override { return world.CreateCollector(GameMatcher::Speed()); }

    bool MakeObservable(GameEntity& entity, GameEntity*& observable) override {
        observable = entity.hasAvatarLink() ? entity.avatarLink().Value.Get() : nullptr;
        return observable != nullptr;
    }

    void Execute(GameEntity& observable, const List& observers) override {
        Note("changed", observable);
        for (GameEntity* observer : observers) Note("", *observer);
    }

    void OnMakeObserve(GameEntity& observer, GameEntity&) override { Note("+", observer); }
    void OnBreakObserve(GameEntity& observer, GameEntity&) override { Note("-", observer); }
    void Note(const char* what, GameEntity& entity) { Notes += what + std::to_string(entity.CreationIndex()) + " "; }

    std::string Run() {
        Execute();
        return std::exchange(Notes, "");
    }

    std::string Notes;
};

TEST_F(BaseSystems, ObserveSystemHoldsAnObservableWhileAnyObserverIsLinked) {
    const auto system = Ecs::MakeSystem<LinkWatcher>(game);
    GameEntity &avatar = game.CreateEntity(), &rifle = game.CreateEntity(), &pistol = game.CreateEntity();
    rifle.AddAvatarLink(avatar);
    pistol.AddAvatarLink(avatar);
    avatar.AddSpeed(1);
    // The speed was added before the system knew of any link, so the first run reports the two
    // links and no change. The numbers are creation indices: avatar 0, rifle 1, pistol 2.
    EXPECT_EQ(system->Run(), "+1 +2 ");

    avatar.ReplaceSpeed(2);
    rifle.ReplaceAvatarLink(avatar);
    // The change is told to the observers held from the run before, and only then is the replaced
    // link broken and made again.
    EXPECT_EQ(system->Run(), "changed0 1 2 -1 +1 ");

    pistol.Destroy();
    avatar.AddAvatarLink(rifle);
    EXPECT_EQ(system->Run(), "-2 +0 ");
    // One hold is for being observed by the rifle and one for observing it; removing the rifle's
    // link leaves the second.
    EXPECT_EQ(avatar.RetainCount(), 2);

    rifle.RemoveAvatarLink();
    EXPECT_EQ(system->Run(), "-1 ");
    EXPECT_EQ(avatar.RetainCount(), 1);

    system->TearDown();
    // The avatar still carries its link to the rifle, so a sum of zero also shows that the
    // component itself adds nothing to the count.
    EXPECT_EQ(avatar.RetainCount() + rifle.RetainCount() + pistol.RetainCount(), 0);
}

// Writes a letter for the pass and one for the system into a string shared by both instances, so
// the string shows the order across systems.
struct AllPasses : Ecs::IInitializeSystem, Ecs::IExecuteSystem, Ecs::ICleanupSystem, Ecs::ITearDownSystem {
    AllPasses(char name, std::string& notes) : Name(name), Notes(notes) {}
    void Initialize() override { Notes += {'i', Name, ' '}; }
    void Execute() override { Notes += {'e', Name, ' '}; }
    void Cleanup() override { Notes += {'c', Name, ' '}; }
    void TearDown() override { Notes += {'t', Name, ' '}; }

    char Name;
    std::string& Notes;
};

TEST(Features, RunEveryPassForwardAndCleanUpAfterExecuting) {
    std::string notes;
    AllPasses first('1', notes), second('2', notes);
    GameCore::Ecsara::SystemsExtension::Features::UpdateFeature feature({&first, &second});

    feature.Initialize();
    // Execute also runs the cleanup, after both systems have executed; the test never calls
    // Cleanup itself.
    feature.Execute();
    feature.TearDown();

    EXPECT_EQ(notes, "i1 i2 e1 e2 c1 c2 t1 t2 ");
}

}  // namespace BaseSystemsTest
