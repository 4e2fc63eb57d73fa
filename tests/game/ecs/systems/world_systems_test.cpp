/*
 * Checks single systems of the match inside real worlds, mostly by changing components on one
 * entity and looking at what the next frames make of it. Executing the UpdateFeature runs one
 * client's update systems by themselves, while Step and RunFor advance the whole loop, so loads
 * finish and other clients hear of changes. Tests of beams, effects and decals open an offscreen
 * window, because some of that work is done just for frames that are drawn. The window has to stay
 * alive for as long as drawing is wanted.
 */
#include "game/core/networking/interpolator_base.h"
#include "game/ecs/entities/registry/i_entity_registry.h"
#include "game/ecs/model/game/bare_components.h"
#include "game/ecs/model/game/transform_snapshot.h"
#include "game/ecs/model/systems/features.h"
#include "game/ecs/systems/combat/laser_systems.h"
#include "game/presentation/entity_highlight_manager.h"
#include "game/presentation/i_decal_manager.h"
#include "platform/render/flat_renderers.h"
#include "platform/render/material.h"
#include "platform/window/window.h"
#include "tests/game/ecs/systems/match_world.h"

namespace Entities::EntitySystems {
namespace {

TEST_F(MatchWorld, ViewsWaitForTheirLoadAndLetGoWhenItFailsOrIsNotWanted) {
    Begin({});
    World& world = Player(0);
    // The two keys differ in case alone, and both entities are expected to get a view.
    GameEntity &first = ViewedEntity(world, "ship_kestrel"), &second = ViewedEntity(world, "SHIP_KESTREL");
    GameEntity &unkeyed = ViewedEntity(world, "ship_kestrel"), &unknown = ViewedEntity(world, "no_such_view");
    const Ecs::Handle<GameEntity> doomed = ViewedEntity(world, "ship_kestrel");
    auto& frame = world.Get<GameCore::Ecsara::SystemsExtension::Features::UpdateFeature>();
    // One run of the update systems starts the loads without letting them finish, which leaves the
    // entities waiting for the next steps.
    frame.Execute();
    EXPECT_TRUE(first.isViewAwaiter());
    // The retains tell the stages apart: 2 while the load is pending, 1 once the view is there, 0
    // when the entity has neither.
    EXPECT_EQ(first.UserRetainCount(), 2);

    // Both changes have to come while the loads are pending. The load then ends for an entity that
    // no longer wants a view and for one that is gone.
    unkeyed.RemoveViewKey();
    doomed->SetIsDestroy(true);
    frame.Execute();
    EXPECT_FALSE(doomed->IsEnabled());

    RunFor(0.2f);
    for (GameEntity* viewed : {&first, &second}) {
        EXPECT_EQ(viewed->entityView().Value->ViewTransform().GetNode().Parent()->Name(), "[Views]");
        EXPECT_EQ(viewed->UserRetainCount(), 1);
    }
    // One entity gave up its key and the other's key was not found, yet both have to end the same
    // way: no view, no waiting and no retain.
    for (GameEntity* bare : {&unkeyed, &unknown}) {
        EXPECT_FALSE(bare->hasEntityView() || bare->isViewAwaiter());
        EXPECT_EQ(bare->UserRetainCount(), 0);
    }
    EXPECT_TRUE(_log.HasWarning("Failed to create entity view with key no_such_view with reason NotFoundRef"));
}

TEST_F(MatchWorld, ReusedViewHearsNothingOfItsLastEntity) {
    Begin({});
    GameEntity& before = ViewedEntity(Player(0), "bullet_pulse");
    RunFor(0.2f);
    const Engine::Ref<IView> view = before.entityView().Value;
    // Removing the key hands the view back, and the next entity with the same key is given it.
    before.RemoveViewKey();
    GameEntity& after = ViewedEntity(Player(0), "bullet_pulse");
    after.AddPosition({1, 2, 3});
    Step();
    // The rest of the test means nothing unless the very same view was reused.
    ASSERT_EQ(after.entityView().Value, view);

    // A subscription left over from the first entity would carry the view to 9, 9, 9.
    before.AddPosition({9, 9, 9});
    Step();
    EXPECT_EQ(view->Position(), Vector3(1, 2, 3));
}

TEST_F(MatchWorld, DestroyedSceneObjectLeavesItsViewAndItsMarker) {
    Begin({.Config = "CapturePointConfig"});
    const Ecs::Handle<GameEntity> point = Player(0).All(AllOf(Kind::CapturePoint)).at(0);
    const Engine::Ref<IView> view = point->entityView().Value;
    const EntityHighlightManager::EntityList* marked = nullptr;
    // The list is reached through a pointer that is read again after the destruction, so the same
    // variable shows the entity being taken off.
    Player(0).Get<EntityHighlightManager>().TryGetEntities(
        GameLayer::HighlightsManagement::HighlightCategory::Objective, marked);
    ASSERT_EQ(marked->size(), 1u);

    point->SetIsDestroy(true);
    Step();
    EXPECT_FALSE(point->IsEnabled());
    EXPECT_FALSE(view->IsAttached());
    // The view is let go but its node stays active, unlike the entity, because it is part of the
    // scene.
    EXPECT_TRUE(view->ViewTransform().GetNode().ActiveInHierarchy());
    EXPECT_THAT(*marked, testing::IsEmpty());
}

TEST_F(MatchWorld, DestructEventFindsAnEntityThatIsAlreadyGone) {
    Begin({.Players = 2});
    const Ecs::Handle<GameEntity> copy = Player(1).AvatarOf(Player(0).Id());
    // Read while the copy is alive, as the id is needed after its destruction.
    const uint16_t id = copy->uniqueNetworkId().Value;
    auto& registry = Player(1).Get<IEntityRegistry<GameEntity>>();
    copy->SetIsDestroy(true);
    RunFor(0.2f);
    ASSERT_FALSE(copy->IsEnabled());
    // Destroying the copy locally leaves its id registered; it is the owner's destruct event that
    // has to clear it.
    EXPECT_TRUE(registry.HasProduct(id));

    // The owner now destroys its entities, and the event reaches a client whose copy is already
    // disabled. The id, the last retains and the shooting registration must all go.
    Player(0).Get<IUserEntitiesManager<GameEntity>>().GetLocalUserContext().DestroyAll();
    RunFor(0.2f);
    EXPECT_FALSE(registry.HasProduct(id));
    EXPECT_EQ(copy->RetainCount(), 0);
    // False means there was nothing left to unregister.
    EXPECT_FALSE(Player(1).Get<IShootingManager>().Unregister(id));
}

TEST_F(MatchWorld, CharacterThatIsCollectedAgainKeepsWhatItHas) {
    Begin({.Players = 2, .FillUpTo = 3});
    GameEntity& remote = *Player(0).AvatarOf(Player(1).Id());
    // Gathers the managers and the retain count, so a manager made anew or a retain taken twice
    // shows as a difference.
    const auto parts = [&] {
        return std::tuple(remote.targetingManager().Value, remote.interactionManager().Value, remote.UserRetainCount());
    };
    const auto before = parts();
    // Replacing the owner with the same id changes no value but makes the systems collect the
    // character again.
    remote.ReplaceOwner(remote.owner().Id);
    StepFrames(3);
    EXPECT_EQ(parts(), before);

    // A bot that was made here passes to the other client.
    GameEntity& bot = *Player(0).All(AllOf(Kind::Character, Kind::Ai)).at(0);
    const int retains = bot.UserRetainCount();
    // Passing the bot on has to take away its navigation agent without disturbing the retains.
    bot.SetIsLocallyManaged(false);
    Step();
    EXPECT_FALSE(bot.hasNavigationAgent());
    EXPECT_EQ(bot.UserRetainCount(), retains);
}

// A replicated state replaced on a character that this client manages is marked at once for the next delta, and one
// replaced after the character passed to another client is not.
TEST_F(MatchWorld, ReplacedStateIsMarkedToBeSentOnlyWhileManagedHere) {
    using Components::Common::Network::SnapshotDataComponent;
    Begin({.Players = 2, .FillUpTo = 3});
    GameEntity& bot = *Player(0).All(AllOf(Kind::Character, Kind::Ai)).at(0);
    // Returns a reference, so that the test can clear the marks as well as read them.
    const auto dirty = [&]() -> uint64_t& {
        return bot.GetComponent<SnapshotDataComponent>(Kind::SnapshotData).DirtyStates;
    };
    Step();
    ASSERT_TRUE(bot.isLocallyManaged());
    // Cleared after the step, so a mark seen next comes from the replacement below and not from an
    // earlier change.
    dirty() = 0;
    bot.ReplaceNetworkPosition(bot.position().Value + Vector3(0, 0, 1));
    const uint64_t marked = dirty();
    // Each replicated state has its own bit, so one replaced state sets one bit: a mask of 8
    // passes, a mask of 12 does not.
    EXPECT_EQ(std::popcount(marked), 1);
    bot.ReplaceSpeed(bot.speed().MetersPerSecond);
    EXPECT_EQ(dirty(), marked) << "The speed is not replicated";

    bot.SetIsLocallyManaged(false);
    // The change of management takes effect when the systems run, so a step has to pass before the
    // second replacement.
    Step();
    // The component has to outlive the change of manager, since the lambda reads it again below.
    ASSERT_TRUE(bot.HasComponent(Kind::SnapshotData));
    dirty() = 0;
    bot.ReplaceNetworkPosition(bot.position().Value + Vector3(0, 0, 1));
    EXPECT_EQ(dirty(), 0u);
}

// A frozen character is stopped again whatever pushes it, to the bit, and so is what follows its velocity.
TEST_F(MatchWorld, FrozenCharacterIsStoppedAgainWhenPushed) {
    Begin({.Players = 1});
    GameEntity& avatar = Player(0).Avatar();
    avatar.SetIsFrozen(true);
    RunFor(0.2f);
    // The pushes are none at all, a real one, and one of negative zeros, which compare equal to
    // zero but differ in their bits.
    for (const Vector3& push : {Vector3(0, 0, 0), Vector3(2, 0, 1), Vector3(-0.f, 0, -0.f)}) {
        avatar.ReplaceVelocity(push);
        RunFor(0.2f);
        const Vector3 held = avatar.velocity().Value;
        EXPECT_EQ(held, Vector3());
        // Equality cannot tell -0 from 0, so the signs are checked one by one.
        EXPECT_FALSE(std::signbit(held.x) || std::signbit(held.y) || std::signbit(held.z));
        EXPECT_FALSE(avatar.isMoving());
        EXPECT_EQ(avatar.networkVelocity().SqrMagnitude, 0);
    }
}

TEST_F(MatchWorld, BotThatMakesNoHeadwayPicksAnotherGoal) {
    Begin({.FillUpTo = 2});
    Player(0).Get<IUserEntitiesManager<GameEntity>>().GetLocalUserContext().DestroyAll();
    RunFor(1);
    GameEntity& bot = *Player(0).All(AllOf(Kind::Character, Kind::Ai)).at(0);
    // The stall has to begin while the bot is walking towards a goal; a bot at rest would have no
    // headway to lose.
    Await([&] { return bot.isMoving() && bot.hasTargetNavigationPoint(); });

    // The crowd stands still, as it does for agents that block each other.
    const Engine::Tracked stall;
    // Set again at the start of each frame, so the crowd does not advance for as long as the
    // tracked object lives.
    Engine::Loop::On(
        Engine::Phase::Start, &stall, [this] { Player(0).CrowdClock.SetDeltaTime(0); }, 1);
    const Vector3 goal = bot.targetNavigationPoint().Value.Position;
    RunFor(0.5f);
    // Half a second without headway is not enough to give up the goal, while one and a half
    // seconds are, so the patience lies between the two.
    EXPECT_EQ(bot.targetNavigationPoint().Value.Position, goal);
    RunFor(1);
    EXPECT_NE(bot.targetNavigationPoint().Value.Position, goal);
}

TEST_F(MatchWorld, SamplesThatAreNotFiniteAreDropped) {
    Begin({.Players = 2});
    RunFor(0.5f);
    GameEntity& shown = *Player(0).AvatarOf(Player(1).Id());
    auto& frame = Player(0).Get<GameCore::Ecsara::SystemsExtension::Features::UpdateFeature>();
    const float time = shown.networkTransformTime().Time;
    const auto isKept = [&](float sampleTime, float x, float sqrSpeed) {
        // A sample counts as kept when the history has grown across the run of the update systems.
        const int before = shown.interpolator().Value->HistoryCount();
        // Time, position and velocity are all replaced before the systems run, so they are taken
        // in as one sample.
        shown.ReplaceNetworkTransformTime(sampleTime);
        shown.ReplaceNetworkPosition({x, 0, 0});
        shown.ReplaceNetworkVelocity(0, sqrSpeed);
        frame.Execute();
        return shown.interpolator().Value->HistoryCount() > before;
    };
    // Each of the first three samples has one value that is not finite. The last reuses the time
    // of the two before it and is kept, so a dropped sample leaves nothing that blocks a good one.
    EXPECT_FALSE(isKept(Engine::Infinity, 0, 0));
    EXPECT_FALSE(isKept(time + 0.01f, Engine::NaN, 0));
    EXPECT_FALSE(isKept(time + 0.01f, 0, Engine::Infinity));
    EXPECT_TRUE(isKept(time + 0.01f, 0, 1));
}

TEST_F(MatchWorld, TeammatesAreMarkedAndFarCharactersAreNotVisible) {
    Begin({.Players = 3});
    World& world = Player(0);
    GameEntity &enemy = *world.AvatarOf(Player(1).Id()), &mate = *world.AvatarOf(Player(2).Id());
    // The first and third players share a team, so the second is the enemy.
    ASSERT_EQ(mate.teamIndex().Value, world.Avatar().teamIndex().Value);
    Place(world.Avatar(), {0, 0, 0});
    // Both are moved in their own worlds, to either side of a limit near 15: the enemy at 14.9
    // stays visible and the teammate at 15.1 does not.
    Place(Player(1).Avatar(), {0, 0, 14.9f});
    Place(Player(2).Avatar(), {0, 0, -15.1f});
    RunFor(1);
    EXPECT_FALSE(enemy.isNotVisible() || enemy.hasHighlightCategory());
    EXPECT_TRUE(mate.isNotVisible() && mate.hasHighlightCategory());
}

TEST_F(MatchWorld, AutomaticFireLastsAsLongAsAnEnemyIsInTheSights) {
    Begin({.Players = 2});
    GameEntity& avatar = Player(0).Avatar();
    Player(0).Get<IGameSettingsManager>().SetInputType(GameCore::GameSettings::GameQuality::InputType::Auto, false);
    Place(avatar, {0, 0, -5});
    Face(avatar, Engine::Axis::Forward);
    // The enemy stands about 27 degrees to the side (5 across, 10 ahead), then straight ahead,
    // then behind. The order matters: the last case also shows that fire which has begun stops
    // again.
    for (const auto& [enemyAt, fires] : {std::pair{Vector3(5, 0, 5), false}, {{0, 0, 5}, true}, {{0, 0, -10}, false}}) {
        Place(Player(1).Avatar(), enemyAt);
        RunFor(0.5f);
        EXPECT_EQ(avatar.isShooting(), fires);
    }
}

// Each press of a dead character's trigger is let go again and sent to every client as a stop.
TEST_F(MatchWorld, AutomaticFireStopsForGoodWhenTheShooterDies) {
    Begin({.Players = 2});
    GameEntity& avatar = Player(0).Avatar();
    Player(0).Get<IGameSettingsManager>().SetInputType(GameCore::GameSettings::GameQuality::InputType::Auto, false);
    Place(avatar, {0, 0, -5});
    Face(avatar, Engine::Axis::Forward);
    Place(Player(1).Avatar(), {0, 0, 5});
    RunFor(0.5f);
    ASSERT_TRUE(avatar.isShooting());

    int presses = 0;
    Player(0)
        .Game()
        .GetGroup(AllOf(Kind::Shooting))
        .OnEntityAdded.Add(&_log, [&](auto&, GameEntity& entity, int, auto&) { presses += &entity == &avatar; });
    // The enemy is still in the sights, so automatic fire has its usual reason to press again.
    avatar.SetIsDied(true);
    RunFor(1);
    EXPECT_FALSE(avatar.isShooting());
    // A press let go within the same frame would leave isShooting false, so the count is what
    // catches it.
    EXPECT_EQ(presses, 0);
}

// The beam is found again for each drawn frame, and not at all while nothing is drawn.
TEST_F(MatchWorld, LaserSightIsCastOnlyForDrawnFrames) {
    Begin({});
    RunFor(0.5f);
    const GameEntity& laser = *Player(0).WeaponOf(Player(0).Avatar())->weaponLaserEntity().Value;
    const auto beam = laser.entityView().Value->ViewTransform().GetComponent<Engine::LineRenderer>();
    ASSERT_TRUE(beam);
    EXPECT_TRUE(beam->Positions().empty());

    // From here on frames are drawn; until now the beam had no points at all.
    const Engine::Window window({Engine::WindowMode::Offscreen, {64, 64}, "", false});
    Step();
    // The two ends are indexed next, so their number has to be certain.
    ASSERT_EQ(beam->Positions().size(), 2u);
    const float length = Engine::Distance(beam->Positions()[0], beam->Positions()[1]);
    EXPECT_GT(length, 0);
    EXPECT_LE(length, View::Aiming::WeaponLaserUpdateSystem::VisibilityRange);
}

// What is only looked at lives as long as its view says: an effect as long as its view plays, a shot's flight its
// view's delay after it ends.
TEST_F(MatchWorld, EffectsAndFlightsLiveAsLongAsTheirViewsSay) {
    Begin({});
    World& world = Player(0);
    const Engine::Window window({Engine::WindowMode::Offscreen, {64, 64}, "", false});
    const auto show = [&world] {
        GameEntity& effect = ViewedEntity(world, "hit_sparks");
        effect.SetIsEffect(true);
        effect.AddPosition({});
        GameEntity& flight = ViewedEntity(world, "bullet_pulse");
        flight.SetIsBulletView(true);
        flight.AddPosition({});
        flight.AddLifetime(0);
        // The flight ended a second ago, so what remains of its life is the delay given by its
        // view.
        flight.AddEndTime(world.Now() - 1);
        return std::pair<Ecs::Handle<GameEntity>, Ecs::Handle<GameEntity>>(effect, flight);
    };
    // The first of each loads its key's views, which the next rents at once.
    const auto [firstEffect, firstFlight] = show();
    ASSERT_TRUE(
        Engine::Loop::RunUntil([&] { return firstEffect->hasEntityView() && firstFlight->hasEntityView(); }, 5));
    // With the views loaded, this pair gets them within two steps, so its lifetimes are not
    // stretched by loading.
    const auto [effect, flight] = show();
    Step();
    Step();
    for (const auto& shown : {effect, flight}) ASSERT_TRUE(shown->entityView().Value);
    EXPECT_GT(effect->lifetimeLimit().Seconds, 0);
    EXPECT_NEAR(flight->lifetimeLimit().Seconds, 0.35f, 0.05f);

    // Waits for the longer of the two lives and a little more: an effect of 0.2 would give 0.55,
    // as the flight's 0.35 is longer.
    RunFor(std::max(effect->lifetimeLimit().Seconds, 0.35f) + 0.2f);
    for (const auto& shown : {effect, flight}) EXPECT_FALSE(shown->IsEnabled());
}

// Only a picture shows a decal: while nothing is drawn none is made, though the entities made after it take the indices
// that they would have taken; one made while drawn rents a material, fades it and hands it back as it goes.
TEST_F(MatchWorld, DecalIsMadeOnlyWhereDrawnAndKeepsItsPlaceAmongTheIndicesEitherWay) {
    Begin({});
    GameContext& game = Player(0).Game();
    IDecalManager& decals = Player(0).Get<IDecalManager>();
    // Finds the new decal by comparing the group before and after the call. The handle is empty
    // when none was made, which is the expected result while nothing is drawn.
    const auto make = [&] {
        const std::vector<GameEntity*> before = Player(0).All(AllOf(Kind::Decal));
        decals.Create("bullet_hole", 0, Engine::Color::White(), {}, {}, 1);
        for (GameEntity* decal : Player(0).All(AllOf(Kind::Decal))) {
            if (std::ranges::find(before, decal) == before.end()) return Ecs::Handle<GameEntity>(*decal);
        }
        return Ecs::Handle<GameEntity>();
    };
    // Reads the next creation index by making an entity and destroying it, so each probe uses up
    // an index itself.
    const auto nextIndex = [&] {
        GameEntity& entity = game.CreateEntity();
        const int index = entity.CreationIndex();
        entity.Destroy();
        return index;
    };
    const int unseenFirst = nextIndex();
    EXPECT_FALSE(make());
    EXPECT_TRUE(Player(0).All(AllOf(Kind::Decal)).empty());
    const int unseenAfter = nextIndex();
    RunFor(0.5f);

    const Engine::Window window({Engine::WindowMode::Offscreen, {64, 64}, "", false});
    const int seenFirst = nextIndex();
    const Ecs::Handle<GameEntity> seen = make();
    ASSERT_TRUE(seen);
    // The distance between two probes has to be the same with and without drawing, so later
    // entities get equal indices either way.
    EXPECT_EQ(nextIndex() - seenFirst, unseenAfter - unseenFirst);
    // The probe took seenFirst, so the decal comes right after it: 40 for the probe means 41 for
    // the decal.
    EXPECT_EQ(seen->CreationIndex(), seenFirst + 1);
    const Engine::Ref<Engine::Material> material = seen->material().Value;
    ASSERT_TRUE(material);
    const float fade = seen->fadeOutDuration().Seconds;
    ASSERT_GT(fade, 0);
    // Stops halfway through the fade. With a lifetime of 10 and a fade of 2 this is at 9, where
    // alpha is 0.5; at 9.5 it is 0.25, and by 10.1 the decal is gone.
    RunFor(seen->lifetimeLimit().Seconds - fade / 2);
    EXPECT_NEAR(material->MainColor().a, 0.5f, 0.05f);
    RunFor(fade / 4);
    EXPECT_NEAR(material->MainColor().a, 0.25f, 0.05f);
    RunFor(fade / 4 + 0.1f);
    EXPECT_FALSE(seen->IsEnabled());

    // The pool has it back: the next decal gets the same material.
    EXPECT_EQ(make()->material().Value, material);
}

TEST_F(MatchWorld, LifetimesAgeAndEndByLimitsThatChangeAfterTheyBegin) {
    Begin({});
    GameContext& game = Player(0).Game();
    // A limit of 0 here means that no limit component is added, which differs from a limit of zero
    // seconds, as used on kept further down.
    const auto aging = [&game](float limit) -> GameEntity& {
        GameEntity& entity = game.CreateEntity();
        entity.AddLifetime(0);
        if (limit > 0) entity.AddLifetimeLimit(limit);
        return entity;
    };
    const Ecs::Handle<GameEntity> unlimited = aging(0), limitedLater = aging(0), shortened = aging(100),
                                  restarted = aging(100), kept = aging(0);
    // Thirty frames make half a second.
    StepFrames(30);
    EXPECT_NEAR(unlimited->lifetime().Seconds, 0.5f, 0.02f);

    // Limits of about 0.6 are given at an age of 0.5, one added and one shortened from 100. Twelve
    // frames later the age is 0.7, so both entities must be gone, while the restarted one has
    // reached just 0.2.
    limitedLater->AddLifetimeLimit(limitedLater->lifetime().Seconds + 0.1f);
    shortened->ReplaceLifetimeLimit(0.6f);
    restarted->ReplaceLifetime(0);
    StepFrames(12);
    EXPECT_FALSE(limitedLater->IsEnabled());
    EXPECT_FALSE(shortened->IsEnabled());
    EXPECT_NEAR(restarted->lifetime().Seconds, 0.2f, 0.02f);
    EXPECT_NEAR(kept->lifetime().Seconds, 0.7f, 0.02f);

    // The new limit is already below the age of 0.2, so the entity ends at the next step and does
    // not get another 0.1.
    restarted->ReplaceLifetimeLimit(0.1f);
    unlimited->RemoveLifetime();
    // A limit of zero ends the entity at once, so it is not read as having no limit.
    kept->AddLifetimeLimit(0);
    Step();
    EXPECT_FALSE(restarted->IsEnabled());
    EXPECT_FALSE(kept->IsEnabled());
    ASSERT_TRUE(unlimited->IsEnabled());
    // Ageing has to resume from the given value once the component is back, though the entity was
    // without one for a step.
    unlimited->AddLifetime(1);
    Step();
    EXPECT_GT(unlimited->lifetime().Seconds, 1);
}

}
}
