/*
 * Runs whole matches with several clients in one process and compares what their worlds hold.
 * Begin starts the match, then a test changes state through the entities of one client and lets
 * frames pass with RunFor, Step or Await. Player(i) gives a client's world, and AvatarOf(id) finds
 * that user's character inside it, so an avatar and its copy elsewhere are separate entities.
 * Changes made through the owner reach the copy after some frames, which is why most checks wait
 * first and allow the copy a wider tolerance.
 */
#include "game/ecs/entities/views/characters/weapon_entity_view.h"
#include "game/gameplay/modes/deaths/i_entity_death_registry.h"
#include "game/gameplay/modes/sessions/game_services.h"
#include "platform/di/tick_manager.h"
#include "tests/game/ecs/systems/match_world.h"

namespace Entities::EntitySystems {
namespace {

using ::Common::GameState;
using GameCore::EquipmentSystem::EquipmentType;
using GameLayer::GameEntities::Views::Components::WeaponCharacterView;

// A Forward input is expected to turn the avatar to Right and then carry it along x, so speed, lag
// and the end of the floor are measured on x alone.
TEST_F(MatchWorld, InputMovesTheAvatarOnTheMeshAndAnotherClientShowsItLateAndSmooth) {
    Begin({.Players = 2});
    GameEntity& avatar = Player(0).Avatar();
    GameEntity& shown = *Player(1).AvatarOf(Player(0).Id());
    Place(avatar, {0, 0, -10});
    InputEntity& input = Player(0).Get<InputContext>().CreateEntity();
    input.AddUserLookDirection(Engine::Axis::Forward);
    input.AddRotationForce(1);
    RunFor(1);
    EXPECT_LT(Engine::Angle(LookDirection(avatar), Engine::Axis::Right), 0.1f);
    // The copy is allowed ten times the error of the owner's avatar.
    EXPECT_LT(Engine::Angle(LookDirection(shown), Engine::Axis::Right), 1);

    // Both worlds move the process's one camera, and the stick goes by it.
    input.AddMovementDirection(Engine::Axis::Forward);
    RunFor(0.5f);
    const float speed = Engine::Length(avatar.velocity().Value);
    EXPECT_GT(speed, 0.8f * avatar.speed().MetersPerSecond);
    // A copy that moved just when a packet came in would stand still in some frames and jump in
    // others. Each stride has to stay within 35% of one frame's travel, which rules out both.
    for (int frame = 0; frame < 60; ++frame) {
        const Vector3 before = shown.position().Value;
        Step();
        const float stride = shown.position().Value.x - before.x;
        EXPECT_NEAR(stride, speed * Engine::Loop::DefaultFrame, 0.35f * speed * Engine::Loop::DefaultFrame) << frame;
        // The copy has to trail by less than a quarter of a second of travel: at a speed of 4 the
        // gap must lie between 0 and 1.
        EXPECT_THAT(avatar.position().Value.x - shown.position().Value.x,
                    testing::AllOf(testing::Gt(0), testing::Lt(0.25f * speed)));
    }
    EXPECT_TRUE(shown.isMoving());
    EXPECT_TRUE(Engine::Near(shown.entityView().Value->Position(), shown.position().Value));

    // The input is still held, so the avatar walks on until the mesh stops it. Once it stands, the
    // copy has time to catch up, and the gap allowed is a fixed 0.3 and no longer a share of the
    // speed.
    RunFor(8);
    EXPECT_NEAR(avatar.position().Value.x, 19.4f, 0.6f) << "The mesh ends a little before the floor does";
    EXPECT_NEAR(avatar.position().Value.y, 0, 0.1f);
    EXPECT_LT(Engine::Distance(avatar.position().Value, shown.position().Value), 0.3f);
}

TEST_F(MatchWorld, OneBurstGivesTheSameShotsAtDifferentFrameRates) {
    Begin({.Players = 2});
    // The second client is taken off its tick manager and ticked by hand in every fourth frame.
    // Without the Remove it would be ticked by both.
    auto& slowLoop = Player(1).Get<GameLayer::GameModes::GameServices>();
    Player(1).Get<Di::TickManager>().Remove(&slowLoop);
    Engine::Loop::On(Engine::Phase::Update, &_log, [&] {
        if (Engine::Time::FrameCount() % 4 == 0) slowLoop.Tick();
    });
    GameEntity& shooter = Player(0).Avatar();
    // Few directions come through the packing as they are.
    Place(shooter, {5, 0, 5});
    Face(shooter, Engine::Axis::Forward);
    RunFor(1);

    // These hear of bullets as they join the group, so they have to exist before the trigger is
    // pressed.
    Shots own(Player(0)), seen(Player(1));
    const float cooldown = Cooldown(Player(0), shooter);
    shooter.SetIsShooting(true);
    // Shots fall at 0, 1, 2 and so on up to 9 cooldowns, which makes ten. Stopping at 9.2 leaves
    // room for the tenth and comes well before an eleventh at 10.
    RunFor(9.2f * cooldown);
    shooter.SetIsShooting(false);
    RunFor(1);

    // The loop below indexes ten entries in both lists, so a wrong count has to end the test here.
    ASSERT_EQ(own.Directions.size(), 10u);
    ASSERT_EQ(seen.Directions.size(), 10u);
    for (int shot = 0; shot < 10; ++shot) {
        // Start times follow from the first shot and the cooldown. Times rounded to whole frames
        // would drift by more than 1e-4.
        EXPECT_NEAR(own.StartTimes[shot], own.StartTimes[0] + shot * cooldown, 1e-4f);
        EXPECT_LT(Engine::Distance(own.Directions[shot], seen.Directions[shot]), 1e-4f);
    }
    // If the spread were zero, every direction would be equal and the comparison between clients
    // would prove nothing.
    EXPECT_NE(own.Directions[0], own.Directions[1]);
}

TEST_F(MatchWorld, KillFreezesDisarmsAndRegistersOnce) {
    Begin({.Players = 2});
    GameEntity& shooter = Player(0).Avatar();
    // Index 0 is the copy in the shooter's world and index 1 the victim's own avatar, in step with
    // Player(i) in the loops below.
    const Ecs::Handle<GameEntity> victims[] = {Player(0).AvatarOf(Player(1).Id()), Player(1).Avatar()};
    Place(shooter, {0, 0, -2});
    Face(shooter, Engine::Axis::Forward);
    Place(*victims[1], {0, 0, 2});
    // Both face the same way with the victim in front, so the victim's fire goes away from the
    // shooter.
    Face(*victims[1], Engine::Axis::Forward);
    std::vector<UserId> killers[2];
    for (int i : {0, 1}) {
        Player(i).Get<IEntityDeathRegistry<GameEntity>>().EntityDeath.Add(
            &_log, [&killers, i](const auto& death) { killers[i].push_back(death.DeathData.EntityKillerPlayerId); });
    }
    RunFor(1);

    shooter.SetIsShooting(true);
    // The victim has to be firing when it dies, or the missing Shooting flag below would show
    // nothing.
    victims[1]->SetIsShooting(true);
    Await([&] { return victims[0]->isDied() && victims[1]->isDied(); });
    RunFor(1);
    for (int i : {0, 1}) {
        EXPECT_TRUE(AllOf(Kind::Frozen)
                        .NoneOf(Kind::UsedWeaponEquipment, Kind::HitBox, Kind::NavigationAgent, Kind::Shooting)
                        .Matches(*victims[i]))
            << victims[i]->FullName();
        EXPECT_FALSE(ViewComponent<WeaponCharacterView>(*victims[i])->HasWeaponView());
    }
    EXPECT_FALSE(Player(1).Get<InputContext>().hasControllableAvatar());
    EXPECT_TRUE(Player(0).Get<InputContext>().hasControllableAvatar());

    // Firing ends before the victim returns, since a second kill would add another entry to the
    // killers lists.
    shooter.SetIsShooting(false);
    Await([&] { return !victims[0]->IsEnabled() && !victims[1]->IsEnabled(); });
    Await([&] { return Player(1).Get<InputContext>().hasControllableAvatar() && Player(0).AvatarOf(Player(1).Id()); });
    // Exactly one entry in each world: a death registered twice, or in one world alone, fails
    // here.
    for (const auto& credited : killers) EXPECT_THAT(credited, testing::ElementsAre(Player(0).Id()));
}

TEST_F(MatchWorld, WeaponSwitchSwapsViewLaserAndSpeed) {
    Begin({.Players = 2, .Kits = {"kit_breacher", "kit_recon"}});
    World& world = Player(0);
    GameEntity& avatar = world.Avatar();
    GameEntity& shown = *Player(1).AvatarOf(world.Id());
    // The scout is too slight for a shotgun.
    avatar.ReplaceAvatarItemInfo(Player(1).Avatar().avatarItemInfo().Value);
    RunFor(0.5f);
    GameEntity& primary = *world.WeaponOf(avatar);
    // Kept from before the switch, because the weapon's laser is expected to be disabled by it.
    const Ecs::Handle<GameEntity> firstLaser = primary.weaponLaserEntity().Value;
    const auto& item = *avatar.avatarItemInfo().Value;
    const float excess = primary.weaponItemInfo().Value->Weight() - item.CarryingCapacity();
    // The formula below holds for an overweight character; with a negative excess it would give a
    // speed above the item's own.
    ASSERT_GT(excess, 0);
    // Speed halves for every 8 units of excess weight: an excess of 4 leaves about 71% of it, and
    // 8 leaves half.
    EXPECT_FLOAT_EQ(avatar.speed().MetersPerSecond, item.Speed() * std::exp2(-excess / 8));

    ASSERT_TRUE(
        (world.Get<IEquipmentManager<GameEntity, EquipmentType>>().TryUseItem(avatar, EquipmentType::SecondaryWeapon)));
    RunFor(0.5f);
    GameEntity& secondary = *world.WeaponOf(avatar);
    EXPECT_NE(&secondary, &primary);
    EXPECT_FALSE(primary.hasEntityView());
    EXPECT_FALSE(firstLaser->IsEnabled());
    EXPECT_TRUE(secondary.weaponLaserEntity().Value->entityView().Value->Parent());
    // The second weapon is expected to cost no speed at all, so the penalty has to be lifted and
    // not merely recomputed from the old weapon.
    EXPECT_FLOAT_EQ(avatar.speed().MetersPerSecond, item.Speed());

    GameEntity& shownWeapon = *Player(1).WeaponOf(shown);
    EXPECT_EQ(shownWeapon.itemId().Value, secondary.itemId().Value);
    // The laser belongs to the owner's weapon; the copy on another client goes without one.
    EXPECT_FALSE(shownWeapon.hasWeaponLaserEntity());
    // The same check runs on the owner and on its copy: the character's view has to hold the
    // transform of the weapon now in use, with one retain left after the switch.
    for (const auto& [holder, weapon] : {std::pair{&avatar, &secondary}, {&shown, &shownWeapon}}) {
        EXPECT_EQ(&ViewComponent<WeaponCharacterView>(*holder)->WeaponView()->GetTransform(),
                  &weapon->entityView().Value->ViewTransform());
        EXPECT_EQ(holder->viewRetains().RetainsCount, 1);
    }
}

TEST_F(MatchWorld, LeaversBotsGoOnMovingForAThirdClient) {
    Begin({.Players = 3, .FillUpTo = 5});
    const UserId leaver = Player(0).Id();
    std::map<Ecs::Handle<GameEntity>, float> walked;
    for (GameEntity* character : Player(2).All(AllOf(Kind::Character))) {
        if (character->owner().Id.Tag == UserTag::Bot) walked[character] = 0;
    }
    // Five places less three players leaves two bots.
    ASSERT_EQ(walked.size(), 2u);

    // The worlds move down by one when the first player leaves: the former second client is
    // Player(0) afterwards and the third is Player(1). The handles in walked came from the third
    // client's world and stay with it.
    FirstPlayerLeaves();
    World &heir = Player(0), &third = Player(1);
    Await([&] { return !third.AvatarOf(leaver); });
    RunFor(0.3f);
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        // Adds speed times frame time, so a bot that walks in a circle still counts as moving,
        // which its distance from the start would not show.
        for (auto& [bot, meters] : walked) meters += Engine::Length(bot->velocity().Value) * Engine::Time::Delta();
    }
    for (const auto& [bot, meters] : walked) {
        EXPECT_EQ(bot->manager().Id, heir.Id());
        EXPECT_GT(meters, 1);
        // Both clients must agree on where the bot is, so it is looked up in the heir's world by
        // its owner id.
        EXPECT_LT(Engine::Distance(bot->position().Value, heir.AvatarOf(bot->owner().Id)->position().Value), 1);
    }
    EXPECT_EQ(third.All(AllOf(Kind::Character)).size(), 4u);
}

TEST_F(MatchWorld, BotThatIsDeadWhenItsManagerLeavesComesBack) {
    Begin({.Players = 2, .FillUpTo = 4});
    const UserId bot = Player(0).All(AllOf(Kind::Character, Kind::Ai)).at(0)->owner().Id;
    // Taken from the second client, which becomes Player(0) once the first has left.
    const Ecs::Handle<GameEntity> body = Player(1).AvatarOf(bot);
    // The flag is set in each world by hand, so the bot is dead on both sides before its manager
    // goes.
    for (World& world : _worlds) world.AvatarOf(bot)->SetIsDied(true);
    RunFor(0.5f);

    FirstPlayerLeaves();
    Await([&] { return !body->IsEnabled(); });
    RunFor(0.5f);
    ASSERT_TRUE(Player(0).AvatarOf(bot));
    // A brain on the new avatar shows that the remaining client runs the bot itself and does not
    // just display it.
    EXPECT_TRUE(Player(0).AvatarOf(bot)->hasAiBrain());
}

TEST_F(MatchWorld, CapturePointIsBuiltOnEveryClientAndSensesWhoEnters) {
    // With a best of five, one captured round cannot decide the match, and the test needs a second
    // round.
    Begin({.Players = 2, .Config = "CapturePointConfig", .BestOf = 5});
    const UserId entrant = Player(1).Id();
    std::vector<GameEntity*> points;
    for (World& world : _worlds) {
        points.push_back(world.Game().GetGroup(AllOf(Kind::CapturePoint)).GetSingleEntity());
        ASSERT_TRUE(points.back());
        EXPECT_TRUE(AllOf(Kind::Active, Kind::InteractionView, Kind::HighlightCategory).Matches(*points.back()));
        EXPECT_THAT(points.back()->triggerEntriesCollector().Value->CollectedEntities(), testing::IsEmpty());
    }

    // Moved in the entrant's own world alone; the other client's point has to sense the replicated
    // copy.
    Place(Player(1).Avatar(), {0, 0, 0});
    RunFor(2);
    for (int i : {0, 1}) {
        EXPECT_THAT(points[i]->triggerEntriesCollector().Value->CollectedEntities(),
                    testing::ElementsAre(Player(i).AvatarOf(entrant)));
        // The value counts fixed steps, so multiplying by the step gives seconds. With a step of
        // 0.02, a count from 85 to 115 would pass for the two seconds.
        EXPECT_NEAR(points[i]->objectiveValue().Value * Engine::Time::FixedDelta(), 2, 0.3f);
    }

    // The capture ends the round and the fighting, and the next round begins with the point free.
    Await([&] { return Player(0).IsIn(GameState::RoundFinalizing); });
    EXPECT_TRUE(Player(0).Avatar().isFrozen());
    Await([&] {
        // Round indices start at 0, so 1 is the second round.
        return Player(0).Manager().Controller().RoundIdx() == 1 && Player(0).IsIn(GameState::RoundActiveStage);
    });
    RunFor(0.5f);
    // The point entities from the first round are checked again: they are reset for the new round,
    // not built anew.
    for (GameEntity* point : points) {
        EXPECT_TRUE(point->isActive());
        EXPECT_EQ(point->objectiveValue().Value, 0);
        EXPECT_THAT(point->triggerEntriesCollector().Value->CollectedEntities(), testing::IsEmpty());
    }
}

TEST_F(MatchWorld, SixteenFightForFiveMinutesAndTheCountsSettle) {
    Begin({.Players = 1, .FillUpTo = 16});
    World& world = Player(0);
    // The player's place is taken by a brain too.
    world.Game()
        .GetGroup(AllOf(Kind::Character, Kind::LocallyOwned))
        .OnEntityAdded.Add(&_log, [](auto&, GameEntity& avatar, int, auto&) { avatar.SetIsAi(true); });
    // The callback above hears of avatars added from now on, so the one already standing is
    // switched by hand.
    world.Avatar().SetIsAi(true);
    int deaths = 0;
    world.Get<IEntityDeathRegistry<GameEntity>>().EntityDeath.Add(&_log, [&](const auto&) { ++deaths; });

    // Neither entities nor views are ever freed, so these are the peaks so far.
    const auto entities = [&] {
        // Counts entities in use, those ready for reuse and those still retained, so moving from
        // one state to another does not change the sum.
        return world.Game().Count() + world.Game().ReusableEntitiesCount() + world.Game().RetainedEntitiesCount();
    };
    const auto views = [] { return Engine::FindComponents<IView>(Engine::Search::IncludeInactive).size(); };
    const auto fight = [](int seconds) { StepFrames(seconds * 30, 1.0f / 30); };

    fight(120);
    const auto [earlyEntities, earlyViews, earlyDeaths] = std::tuple(entities(), views(), deaths);
    fight(180);
    EXPECT_GT(earlyDeaths, 30);
    // The whole fight lasts 2.5 times as long as its first part, so a steady rate of deaths passes
    // and a fight that dies down does not.
    EXPECT_GT(deaths, 2 * earlyDeaths);
    // Deaths more than double while the totals may grow by less than 30%, so something left behind
    // by each death would show: 1000 entities early on must stay under 1300.
    EXPECT_LT(entities(), earlyEntities * 1.3);
    EXPECT_LT(views(), earlyViews * 1.3);
    EXPECT_LT(world.Game().RetainedEntitiesCount(), 100);
    // Allows two characters and four pieces of equipment for each of the sixteen places.
    EXPECT_LE(world.All(AllOf(Kind::Character)).size(), 32u);
    EXPECT_LE(world.All(AllOf(Kind::Equipment)).size(), 64u);
}

TEST_F(MatchWorld, MatchEndsWithEveryViewReturned) {
    Begin({.Players = 2, .FillUpTo = 6, .RoundSeconds = 20});
    Await([&] { return Player(0).IsIn(GameState::GameResultSuccess) && Player(1).IsIn(GameState::GameResultSuccess); });
    for (World& world : _worlds) EXPECT_THAT(world.All(AllOf(Kind::EntityView)), testing::IsEmpty());
    // Asks the views themselves, inactive ones included, since a view could stay attached after
    // its entity has lost the component.
    for (const auto& view : Engine::FindComponents<IView>(Engine::Search::IncludeInactive))
        EXPECT_FALSE(view->IsAttached());
}

}
}
