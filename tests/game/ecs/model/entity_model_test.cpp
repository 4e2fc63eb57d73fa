/*
 * Checks the component tables, entity accessors, listener notifications and event streams of the
 * game and input worlds. A change is told to listeners late: it is only collected, and the call
 * comes when the feature holding the notify system executes, with the value of that moment. Event
 * streams instead pass a change on at once, inside the call that makes it. The listener tests
 * share a fixture whose listeners write into one list of calls, so the expected lists pin the
 * order as well as the content.
 */
#include <gmock/gmock.h>

#include "game/ecs/model/game/game_context.h"
#include "game/ecs/model/input/input_context.h"
#include "game/ecs/model/systems/notify_systems.h"
#include "game/ecs/model/systems/rexo.h"
#include "platform/base/format.h"

namespace EntityModelTest {

using namespace GameCore::Ecsara::SystemsExtension::Features;
using testing::ElementsAre;
using Lookup = GameComponentsLookup;

// Component indices follow the lower-case full names with dots in place of colons. The replacement
// matters because a dot sorts before digits and a colon after them: with dots Foo:: comes before
// Foo2::, with colons after it. The strict comparison also rules out two names that differ only in
// case.
TEST(ComponentKinds, AreInTheOrderOfTheirFullClassNames) {
    std::vector<std::string> names;
    for (int index = 0; index < Lookup::TotalComponents; ++index) {
        std::string name = Engine::FullTypeName(*Lookup::componentTypes[index]);
        EXPECT_TRUE(name.ends_with(Lookup::componentNames[index])) << name;
        for (char& letter : name) letter = letter == ':' ? '.' : static_cast<char>(std::tolower(letter));
        names.push_back(name);
    }
    for (std::size_t i = 1; i < names.size(); ++i) EXPECT_LT(names[i - 1], names[i]);
    EXPECT_EQ(names.size(), 155u);
    EXPECT_EQ(Lookup::SnapshotData, 47);
    EXPECT_EQ(Lookup::Position, 66);
    EXPECT_EQ(InputComponentsLookup::componentNames[1], "ControllableAvatarComponent");
    EXPECT_EQ(
        GameMatcher::AllOf(GameMatcher::Position(), GameMatcher::Character()).NoneOf(GameMatcher::Died()).ToString(),
        "AllOf(Character, Position).NoneOf(Died)");
}

TEST(Accessors, OverwriteEveryFieldOfAPooledComponentAndIgnoreAnUnchangedFlag) {
    GameContext game;
    GameEntity& entity = game.CreateEntity();
    entity.AddShootingState(1, 2, 3);
    entity.RemoveShootingState();
    // The removed component has gone to the pool and is taken up again here, so a field left
    // unwritten would still show 1, 2 or 3.
    entity.ReplaceShootingState(4, 5, 6);
    EXPECT_THROW(entity.AddShootingState(7, 8, 9), Engine::InvalidOperationError);
    const auto& state = entity.shootingState();
    EXPECT_THAT((std::vector{state.StartTime, state.Time, state.EndTime}), ElementsAre(4, 5, 6));

    entity.SetIsDied(true);
    const auto changes =
        game.CreateCollector(GameMatcher::Died().AddedOrRemoved(), GameMatcher::Frozen().AddedOrRemoved());
    entity.SetIsDied(true);
    entity.SetIsFrozen(false);
    EXPECT_EQ(changes->Count(), 0);
}

TEST(UniqueKinds, LiveOnOneEntityOfTheirOwnWorld) {
    GameContext game;
    game.ReplaceLastFixedTime(1);
    const Ecs::Handle<GameEntity> holder = game.lastFixedTimeEntity();
    // The second replacement writes to the same holder, which is why the handle taken before it
    // reads 2. SetLastFixedTime, by contrast, refuses when a holder exists.
    game.ReplaceLastFixedTime(2);

    EXPECT_EQ(holder->lastFixedTime().Time, 2);
    EXPECT_FALSE(GameContext().hasLastFixedTime());
    EXPECT_THAT([&] { game.SetLastFixedTime(3); }, testing::ThrowsMessage<Engine::Error>(testing::StartsWith(
                                                       "Could not set LastFixedTime!\nGame already has an entity with "
                                                       "Entities.Components.Common.Times.LastFixedTimeComponent!")));

    game.RemoveLastFixedTime();
    EXPECT_FALSE(holder->IsEnabled());
    EXPECT_THROW(game.lastFixedTime(), Engine::NullReferenceError);
}

// Writes each call into a list shared with the other listeners, so the order between listeners
// shows. Positions are noted by the whole part of x: listener a with x = 3 gives a3.
struct Listener : Engine::Tracked, IPositionListener, IRotationListener, IDiedListener, IControllableAvatarListener {
    Listener(std::string name, std::vector<std::string>& calls) : Name(std::move(name)), Calls(calls) {}

    void OnPositionChanged(Engine::Vector3 value) override {
        Calls.push_back(Name + std::to_string(static_cast<int>(value.x)));
        if (auto then = std::exchange(Then, nullptr)) then();
    }
    void OnRotationChanged(Engine::Quaternion) override { Calls.push_back(Name + " turned"); }
    void OnDiedChanged(bool isDied) override { Calls.push_back(Name + (isDied ? " dead" : " alive")); }
    void OnControllableAvatarChanged(GameEntity* value) override { Calls.push_back(value->ToString()); }

    std::string Name;
    std::vector<std::string>& Calls;
    std::function<void()> Then;
};

// Transform and interface systems run in the update feature, character systems in the fixed-time
// one, so a death is told only when the latter executes.
struct Listeners : testing::Test {
    Listeners() {
        ContainerEntityExtension::BindFeature<UpdateFeature>(container);
        ContainerEntityExtension::BindFeature<FixedTimeFeature>(container);
        ContainerEntityExtension::BindContext<GameContext>(container);
        ContainerEntityExtension::BindContext<InputContext>(container);
        container.Install<TamrTransformInstaller<UpdateFeature>>();
        container.Install<TamrUserInterfaceInstaller<UpdateFeature>>();
        container.Install<TamrCharacterInstaller<FixedTimeFeature>>();
        container.Start();
        entity = container.Resolve<GameContext>().CreateEntity();
    }

    void Update() { container.Resolve<UpdateFeature>().Execute(); }

    // Order matters: members are destroyed in reverse, so the listeners go before the list they
    // refer to, and the handle goes before the container that its world came from.
    Di::Container container;
    Ecs::Handle<GameEntity> entity;
    std::vector<std::string> calls;
    Listener a{"a", calls}, b{"b", calls}, c{"c", calls}, d{"d", calls};
};

TEST_F(Listeners, ManyChangesGiveOneCallWithTheLastValue) {
    entity->AddPositionListener(&a);
    entity->AddDiedListener(&a);
    for (const float x : {1.0f, 2.0f, 3.0f}) entity->ReplacePosition({x, 0, 0});
    entity->SetIsDied(true);
    // Died ends as it began, but the flag did change twice, so one call with the final value
    // follows.
    entity->SetIsDied(false);

    Update();
    Update();
    EXPECT_THAT(calls, ElementsAre("a3"));

    container.Resolve<FixedTimeFeature>().Execute();
    entity->ReplacePosition({4, 0, 0});
    entity->RemovePosition();
    Update();
    EXPECT_THAT(calls, ElementsAre("a3", "a alive"));
}

// The listeners components are pooled with their arrays, which a later first listener takes up again: an array must
// never serve two entities at once.
TEST_F(Listeners, ArraysGoBackWithTheirComponentsAndServeOneEntityAtATime) {
    GameContext& game = container.Resolve<GameContext>();
    GameEntity& other = game.CreateEntity();
    for (Listener* listener : {&a, &b, &c}) entity->AddPositionListener(listener);
    // Taking b from the middle must not leave a hole or a repeat: a and c are still called in that
    // order.
    entity->RemovePositionListener(&b);
    other.AddPositionListener(&d);
    EXPECT_NE(other.positionListeners().Listeners, entity->positionListeners().Listeners);

    entity->AddPosition({1, 0, 0});
    other.AddPosition({2, 0, 0});
    Update();
    EXPECT_THAT(calls, ElementsAre("a1", "c1", "d2"));

    // Kept as a bare address, only for comparison. Removing d, the last listener, gives the
    // component back with its array, and the next first listener must get that same array with a
    // count of 1.
    const auto* held = other.positionListeners().Listeners.get();
    other.RemovePositionListener(&d);
    GameEntity& next = game.CreateEntity();
    next.AddPositionListener(&b);
    EXPECT_EQ(next.positionListeners().Listeners.get(), held);
    EXPECT_EQ(next.positionListeners().ListenerCount, 1);

    calls.clear();
    next.AddPosition({3, 0, 0});
    entity->ReplacePosition({4, 0, 0});
    other.ReplacePosition({5, 0, 0});
    Update();
    EXPECT_THAT(calls, ElementsAre("b3", "a4", "c4"));
}

// The first world ends in the middle of things: a change not yet told, spare components, a handle still held.
TEST_F(Listeners, ASecondWorldInheritsNothingFromTheFirst) {
    // Declared outside the block so that the handle outlives the world its entity came from; it
    // must then report the entity as disabled.
    Ecs::Handle<GameEntity> survivor;
    {
        GameContext first;
        survivor = first.CreateEntity();
        survivor->AddPositionListener(&a);
        survivor->ReplacePosition({1, 0, 0});
        survivor->SetIsDied(true);
        first.ReplaceLastFixedTime(5);
        GameEntity& spent = first.CreateEntity();
        spent.AddPositionListener(&b);
        spent.Destroy();
    }
    EXPECT_FALSE(survivor->IsEnabled());

    GameContext second;
    // Made straight for the second world, without the container. Only c may be called: a had a
    // change pending in the first world, and b sat in a spare component there.
    const auto notify = Ecs::MakeSystem<GamePositionNotifySystem>(second);
    GameEntity& fresh = second.CreateEntity();
    fresh.AddPositionListener(&c);
    fresh.ReplacePosition({2, 0, 0});
    static_cast<Ecs::IExecuteSystem&>(*notify).Execute();

    EXPECT_THAT(calls, ElementsAre("c2"));
    EXPECT_EQ(fresh.CreationIndex(), 0);
    EXPECT_EQ(second.Count(), 1);
    EXPECT_FALSE(second.hasLastFixedTime());
    EXPECT_THAT(second.GetGroup(GameMatcher::Died()).GetEntities(), testing::IsEmpty());
}

TEST_F(Listeners, AreToldAtOnceWhatTheEntityAlreadyHas) {
    entity->AddPosition({1, 0, 0});
    entity->AddRotation({});

    // The calls come without an update, rotation before position although position was added
    // first. The extension passes over a null listener, while the direct accessor throws.
    GameEntityListenersExtensions::AddListener(*entity, &a);
    GameEntityListenersExtensions::AddListener(*entity, nullptr);
    EXPECT_THAT(calls, ElementsAre("a turned", "a1"));
    EXPECT_THROW(entity->AddPositionListener(nullptr), Engine::ArgumentNullError);

    GameEntityListenersExtensions::RemoveListener(*entity, &a);
    EXPECT_FALSE(entity->hasPositionListeners() || entity->hasDiedListeners());
    EXPECT_FALSE(entity->RemovePositionListener(&a));
}

TEST_F(Listeners, MayComeAndGoDuringANotification) {
    auto gone = std::make_unique<Listener>("gone", calls);
    for (Listener* listener : {&a, &b, gone.get(), &c, &c}) entity->AddPositionListener(listener);
    EXPECT_EQ(entity->positionListeners().Listeners->size(), 8u);
    a.Then = [&] {
        entity->RemovePositionListener(&a);
        entity->RemovePositionListener(&b);
        gone.reset();
        // Written in place, without a replacement that would raise an event. The calls after a
        // still show 2, because the value is read anew for each call.
        entity->position().Value.x = 2;
        entity->AddPositionListener(&d);
    };
    entity->AddPosition({1, 0, 0});

    Update();
    // b was removed and gone was destroyed while still registered, so neither is called. d, added
    // during the pass, is reached in it, and c was added twice and is called twice.
    EXPECT_THAT(calls, ElementsAre("a1", "d2", "c2", "c2"));

    calls.clear();
    // c comes first in this pass and destroys the entity, which ends the pass: neither d nor c's
    // second entry is called.
    c.Then = [&] { entity->Destroy(); };
    entity->ReplacePosition({3, 0, 0});
    Update();
    EXPECT_THAT(calls, ElementsAre("c3"));
}

TEST_F(Listeners, FollowTheControlledAvatarInTheInputWorld) {
    InputContext& input = container.Resolve<InputContext>();
    // The listener is told Entity_0 at once on being added; the replacement below creates the
    // second game entity and waits for the update.
    InputEntityListenersExtensions::AddListener(input.SetControllableAvatar(entity), &a);
    input.ReplaceControllableAvatar(&container.Resolve<GameContext>().CreateEntity());

    Update();

    EXPECT_THAT(calls, ElementsAre("Entity_0", "Entity_1"));
}

TEST(EntityStreams, PassOneKindUntilDisposed) {
    using namespace Utility::ECS_Ecsara::Rexo;
    using Speed = Entities::Components::Common::SpeedComponent;
    GameContext game;
    GameEntity& entity = game.CreateEntity();
    // Either kind keeps the entity in the group, so changes of Time reach the group as well and
    // the typed stream has something to filter out.
    auto& group = game.GetGroup(GameMatcher::AnyOf(GameMatcher::Speed(), GameMatcher::Time()));
    Engine::Tracked owner;
    std::vector<float> seen;
    // Previous values are noted times ten to tell them from the group's. Replacing 1 by 2 gives 2
    // from the group, then 10 from the entity; after the disposal, replacing by 3 gives only 3.
    auto replaced = EcsaraRexoEntity::OnReplacedAsObservable<GameEntity, Speed>(entity).Subscribe(
        &owner,
        [&](const ReplacedArgs<GameEntity, Speed>& args) { seen.push_back(10 * args.Previous->MetersPerSecond); });
    EcsaraRexoGroup::OnAddedAsObservable<GameEntity, Speed>(group).Subscribe(
        &owner,
        [&](const GroupChangedArgs<GameEntity, Speed>& args) { seen.push_back(args.Component->MetersPerSecond); });

    entity.AddSpeed(1);
    entity.AddTime(7);
    entity.ReplaceTime(8);
    entity.ReplaceSpeed(2);
    replaced.Dispose();
    entity.ReplaceSpeed(3);

    EXPECT_THAT(seen, ElementsAre(1, 2, 10, 3));
}

// Changes of another kind, to the entity and to its place in the group, pass none of these.
TEST(EntityStreams, TypedRemovalsAndGroupReplacementsPassOnlyTheirKind) {
    using namespace Utility::ECS_Ecsara::Rexo;
    using Speed = Entities::Components::Common::SpeedComponent;
    GameContext game;
    GameEntity& entity = game.CreateEntity();
    auto& group = game.GetGroup(GameMatcher::AnyOf(GameMatcher::Speed(), GameMatcher::Time()));
    Engine::Tracked owner;
    std::vector<std::string> seen;
    const auto note = [&](const char* what, const Speed* speed) {
        seen.push_back(Engine::Format("{0}{1}", what, speed->MetersPerSecond));
    };
    EcsaraRexoEntity::OnAddedAsObservable<GameEntity, Speed>(entity).Subscribe(
        &owner, [&](const ChangedArgs<GameEntity, Speed>& args) { note("a", args.Component); });
    EcsaraRexoEntity::OnRemovedAsObservable<GameEntity, Speed>(entity).Subscribe(
        &owner, [&](const ChangedArgs<GameEntity, Speed>& args) { note("r", args.Component); });
    EcsaraRexoGroup::OnRemovedAsObservable<GameEntity, Speed>(group).Subscribe(
        &owner, [&](const GroupChangedArgs<GameEntity, Speed>& args) { note("R", args.Component); });
    EcsaraRexoGroup::OnReplaceAsObservable<GameEntity, Speed>(group).Subscribe(
        &owner, [&](const GroupUpdatedEventArgs<GameEntity, Speed>& args) {
            EXPECT_EQ(args.Group, &group);
            note("P", args.Previous);
            note("C", args.Current);
        });

    entity.AddTime(7);
    entity.ReplaceTime(8);
    entity.RemoveTime();
    entity.AddSpeed(1);
    entity.ReplaceSpeed(2);
    entity.RemoveSpeed();
    // Lower-case marks come from the entity, upper-case from the group. Replacing 1 by 2 gives R1,
    // P1, C2, and the last removal R2 and then r2: the group speaks first, and while Time comes
    // and goes nothing is noted.
    EXPECT_THAT(seen, ElementsAre("a1", "R1", "P1", "C2", "R2", "r2"));
}

// The untyped forms carry every kind as the component interface, in the order the framework raises them.
TEST(EntityStreams, UntypedFormsPassEveryKindUntilDisposed) {
    using namespace Utility::ECS_Ecsara::Rexo;
    using Ecs::IComponent;
    using Speed = Entities::Components::Common::SpeedComponent;
    GameContext game;
    GameEntity& entity = game.CreateEntity();
    auto& group = game.GetGroup(GameMatcher::AnyOf(GameMatcher::Speed(), GameMatcher::Time()));
    Engine::Tracked owner;
    std::vector<std::string> seen;
    // The component arrives as the bare interface. The cast shows whether it really is a Speed; if
    // not, -1 is noted and the expected list fails.
    const auto note = [&](const char* what, int index, IComponent* component) {
        const auto* speed = dynamic_cast<Speed*>(component);
        EXPECT_EQ(index, Lookup::Speed);
        seen.push_back(Engine::Format("{0}{1}", what, speed ? speed->MetersPerSecond : -1.0f));
    };
    const auto changed = [&](const char* what) {
        return [&, what](const ChangedArgs<GameEntity, IComponent>& args) {
            EXPECT_EQ(args.Entity, &entity);
            note(what, args.Index, args.Component);
        };
    };
    const auto groupChanged = [&](const char* what) {
        return [&, what](const GroupChangedArgs<GameEntity, IComponent>& args) {
            EXPECT_EQ(args.Group, &group);
            note(what, args.Index, args.Component);
        };
    };
    std::vector<Engine::Subscription> subscriptions;
    for (int twice = 0; twice < 2; ++twice)
        subscriptions.push_back(EcsaraRexoEntity::OnAddedAsObservable(entity).Subscribe(&owner, changed("a")));
    subscriptions.push_back(EcsaraRexoEntity::OnRemoveAsObservable(entity).Subscribe(&owner, changed("r")));
    subscriptions.push_back(EcsaraRexoEntity::OnReplacedAsObservable(entity).Subscribe(
        &owner, [&](const ReplacedArgs<GameEntity, IComponent>& args) {
            note("p", args.Index, args.Previous);
            note("c", args.Index, args.Current);
        }));
    subscriptions.push_back(EcsaraRexoGroup::OnAddedAsObservable(group).Subscribe(&owner, groupChanged("A")));
    subscriptions.push_back(EcsaraRexoGroup::OnRemovedAsObservable(group).Subscribe(&owner, groupChanged("R")));
    subscriptions.push_back(EcsaraRexoGroup::OnReplaceAsObservable(group).Subscribe(
        &owner, [&](const GroupUpdatedEventArgs<GameEntity, IComponent>& args) {
            note("P", args.Index, args.Previous);
            note("C", args.Index, args.Current);
        }));

    entity.AddSpeed(1);
    entity.ReplaceSpeed(2);
    entity.RemoveSpeed();
    // The group's events come before the entity's. A replacement reaches the group as a removal of
    // the old value, an addition of the new one and then the update: R1, A2, P1, C2, before the
    // entity's p1, c2.
    EXPECT_THAT(seen, ElementsAre("A1", "a1", "a1", "R1", "A2", "P1", "C2", "p1", "c2", "R2", "r2"));

    // Disposing must also take the handlers off the entity and group events, not just silence
    // them; a second speed then reaches no one.
    for (auto& subscription : subscriptions) subscription.Dispose();
    EXPECT_FALSE(entity.OnComponentAdded.HasHandlers() || entity.OnComponentRemoved.HasHandlers() ||
                 entity.OnComponentReplaced.HasHandlers());
    EXPECT_FALSE(group.OnEntityAdded.HasHandlers() || group.OnEntityRemoved.HasHandlers() ||
                 group.OnEntityUpdated.HasHandlers());
    seen.clear();
    entity.AddSpeed(3);
    EXPECT_TRUE(seen.empty());
}

}  // namespace EntityModelTest
