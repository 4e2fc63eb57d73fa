/*
 * Checks where the follow camera stands and how entities are framed as rectangles on the screen.
 * The first fixture moves a target, steps the loop and updates the camera, then compares positions
 * worked out by hand. The second puts entities before a camera with a 90 degree view and asks the
 * calculator for rectangles, which it keeps until LateTick begins a new frame. Tests of that reuse
 * compare it with a newly made calculator, which has kept nothing.
 */
#include <gmock/gmock.h>

#include "game/ecs/model/game/game_context.h"
#include "game/presentation/camera/camera_targets.h"
#include "game/presentation/camera/game_camera.h"
#include "game/presentation/camera/look_at_direction_camera_behavior.h"
#include "game/presentation/camera/screen_rect_entity_calculator.h"
#include "platform/physics/physics.h"
#include "tests/support/game/view_fixtures.h"

namespace GameCore::Cameras {
namespace {

using namespace Engine;

class FollowCamera : public testing::Test {
protected:
    // The tests change _config and _target after this, and the behaviour must follow them. _config
    // is declared before _camera and so outlives it.
    FollowCamera() {
        _camera.Initialize();
        _camera.SetBehaviour(
            std::make_shared<Behaviors::LookAtDirectionCameraBehavior<Targets::SingleCameraTarget>>(_target, _config));
    }

    // The loop goes first, so that the camera update works with the time of the new frame. The
    // position returned is the one after the last frame.
    Vector3 Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Loop::Step();
            _camera.Update();
        }
        return _camera.Position();
    }

    Targets::SingleCameraTarget& _target = Targets::SingleCameraTarget::Instance();
    Configurations::CameraDirectionConfiguration _config;
    GameCamera _camera;
};

TEST_F(FollowCamera, StandsBehindItsTargetWithTheTopOfTheViewOnTheGroundAhead) {
    _target.SetPosition({10, 0, 0});
    _target.SetRotation(Euler(0, 90, 0));

    // Turned by 90 degrees the target faces +x, so the camera at (6, 6, 0) is 4 behind it and 6
    // above.
    EXPECT_LT(Distance(Step(), {6, 6, 0}), 1e-4f);
    // The ground point is 21 ahead of the camera and 6 below it, 21.84 away. At a depth of 18.914
    // that is 30 degrees off the view axis, which puts it on the top edge.
    EXPECT_LT(Distance(_camera.CameraComponent().WorldToViewportPoint({27, 0, 0}), {0.5f, 1, 18.914f}), 0.01f);
    EXPECT_EQ(Camera::Main()->Name(), "Camera");
}

TEST_F(FollowCamera, SnapsInAtAWallAndEasesOut) {
    _config.CollisionLayerMask = LayerMask::All();
    const Ref<Node> wall = Node::Create("Wall");
    // The wall is 1 thick, so its near face is at z = -2.3, between the target and the camera's
    // usual place at z = -4. The camera stops 0.2 in front of it, on the first frame.
    wall->GetTransform().SetPosition({0, 0, -2.8f});
    wall->AddComponent<BoxCollider>()->SetSize({20, 20, 1});
    // The physics scene must know the wall's new place before the camera looks for obstacles.
    Physics::SyncTransforms();

    EXPECT_LT(Distance(Step(), {0, 4, -2.1f}), 0.02f);
    wall->SetActive(false);
    // With the wall gone, one frame lifts the camera by about 0.1 only; the full height of 6 comes
    // back over the following frames.
    EXPECT_NEAR(Step().y, 4.1f, 0.02f);
    EXPECT_NEAR(Step(180).y, 6, 0.01f);
}

TEST_F(FollowCamera, LagsBehindATurnButNotAfterAReset) {
    _config.DampingEnabled = true;
    Step();
    _target.SetRotation(Euler(0, 90, 0));
    // One frame after the turn, z is still 0.5 away from its resting value of 0.
    EXPECT_NEAR(Step().z, 0.5f, 0.02f);
    EXPECT_NEAR(Step(120).z, 0, 0.001f);

    _target.SetPosition({0, 0, 100});
    // Without the reset the camera would trail behind the jump of 100. With it, the first frame
    // already lands 4 behind the target, which still faces +x.
    _camera.ResetState();
    EXPECT_LT(Distance(Step(), {-4, 6, 100}), 1e-3f);
}

class ScreenRects : public testing::Test {
protected:
    ScreenRects() {
        _camera.Initialize();
        // With 90 degrees, half of the 900 pixel height spans as many units as the depth, so at a
        // depth of 10 one unit is 45 pixels.
        _camera.CameraComponent().SetFieldOfView(90);
        _calculator.Initialize();
    }

    // {20, 20} is the least size a rectangle may have. Rounding to whole pixels allows exact
    // comparison.
    Rect Framed(const GameEntity& entity) {
        Rect rect;
        EXPECT_TRUE(_calculator.TryGetScreenRect(&entity, {1600, 900}, {20, 20}, rect));
        return {std::round(rect.x), std::round(rect.y), std::round(rect.width), std::round(rect.height)};
    }

    GameCamera _camera;
    GameLayer::GameCameras::Utils::ScreenRectEntityCalculator _calculator{_camera};
    GameContext _context;
};

TEST_F(ScreenRects, APositionIsFramedOnceAFrameAndKeepsItsSideBehindTheCamera) {
    GameEntity& entity = _context.CreateEntity();
    Rect rect;
    EXPECT_FALSE(_calculator.TryGetScreenRect(&entity, {1600, 900}, rect));

    entity.AddPosition({0, 0, 10});
    EXPECT_EQ(Framed(entity), (Rect{790, 440, 20, 20}));
    // Within the same frame the first answer is kept, so the move shows only after LateTick.
    entity.ReplacePosition({10, 0, -10});
    EXPECT_EQ(Framed(entity).x, 790);
    _calculator.LateTick();
    // The entity is 10 to the right and 10 behind. It is framed about x = 800 + 450 = 1250, on its
    // own side, where a plain projection would mirror it to the left.
    EXPECT_EQ(Framed(entity).x, 1240);
}

TEST_F(ScreenRects, AViewIsFramedByItsBonesOrWithoutAnyByItsBounds) {
    const std::string body =
        "position: [0, 0, 10]\nEntityView: {viewRenderer: .}\nMeshRenderer: {mesh: {box: 2}}\n"
        "children: [{name: Top, position: [0, 4, 0]}]\n";
    GameEntity& boned = _context.CreateEntity();
    boned.AddEntityView(Testing::Views::Make(body + "EntityTrackedZone: {zones: [{bone: .}, {bone: Top}]}"));
    GameEntity& boneless = _context.CreateEntity();
    boneless.AddEntityView(Testing::Views::Make(body + "EntityTrackedZone: {}"));

    // The bones are at heights 0 and 4, which gives 4 * 45 = 180 pixels, with y counted upwards
    // from 450. They have no width, so the least width of 20 applies.
    EXPECT_EQ(Framed(boned), (Rect{790, 450, 20, 180}));
    // The box is 2 wide and its near face is at a depth of 9, so half of it covers 450 / 9 = 50
    // pixels.
    EXPECT_EQ(Framed(boneless), (Rect{750, 400, 100, 100}));
}

// What a frame of the markers reads of the camera and of each view is kept between frames, so that every change to
// either must show in the next frame's rectangles, as a calculator that has kept nothing frames them.
TEST_F(ScreenRects, FramesFollowTheCameraAndTheEntitysView) {
    const std::string body =
        "position: [0, 0, 10]\nEntityView: {viewRenderer: .}\nMeshRenderer: {mesh: {box: 2}}\n"
        "children: [{name: Top, position: [0, 4, 0]}]\n";
    GameEntity& entity = _context.CreateEntity();
    entity.AddEntityView(Testing::Views::Make(body + "EntityTrackedZone: {zones: [{bone: .}, {bone: Top}]}"));
    const auto framedAfresh = [&] {
        GameLayer::GameCameras::Utils::ScreenRectEntityCalculator fresh{_camera};
        fresh.Initialize();
        Rect rect;
        EXPECT_TRUE(fresh.TryGetScreenRect(&entity, {1600, 900}, {20, 20}, rect));
        return Rect{std::round(rect.x), std::round(rect.y), std::round(rect.width), std::round(rect.height)};
    };
    // LateTick drops the rectangles of the last frame, so what is still reused afterwards is the
    // state kept between frames.
    const auto nextFrame = [&](const char* after) {
        _calculator.LateTick();
        EXPECT_EQ(Framed(entity), framedAfresh()) << after;
    };
    Rect before = Framed(entity);
    _camera.CameraComponent().GetTransform().SetPosition({2, 1, 0});
    nextFrame("the camera moved");
    // Shows that the change really altered the rectangle; otherwise a stale result could equal the
    // new one unnoticed.
    EXPECT_NE(Framed(entity), before);
    before = Framed(entity);
    _camera.CameraComponent().GetTransform().SetRotation(Euler(0, 10, 0));
    nextFrame("the camera turned");
    EXPECT_NE(Framed(entity), before);
    before = Framed(entity);
    _camera.CameraComponent().SetFieldOfView(60);
    nextFrame("the view narrowed");
    EXPECT_NE(Framed(entity), before);

    entity.ReplaceEntityView(Testing::Views::Make(body + "EntityTrackedZone: {}"));
    nextFrame("the view has no bones");
    const auto boned = Testing::Views::Make(body + "EntityTrackedZone: {zones: [{bone: .}, {bone: Top}]}");
    entity.ReplaceEntityView(boned);
    nextFrame("the view has other bones");
    const Engine::Ref<Engine::Node> top = boned->GetNode().Find("Top");
    before = Framed(entity);
    top->GetTransform().SetLocalPosition({3, 6, 0});
    nextFrame("a bone moved");
    EXPECT_NE(Framed(entity), before);
    before = Framed(entity);
    Engine::DestroyNow(top);
    nextFrame("a bone is gone");
    EXPECT_NE(Framed(entity), before);
}

// The calculator keeps what it learnt of a few dozen views, and forgets the gone ones once it holds many.
TEST_F(ScreenRects, ManyViewsThatComeAndGoAreEachFramedByTheirOwnBones) {
    const auto make = [&](int height) {
        GameEntity& entity = _context.CreateEntity();
        const auto view = Testing::Views::Make(
            "position: [0, 0, 10]\nEntityView: {viewRenderer: .}\nMeshRenderer: {mesh: {box: 2}}\n"
            "children: [{name: Top, position: [0, " +
            std::to_string(height) + ", 0]}]\nEntityTrackedZone: {zones: [{bone: .}, {bone: Top}]}");
        entity.AddEntityView(view);
        return std::pair<GameEntity*, Engine::Ref<Entities::Views::EntityView>>{&entity, view};
    };
    const auto framedAfresh = [&](GameEntity& entity) {
        GameLayer::GameCameras::Utils::ScreenRectEntityCalculator fresh{_camera};
        fresh.Initialize();
        Rect rect;
        EXPECT_TRUE(fresh.TryGetScreenRect(&entity, {1600, 900}, {20, 20}, rect));
        return Rect{std::round(rect.x), std::round(rect.y), std::round(rect.width), std::round(rect.height)};
    };
    std::vector<std::pair<GameEntity*, Engine::Ref<Entities::Views::EntityView>>> views;
    // Neighbouring views differ in the height of their bone, from 1 to 5, so data taken from the
    // wrong view shows in the rectangle.
    for (int index = 0; index < 60; ++index) views.push_back(make(1 + index % 5));
    for (const auto& [entity, view] : views) EXPECT_EQ(Framed(*entity), framedAfresh(*entity));
    // Forty views go and twenty come within one frame. A new view may land at the address of a
    // gone one, and must still be framed by its own bones.
    for (int index = 0; index < 40; ++index) Engine::DestroyNow(views[index].second->GetNode());
    views.erase(views.begin(), views.begin() + 40);
    for (int index = 0; index < 20; ++index) views.push_back(make(1 + index % 3));
    _calculator.LateTick();
    for (const auto& [entity, view] : views) EXPECT_EQ(Framed(*entity), framedAfresh(*entity));
}

}
}
