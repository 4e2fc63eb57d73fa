/*
 * Checks views from rent to return: the factory that loads, pools and clears them, and parts that
 * they carry, such as sockets, tracked zones, a laser, a blink, a tracer and recolouring. A view
 * is either rented by its key or made from content text written in the test, and PartOf then finds
 * the component to be checked. A key has to be loaded before the factory rents it out, and a
 * released view can come back as the same object, so some tests look for what its last use might
 * have left. Loop steps drive what takes frames.
 */
#include <gmock/gmock.h>

#include "game/ecs/entities/views/effects/decorations.h"
#include "game/ecs/entities/views/effects/effect_views.h"
#include "game/ecs/entities/views/physics/character_physics.h"
#include "game/ecs/entities/views/recolor/recolor_material_controller.h"
#include "game/ecs/entities/views/simple_views.h"
#include "game/ecs/entities/views/transform_trackers.h"
#include "game/ecs/entities/views/view_socket.h"
#include "game/ecs/model/game/game_context.h"
#include "platform/ecs/entity_link.h"
#include "platform/render/flat_renderers.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"
#include "tests/support/game/view_fixtures.h"
#include "tests/support/log_capture.h"

namespace GameCore::Entities::Views {
namespace {

using namespace Engine;
using namespace GameLayer::GameEntities::Views::Components;
using namespace GameLayer::GameEntities::Views::Sockets;
using testing::ElementsAre;
using Testing::PartOf;

TEST(ViewFactory, ThreeRequestsShareOneLoadAndTheLastIsAnsweredFirst) {
    const Testing::LogCapture log;
    Testing::Views views;
    std::vector<int> answered;
    for (int request : {1, 2, 3}) {
        views.Factory.LoadViewAsync("decal", {log, [&, request](const std::string&) { answered.push_back(request); }},
                                    {});
    }
    // The load is still under way and renting does not wait for it, so the frames have to be
    // stepped before a view can be had.
    EXPECT_THROW(views.Factory.RentView("decal"), InvalidOperationError);
    Loop::StepFrames(3);

    EXPECT_THAT(answered, ElementsAre(3, 2, 1));
    EXPECT_THAT(log.Errors, testing::IsEmpty());
    // Requests made during a load join it, as the three above did, but once the key is loaded
    // another request throws.
    EXPECT_THROW(views.Factory.LoadViewAsync("decal", {}, {}), InvalidOperationError);
}

TEST(ViewFactory, ReusesViewsUntilItIsCleared) {
    Testing::Views views;
    const Ref<IView> first = views.Rent("decal");
    // Releasing by key minds the case, while renting does not: "DECAL" releases nothing here, yet
    // "Decal" gives back the pooled view below.
    EXPECT_FALSE(views.Factory.TryRelease("DECAL"));
    EXPECT_TRUE(views.Factory.TryRelease("decal"));
    // The view went back with its key just above, so giving it back a second time is an error and
    // cannot put it in the pool twice.
    EXPECT_THROW(views.Factory.Release(first), InvalidOperationError);
    EXPECT_EQ(views.Factory.RentView("Decal"), first);

    views.Factory.Release(first);
    views.Factory.Clear("decal");
    EXPECT_TRUE(views.Rent("decal"));
    // Clearing destroyed the pooled view, which empties this reference; the rent above therefore
    // had to be given a new one.
    EXPECT_FALSE(first);
}

// The factory keeps its rents in no order, and drops those of views that went with their scene only now and then:
// each rent must still be found among many, and a key's views go back to their pool in the order they were rented.
TEST(ViewFactory, FindsEachRentAmongManyAndReleasesAKeysViewsInTheirOrder) {
    Testing::Views views;
    std::vector<Ref<IView>> rented;
    for (int index = 0; index < 150; ++index) rented.push_back(views.Rent("decal"));
    for (size_t index = 0; index < rented.size(); index += 3) DestroyNow(rented[index]->ViewTransform().GetNode());
    // Goes down 148, 145 and so on to 1; taking 3 from 1 then wraps the unsigned index to a huge
    // number, which ends the loop. With 0, 3 up to 147 destroyed above, just the 50 views whose
    // index leaves 2 when divided by 3 stay rented.
    for (size_t index = 148; index < rented.size(); index -= 3) views.Factory.Release(rented[index]);
    for (size_t index = 0; index < rented.size(); ++index)
        EXPECT_EQ(views.Factory.IsRented(rented[index]), index % 3 == 2) << index;
    EXPECT_THROW(views.Factory.Release(rented[1]), InvalidOperationError);

    // Enough to drop the rents of the views that went; the first of them take the views given back.
    for (int more = 0; more < 200; ++more) rented.push_back(views.Rent("decal"));
    // The first 150 are checked in steps of 3, since the others there were destroyed or given
    // back. From 152 on the index goes up by one, through the views rented since.
    for (size_t index = 2; index < rented.size(); index += index < 150 ? 3 : 1)
        EXPECT_TRUE(views.Factory.IsRented(rented[index])) << index;
    EXPECT_TRUE(views.Factory.TryRelease("decal"));
    EXPECT_FALSE(views.Factory.IsRented(rented.back()));

    // The pool hands out the last view given back first.
    const Ref<IView> first = views.Rent("decal"), second = views.Rent("decal"), third = views.Rent("decal"),
                     fourth = views.Rent("decal");
    // Taking one rent out of the middle may move the last into its place, as in fourth, second,
    // third. The release by key still has to go second, third, fourth, so that the pool hands out
    // fourth, third, second.
    views.Factory.Release(first);
    EXPECT_TRUE(views.Factory.TryRelease("decal"));
    EXPECT_EQ(views.Factory.RentView("decal"), fourth);
    EXPECT_EQ(views.Factory.RentView("decal"), third);
    EXPECT_EQ(views.Factory.RentView("decal"), second);
}

TEST(ViewFactory, SaysWhyAViewCannotBeHad) {
    const Testing::LogCapture log;
    Content::AddText("views/effects/decal", "NoSuchComponent: {}");
    Content::AddText("views/effects/laser", "name: Bare");
    Testing::Views views;
    std::vector<FailedReason> reasons;
    for (const char* key : {"nothing", "decal", "decal", "weapon_laser", "weapon_laser"}) {
        // Two of the keys are asked for twice, one after the other: a failed load leaves the key
        // free to be requested again, and the second request gets the same reason instead of an
        // exception.
        views.Factory.LoadViewAsync(key, {},
                                    {log, [&](const std::string&, FailedReason reason) { reasons.push_back(reason); }});
        Loop::StepFrames(3);
    }

    using enum FailedReason;
    // The unknown component makes the load itself fail, while the content with nothing but a name
    // loads and is then refused because it has no view.
    EXPECT_THAT(reasons, ElementsAre(NotFoundRef, LoadAsyncFailed, LoadAsyncFailed, RefIsInvalid, RefIsInvalid));
    EXPECT_TRUE(log.HasWarning("Preload of view decal failed"));
}

TEST(ViewFactory, EveryViewOfTheGameCanBeRentedAndReturned) {
    const Testing::LogCapture log;
    Testing::Views views;
    for (const std::string& key :
         Content::Load<GameLayer::GameEntities::Views::ViewsResourcesData>("tables/views")->Keys()) {
        const Ref<IView> view = views.Rent(key);
        // Gives the view's components two frames to run, so that what they log while active is
        // caught by the checks at the end, and not just what renting logs.
        Loop::StepFrames(2);
        if (PartOf<Weapons::IWeaponView>(*view)) {
            using namespace Components::TransformTrackers;
            EXPECT_TRUE(PartOf<EntityTrackedZone>(*view)->ContainsKey(TrackZoneType::Muzzle)) << key;
        }
        if (const auto effect = PartOf<Effects::IEffectView>(*view)) {
            EXPECT_GT(effect->EffectDuration(), 0) << key;
        }
        views.Factory.Release(view);
    }
    EXPECT_THAT(log.Errors, testing::IsEmpty());
    EXPECT_THAT(log.Warnings, testing::IsEmpty());
}

TEST(EntityView, LinksItsNodeToOneEntityAtATime) {
    GameContext context;
    GameEntity& entity = context.CreateEntity();
    const auto view = Testing::Views::Make("EntityView: {}");

    view->Attach(entity);
    EXPECT_EQ(Ecs::EntityLink::EntityOf<GameEntity>(view->GetNode()), &entity);
    // Even the entity that it already holds is refused, so a view has to be detached before it is
    // attached again.
    EXPECT_THROW(view->Attach(entity), InvalidOperationError);
    view->Detach();
    EXPECT_EQ(Ecs::EntityLink::EntityOf<GameEntity>(view->GetNode()), nullptr);
}

TEST(Sockets, PlaceANodeByBothOffsetsAndLetGoOnlyOfTheirOwn) {
    const auto holder = Testing::Views::Make(R"(
EntityView: {}
scale: 2
children:
  - {name: Hand, ItemViewSocket: {pointOffset: [0, 0.1, 0]}}
  - {name: Back, EquippedItemSocket: {}}
  - {name: Off, active: false, RootViewSocket: {}})");
    const auto gun = Testing::Views::Make("EntityView: {nodeOffset: [0, 0.1, 0]}\nMuzzleSocket: {}");
    Ref<ItemViewSocket> hand;
    Ref<EquippedItemSocket> back;
    Ref<MuzzleSocket> muzzle;
    ASSERT_TRUE(holder->TryGetSocket(hand) && holder->TryGetSocket(back));

    hand->Attach(gun);
    std::vector<Ref<PluggableViews::IViewSocket>> free;
    holder->GetSockets([](auto&) { return true; }, free);
    // The holder is scaled by 2, so a local 0.1 is 0.2 in the world: the socket's 0.1 and the
    // view's own 0.1 together.
    EXPECT_LT(Distance(gun->LocalPosition(), {0, 0.1f, 0}), 1e-6f);
    ASSERT_TRUE(holder->TryGetSocket(muzzle));
    // Hand is taken and Off is inactive, so neither is listed. The gun's muzzle counts as a socket
    // of the holder while the gun hangs there, and comes before Back because the gun hangs under
    // Hand.
    EXPECT_THAT(free, ElementsAre(Ref<PluggableViews::IViewSocket>(muzzle), Ref<PluggableViews::IViewSocket>(back)));

    back->Attach(gun);
    // Back has taken the gun over by now, so Hand has nothing of its own to let go and must leave
    // the gun where it is.
    hand->Detach();
    EXPECT_EQ(gun->GetNode().Parent()->Name(), "Back");
    back->Detach();
    EXPECT_FALSE(gun->GetNode().Parent());
}

TEST(TrackedZones, GroupTheEntriesByZoneInOrderOfFirstAppearance) {
    using namespace Components::TransformTrackers;
    const auto view = Testing::Views::Make(R"(
EntityView: {}
EntityTrackedZone:
  zones: [{zone: Muzzle, bone: Front}, {zone: Head, bone: Top}, {zone: Muzzle, bone: Back}]
children:
  - {name: Front, position: [0, 0, 1]}
  - {name: Top, position: [0, 2, 0]}
  - {name: Back, position: [0, 0, -1]})");
    const auto zones = PartOf<EntityTrackedZone>(*view);
    ASSERT_TRUE(zones);

    EXPECT_EQ(zones->TrackedBonesCount(), 3);
    EXPECT_EQ(zones->Count(), 2);
    EXPECT_THAT(zones->AllZones(), ElementsAre(TrackZoneType::Muzzle, TrackZoneType::Head));
    EXPECT_THAT(zones->Keys(), ElementsAre(TrackZoneType::Muzzle, TrackZoneType::Head));
    EntityTrackedZone::Trackers muzzles;
    ASSERT_TRUE(zones->TryGetValue(TrackZoneType::Muzzle, muzzles));
    ASSERT_EQ(muzzles.size(), 2u);
    EXPECT_LT(Distance(muzzles[0]->Position(), {0, 0, 1}), 1e-6f);
    EXPECT_LT(Distance(muzzles[1]->Position(), {0, 0, -1}), 1e-6f);
    const std::vector<EntityTrackedZone::Trackers> values = zones->Values();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], muzzles);
    EXPECT_LT(Distance(values[1].at(0)->Position(), {0, 2, 0}), 1e-6f);
    ASSERT_EQ(zones->AllTrackers().size(), 3u);
    // The trackers are listed zone by zone, Front, Back, Top, and not as they are written, Front,
    // Top, Back; so index 1 is the second muzzle.
    EXPECT_EQ(zones->AllTrackers()[1], muzzles[1]);
    EXPECT_FALSE(zones->TryGetValue(TrackZoneType::LeftFoot, muzzles));
    // A failed lookup empties the list passed in, so the muzzles found earlier do not pass for the
    // answer.
    EXPECT_TRUE(muzzles.empty());
}

TEST(Laser, EndsJustShortOfWhatItHits) {
    Testing::Views views;
    const Ref<IView> view = views.Rent("weapon_laser");
    const Ref<Node> spot = view->ViewTransform().GetNode().Find("Spot");

    PartOf<ILaserComponent>(*view)->DrawRayLaser(7, true, Axis::Left);
    // The spot stops 0.03 before the hit at 7, along the laser's own forward axis.
    EXPECT_LT(Distance(spot->GetTransform().LocalPosition(), {0, 0, 6.97f}), 1e-4f);
    PartOf<ILaserComponent>(*view)->DrawRayLaser(30, false, {});
    EXPECT_FALSE(spot->ActiveSelf());
}

// While the band moves, the shaders hear where it is after each frame's late updates; once it is through, nothing
// writes there, and the blink's model is hidden again.
TEST(Blink, TellsTheShadersWhereTheBandIsOnlyWhileItMoves) {
    const auto view = Testing::Views::Make(R"(
EntityView: {}
BlinkComponent: {blinkTarget: Band, blinkShader: Blink, from: [0, 0, 0], to: [0, 0, 2], size: 0.5, duration: 0.5}
children:
  - {name: Band}
  - {name: Blink, active: false})");
    const PropertyId where = Shader::PropertyToId("BlinkPosition");
    const Ref<Node> blink = view->ViewTransform().GetNode().Find("Blink");
    // A mark that the band cannot produce, as it moves between 0 and 2 along z: if it is still
    // there after some frames, nothing has written to the property.
    Shader::Globals().SetVector(where, {9, 9, 9, 0});
    Loop::StepFrames(3);
    EXPECT_EQ(Shader::Globals().GetVector(where), Vector4(9, 9, 9, 0));

    PartOf<IBlinkComponent>(*view)->Execute();
    EXPECT_TRUE(blink->ActiveSelf());
    // Fifteen frames at 60 a second are 0.25 s, half the duration, so the band must be well away
    // from both ends. The half second that follows takes it past its end.
    Loop::StepFrames(15);
    const Vector4 midway = Shader::Globals().GetVector(where);
    EXPECT_GT(midway.z, 0.2f);
    EXPECT_LT(midway.z, 1.8f);
    Loop::RunFor(0.5f);
    EXPECT_FALSE(blink->ActiveSelf());
    Shader::Globals().SetVector(where, {9, 9, 9, 0});
    Loop::StepFrames(3);
    EXPECT_EQ(Shader::Globals().GetVector(where), Vector4(9, 9, 9, 0));
}

TEST(Bullet, AReusedViewDragsNoTracerFromItsLastFlight) {
    Testing::Views views;
    const Ref<IView> view = views.Rent("bullet_pulse");
    const auto tracer = view->ViewTransform().GetComponent<TrailRenderer>();
    const auto fly = [&](float from) {
        for (float along = from; along < from + 10; ++along) {
            view->SetPosition({0, 0, along});
            Loop::Step();
            // No part of the trail may lie behind the start of this flight. In the second flight,
            // from 100, a single point kept from the first would pull the bounds back below 10.
            ASSERT_GE(tracer->WorldBounds().Min().z, from - 1e-3f);
        }
    };
    fly(0);
    // One unit a frame is 60 units a second, so 0.055 s of flight leaves a trail 3.3 long.
    EXPECT_NEAR(tracer->WorldBounds().Size().z, 0.055f * 60, 0.05f);
    views.Factory.Release(view);
    ASSERT_EQ(views.Rent("bullet_pulse"), view);
    fly(100);
}

TEST(BlockRecolor, ColoursSurviveGrowthAndAreNotInheritedFromTheLastHolder) {
    const auto make = [] {
        return Testing::Views::Make("EntityView: {}\nMeshRenderer: {}\nRecolorMaterialController: {}");
    };
    const auto tiling = [](const Ref<EntityView>& view) {
        return view->GetComponent<MeshRenderer>()->GetPropertyBlock().GetVector(Shader::PropertyToId("_RecolorTiling"));
    };
    const auto first = make();
    // Taken before the texture grows and read after it, so growth has to keep this same texture
    // object and carry its colours over.
    const Texture& texture = *first->GetComponent<MeshRenderer>()->GetMaterial()->MainTexture();
    PartOf<ReColor::RecolorMaterialController>(*first)->SetColor(5, Color::Red());
    Loop::Step();
    EXPECT_EQ(tiling(first), Vector4(0, 0, 0.5f, 0.5f));

    for (int i = 0; i < 3; ++i) make();
    // Four holders fill the texture at half its width and height each. The fifth makes it grow,
    // which halves each share to 0.25 and puts the new one beside the old ones, at 0.5.
    EXPECT_EQ(tiling(make()), Vector4(0.5f, 0, 0.25f, 0.25f));
    Loop::Step();
    // The first holder keeps its corner, but its share of the larger texture is smaller, so its
    // property block has to be written anew; it is read after a step.
    EXPECT_EQ(tiling(first), Vector4(0, 0, 0.25f, 0.25f));
    // Colour 5 lies at (1, 1), since 5 = 1 + 1 * 4 in rows of four.
    EXPECT_EQ(texture.GetPixel(1, 1), Color::Red());

    // Switching the node off gives up its place in the texture and switching it on takes one
    // again, which must start without the red.
    first->GetNode().SetActive(false);
    first->GetNode().SetActive(true);
    Loop::Step();
    EXPECT_EQ(texture.GetPixel(1, 1), Color::Clear());
}

TEST(HitBoxes, StandOnTheirOriginAndAreReused) {
    Characters::Physic::CharacterHitBoxPool pool;
    EXPECT_THROW(pool.CreateHitBox(), NullReferenceError);
    pool.Initialize();
    const auto hitBox = pool.CreateHitBox();

    hitBox->SetBodyHeight(1.8f);
    // Half of the height of 1.8: the capsule is raised by that much so that its foot, and not its
    // middle, is at the origin.
    EXPECT_EQ(hitBox->GetComponent<CapsuleCollider>()->Center(), Vector3(0, 0.9f, 0));
    EXPECT_TRUE(pool.Release(hitBox));
    EXPECT_EQ(pool.CreateHitBox(), hitBox);
    DestroyNow(hitBox->GetNode());
    // A hit box that was destroyed while in use is turned down without an exception, so it does
    // not get back into the pool.
    EXPECT_FALSE(pool.Release(hitBox));
}

}
}
