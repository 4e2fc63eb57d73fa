#include <gmock/gmock.h>

#include "game/ecs/entities/views/characters/footsteps_entity_view.h"
#include "game/ecs/entities/views/characters/locomotion_character_view.h"
#include "game/ecs/entities/views/characters/weapon_character_view.h"
#include "game/ecs/entities/views/characters/weapon_entity_view.h"
#include "game/ecs/entities/views/recolor/dynamic_recolor_entity_view.h"
#include "game/ecs/entities/views/transform_trackers.h"
#include "game/presentation/audio/audio_providers.h"
#include "game/presentation/i_decal_manager.h"
#include "platform/animation/animator.h"
#include "platform/base/random.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/window/window.h"
#include "tests/support/game/view_fixtures.h"
#include "tests/support/log_capture.h"

namespace GameLayer::GameEntities::Views::Components {
namespace {

using namespace Engine;
using GameCore::Entities::Views::IView;
using Testing::PartOf;

class Character : public testing::Test {
protected:
    // As the match's systems drive it.
    void Run(float seconds) {
        for (int frame = 0; frame < RoundToInt(seconds * 60); ++frame) {
            Loop::Step();
            _legs->DoAnimate(Time::Delta());
            _arms->DoAnimate(Time::Delta());
            _arms->OnIkSolve();
        }
    }

    Ref<IView> Arm(const std::string& key, bool isOneHanded = false) {
        const Ref<IView> weapon = _views.Rent(key);
        _arms->SetWeaponView(*weapon, isOneHanded);
        _arms->SetAimTarget(Target);
        Run(0.5f);
        return weapon;
    }

    // From the character's right, looking at it.
    static Ref<Camera> LookAtIt() {
        const Ref<Camera> camera = Node::Create()->AddComponent<Camera>();
        camera->GetTransform().SetPositionAndRotation({2.5f, 1.3f, 0}, Euler(0, -90, 0));
        return camera;
    }

    Vector3 Joint(const char* name) const {
        return _view->ViewTransform().GetNode().Find(name)->GetTransform().Position();
    }
    float Heading() const { return SignedAngle(Axis::Forward, _view->Forward(), Axis::Up); }
    float AimError() const {
        const Transform& barrel = _arms->WeaponView()->AimingJoint().Transform();
        return Angle(barrel.Forward(), Target - barrel.Position());
    }
    float GripError() const {
        return Distance(Joint("LeftHand"), _arms->WeaponView()->SecondJoint().Transform().Position());
    }

    static constexpr Vector3 Target{8, 1, 18};
    Testing::LogCapture _log;
    Testing::Views _views;
    Ref<IView> _view = _views.Rent("avatar_ranger");
    Ref<LocomotionCharacterView> _legs = PartOf<LocomotionCharacterView>(*_view);
    Ref<WeaponCharacterView> _arms = PartOf<WeaponCharacterView>(*_view);
    Ref<Animator> _animator = _view->ViewTransform().GetComponent<Animator>();
};

// Counts the footprints; no step has a sound.
struct Footprints final : GameCore::DecalSystem::IDecalManager, AudioSystem::IAudioPlayerProvider {
    using Mixer = AudioSystem::AudioMixerType;
    using Group = AudioSystem::AudioGroupType;
    using Config = GameCore::AudioSystem::Mixer::AudioConfig3D;

    void Create(uint32_t, int, Color, Vector3, Quaternion, float) override { ++made; }
    void Create(const std::string&, int, Color, Vector3, Quaternion, float) override { ++made; }
    bool RentMaterial(RenderQualityLevel, Ref<Material>&) override { return false; }
    void ReturnMaterial(RenderQualityLevel, const Ref<Material>&) override {}
    bool FillDecalTexture(const Ref<Material>&, uint32_t, int) const override { return false; }
    bool SetDecalColor(const Ref<Material>&, Color) const override { return false; }

    void PreloadClip(const std::string&, Callback<uint32_t>, Callback<uint32_t>) override { ADD_FAILURE(); }
    bool AudioClipIsLoaded(const std::string&) const override { return false; }
    bool AudioClipIsLoaded(uint32_t) const override { return false; }
    bool TryGetLoadedClip(const std::string&, Ref<AudioClip>&) const override { return false; }
    bool TryGetLoadedClip(uint32_t, Ref<AudioClip>&) const override { return false; }
    void UnloadClip(const std::string&) override {}
    void UnloadClip(uint32_t) override {}
    std::shared_ptr<GameCore::AudioSystem::IAudioSourcePlayer> GetAudioPlayer(const std::string&, Mixer, Group,
                                                                              const Config&) override {
        ADD_FAILURE();
        return nullptr;
    }
    void OneShot(const std::string&, Mixer, Group, float, uint32_t, uint32_t) override { ADD_FAILURE(); }
    void OneShotFrom(const std::string&, Mixer, Group, Vector3, Quaternion, const Config&, uint32_t,
                     uint32_t) override {
        ADD_FAILURE();
    }
    void OneShotFrom(const std::string&, Mixer, Group, const Ref<Transform>&, const Config&, uint32_t,
                     uint32_t) override {
        ADD_FAILURE();
    }

    int made = 0;
};

TEST_F(Character, LeavesAFootprintForEveryStepThatComesAtLeastTheLeastTimeAfterTheLastOne) {
    const Ref<FootstepsEntityView> feet = PartOf<FootstepsEntityView>(*_view);
    ASSERT_TRUE(feet);
    Footprints prints;
    feet->Initialize(prints, prints, {}, false);
    for (int round = 1; round <= 3; ++round) {
        feet->WalkStep(0);
        EXPECT_EQ(prints.made, round);
        Run(0.1f);
        feet->RunStep(1);
        EXPECT_EQ(prints.made, round) << "sooner than the avatar's 0.16 s";
        Run(0.1f);
    }
}

TEST_F(Character, StepsRoundAtOnceForALargeTurnAndLaterForASmallOne) {
    _legs->OnRotationChanged({});
    _legs->OnRotationChanged(Euler(0, 60, 0));
    Run(1.0f / 60);
    EXPECT_NEAR(Heading(), 15, 2);
    EXPECT_NEAR(_animator->GetFloat("RotateAngle"), 45, 0.01f);
    Run(1.2f);
    EXPECT_NEAR(Heading(), 60, 3);

    _legs->OnRotationChanged(Euler(0, 45, 0));
    Run(0.5f);
    EXPECT_NEAR(Heading(), 60, 3);
    Run(1.5f);
    EXPECT_NEAR(Heading(), 45, 2);
}

TEST_F(Character, MovementIsTakenRelativeToWhereItFaces) {
    _legs->OnMovingChanged(true);
    _legs->OnRotationChanged(Euler(0, 90, 0));
    _legs->OnVelocityChanged({0, 0, 2});
    Run(1.0f / 60);

    EXPECT_NEAR(Heading(), 90, 0.01f);
    EXPECT_NEAR(_animator->GetFloat("StrafeMovement"), -0.5f, 1e-4f);
    EXPECT_NEAR(_animator->GetFloat("ForwardMovement"), 0, 1e-4f);
}

// The blend is worked out as a step begins, from the last velocity and view, and not where the animator that the legs
// share with the arms went back to its defaults since.
TEST_F(Character, StepsBlendByTheLastVelocityAndViewAndNotByWhatAResetUndid) {
    const auto blend = [&] {
        return Vector2(_animator->GetFloat("StrafeMovement"), _animator->GetFloat("ForwardMovement"));
    };
    _legs->OnMovingChanged(true);
    _legs->OnVelocityChanged({0, 0, 2});
    _legs->OnRotationChanged(Euler(0, 90, 0));
    Run(1.0f / 60);
    EXPECT_LT(Distance(blend(), {-0.5f, 0}), 1e-4f);

    _legs->OnVelocityChanged({2, 0, 0});
    _arms->ResetState();
    Run(1.0f / 60);
    EXPECT_EQ(blend(), Vector2(0, 0));

    _legs->OnVelocityChanged({2, 0, 0});
    Run(1.0f / 60);
    EXPECT_LT(Distance(blend(), {0, 0.5f}), 1e-4f);
}

// A figure that stands blends by the view that it had when the velocity came, also where the velocity comes before it
// is told that it moves and the view turns after; being told that it moves brings in the view.
TEST_F(Character, StandingFigureBlendsByTheViewThatItHadWhenTheVelocityCame) {
    const auto blend = [&] {
        return Vector2(_animator->GetFloat("StrafeMovement"), _animator->GetFloat("ForwardMovement"));
    };
    _legs->OnRotationChanged({});
    Run(1.0f / 60);
    _legs->OnVelocityChanged({2, 0, 0});
    _legs->OnRotationChanged(Euler(0, 90, 0));
    Run(1.0f / 60);
    EXPECT_LT(Distance(blend(), {0.5f, 0}), 1e-4f);

    _legs->OnMovingChanged(true);
    Run(1.0f / 60);
    EXPECT_LT(Distance(blend(), {0, 0.5f}), 1e-4f);
}

// The second hand is drawn on the grip.
TEST_F(Character, HoldsEveryWeaponOnTargetInBothHandsWhileStrafing) {
    const Window window({WindowMode::Offscreen, {64, 64}, "", false});
    _legs->OnRotationChanged({});
    _legs->OnMovingChanged(true);
    _legs->OnVelocityChanged({5, 0, 0});
    for (const bool isOneHanded : {false, true}) {
        const auto keys = isOneHanded
                              ? std::vector{"spark_pistol", "wasp_repeater", "maul_revolver"}
                              : std::vector{"pulse_rifle", "hornet_smg", "breaker_shotgun", "lance_rifle", "anvil_gun"};
        for (const char* key : keys) {
            Arm(key, isOneHanded);
            EXPECT_LT(AimError(), 2) << key;
            EXPECT_LT(GripError(), 0.02f) << key;
            EXPECT_TRUE(_arms->DropWeaponView());
        }
    }
    EXPECT_FALSE(_arms->DropWeaponView());
    EXPECT_THAT(_log.Errors, testing::IsEmpty());
}

// Every world pose of a view and of what hangs from it, bones, sockets and the weapon held, in the order of the tree.
void ReadEveryPose(const Node& node, std::vector<Vector3>& positions, std::vector<Quaternion>& rotations) {
    positions.push_back(node.GetTransform().Position());
    rotations.push_back(node.GetTransform().Rotation());
    for (const Node* child : node.Children()) ReadEveryPose(*child, positions, rotations);
}

// Where nothing is drawn, a figure rests and whatever reads a pose finds it as where everything is, with no call
// beforehand: the muzzle as a shot finds it, through the weapon's tracked zone, and every other bone and joint of
// the figure and its weapon, also through recoil, a dropped weapon and one taken up again, a view let go and rented
// again, and a read among a step's announcements, before that step is solved. Between reads the figure is not posed,
// also while its recoil kicks and where the recoil ends unread before a shot that adds to what was left of it.
TEST(Characters, GiveEveryPoseThatIsReadToTheBitWhereNothingIsDrawn) {
    using GameCore::Entities::Views::Components::TransformTrackers::EntityTrackedZone;
    using GameCore::Entities::Views::Components::TransformTrackers::TrackZoneType;
    constexpr int Frames = 230, Dropped = 50, Taken = 110, DroppedAgain = 140, Rented = 200;
    struct Played {
        std::vector<Vector3> muzzle, positions, steps;
        std::vector<Quaternion> muzzleTurn, rotations, thigh, chest;
    };
    const auto play = [](Played& played) {
        // Recoil kicks by the shared generator.
        Random::Shared() = Random(7);
        Testing::Views views;
        const Ref<IView> view = views.Rent("avatar_ranger");
        const auto legs = PartOf<LocomotionCharacterView>(*view);
        const auto arms = PartOf<WeaponCharacterView>(*view);
        const Ref<IView> rifle = views.Rent("pulse_rifle");
        const auto muzzle = PartOf<EntityTrackedZone>(*rifle)->Find(TrackZoneType::Muzzle)->front();
        const Node& figure = view->ViewTransform().GetNode();
        const auto bone = [&](const char* name) -> Transform& { return figure.Find(name)->GetTransform(); };
        // A step's feet are read as the step is announced, while armed until the weapon is dropped again.
        int frame = 0;
        const Tracked listener;
        view->ViewTransform().GetComponent<Animator>()->ClipEvent.Add(&listener, [&](const std::string&, int side) {
            if (frame < DroppedAgain && arms->WeaponView())
                played.steps.push_back(bone(side == 1 ? "RightFoot" : "LeftFoot").Position());
        });
        arms->SetWeaponView(*rifle, false);
        legs->OnRotationChanged({});
        legs->OnMovingChanged(true);
        for (; frame < Frames; ++frame) {
            // In the order of a match's frame: the clock, the entity's changes, the shots, which read the muzzle, the
            // weapons taken up and dropped, and the animation and the solvers last.
            Loop::Step();
            legs->OnVelocityChanged(frame < 40 ? Vector3(3, 0, 2) : Vector3(-1, 0, 4));
            legs->OnPositionChanged({frame * 0.05f, 0, frame * 0.02f});
            legs->OnRotationChanged(AngleAxis(frame * 0.3f, Axis::Up));
            // The aim moves before the pose is read as well: a figure read then aims where its last step aimed.
            arms->SetAimTarget({-6, 2.5f, 10 + frame * 0.1f});
            // A burst, and two shots that find the figure still, the first of whose recoils ends unread before the
            // second; the poses are read now and then, and just after each shot.
            const bool fires =
                (frame >= 20 && frame < 36 && frame % 5 == 0) || frame == Taken + 5 || frame == Taken + 25;
            const bool read = frame % 5 == 1 ? frame < Rented + 5 : frame == Frames - 1;
            if (read && arms->WeaponView()) {
                played.muzzle.push_back(muzzle->Position());
                played.muzzleTurn.push_back(muzzle->Rotation());
                ReadEveryPose(figure, played.positions, played.rotations);
            }
            if (fires) arms->TriggerRecoil(1, 1, 0.1f, 0.3f);
            if (frame == Dropped || frame == DroppedAgain) arms->DropWeaponView();
            if (frame == Taken) arms->SetWeaponView(*rifle, false);
            if (frame == Rented) {
                // The figure is let go as it runs unarmed, and taken up again armed before it steps.
                views.Factory.Release(view);
                ASSERT_EQ(views.Rent("avatar_ranger"), view);
                arms->SetWeaponView(*rifle, false);
                legs->OnMovingChanged(true);
            }
            arms->SetAimTarget({8, 1.5f + frame * 0.02f, 18});
            legs->DoAnimate(Time::Delta());
            arms->DoAnimate(Time::Delta());
            arms->OnIkSolve();
            // A local pose pulls nothing: these show what was last posed.
            played.thigh.push_back(bone("LeftThigh").LocalRotation());
            played.chest.push_back(bone("Chest").LocalRotation());
        }
    };
    Played unseen, drawn;
    play(unseen);
    // The second play starts at the same moment of the clock, which recoil and turns go by.
    ResetAll();
    {
        const Window window({WindowMode::Offscreen, {64, 64}, "", false});
        play(drawn);
    }
    const auto expectAlike = [](const auto& mine, const auto& theirs, const char* what) {
        ASSERT_EQ(mine.size(), theirs.size()) << what;
        for (size_t at = 0; at < mine.size(); ++at)
            EXPECT_EQ(std::memcmp(&mine[at], &theirs[at], sizeof mine[at]), 0) << what << " " << at;
    };
    ASSERT_GT(unseen.muzzle.size(), 15u);
    ASSERT_GT(unseen.positions.size(), 30 * unseen.muzzle.size());
    ASSERT_GE(unseen.steps.size(), 3u);
    expectAlike(unseen.muzzle, drawn.muzzle, "muzzle");
    expectAlike(unseen.muzzleTurn, drawn.muzzleTurn, "muzzle's turn");
    expectAlike(unseen.positions, drawn.positions, "position");
    expectAlike(unseen.rotations, drawn.rotations, "rotation");
    expectAlike(unseen.steps, drawn.steps, "foot at a step");
    // Read at 21 and 26, shot at 20 and 25: the steps between are held.
    EXPECT_EQ(unseen.chest[22], unseen.chest[24]);
    EXPECT_NE(drawn.chest[22], drawn.chest[24]);
    // Between recoils, armed or not, the running figure rests where nothing is drawn, legs and all.
    for (const auto& [frame, later] :
         {std::pair{Dropped + 20, Dropped + 50}, {DroppedAgain + 20, DroppedAgain + 50}, {Rented + 18, Frames - 2}}) {
        EXPECT_EQ(unseen.chest[frame], unseen.chest[later]) << frame;
        EXPECT_EQ(unseen.thigh[frame], unseen.thigh[later]) << frame;
        const int between = (frame + later) / 2;
        EXPECT_GT(Angle(drawn.chest[frame], drawn.chest[between]) + Angle(drawn.chest[between], drawn.chest[later]), 1)
            << frame;
    }
}

TEST_F(Character, RecoilKicksTheWeaponBackAndUpThenSettles) {
    const Window window({WindowMode::Offscreen, {64, 64}, "", false});
    const Ref<IView> weapon = Arm("pulse_rifle");
    const Vector3 rest = weapon->Position();

    _arms->TriggerRecoil(1, 1, 0, 0.3f);
    Run(0.07f);
    EXPECT_LT(Dot(weapon->Position() - rest, weapon->Forward()), -0.03f);
    EXPECT_GT(weapon->Forward().y, 0.03f);
    EXPECT_LT(GripError(), 0.02f);
    Run(0.4f);
    EXPECT_LT(Distance(weapon->Position(), rest), 0.02f);
}

TEST_F(Character, FallsDownDeadAndIsRentedAgainStandingAndUnarmed) {
    const Window window({WindowMode::Offscreen, {64, 64}, "", false});
    const Ref<IView> weapon = Arm("pulse_rifle");
    _legs->OnDiedChanged(true);
    _arms->OnDiedChanged(true);
    Run(1.5f);
    EXPECT_LT(Joint("Head").y, 0.4f);
    EXPECT_THROW(_legs->OnDiedChanged(false), NotImplementedError);

    _views.Factory.Release(_view);
    EXPECT_FALSE(weapon->Parent());
    ASSERT_EQ(_views.Rent("avatar_ranger"), _view);
    Run(0.1f);
    EXPECT_GT(Joint("Head").y, 1.4f);
    EXPECT_FALSE(_arms->HasWeaponView());
}

TEST_F(Character, IsDrawnInItsColoursHoldingItsWeapon) {
    const Window window({WindowMode::Offscreen, {480, 480}, "", false});
    const Ref<Camera> camera = LookAtIt();
    const Ref<IView> weapon = Arm("pulse_rifle");
    using GameCore::Entities::Views::ReColor::DynamicRecolorEntityView;
    for (uint8_t cell = 0; cell < 4; ++cell) {
        PartOf<DynamicRecolorEntityView>(*_view)->SetColor(cell, Color::Red());
        PartOf<DynamicRecolorEntityView>(*weapon)->SetColor(cell, Color::Green());
    }
    Run(0.1f);

    const Bitmap picture = Graphics::Capture();
    const auto seenAt = [&](Vector3 point) {
        const Vector2Int pixel = camera->WorldToScreenPoint(point);
        return picture.Get(pixel.x, pixel.y);
    };
    const Vector4 helmet = seenAt(Joint("Head") + Axis::Up * 0.15f);
    const Vector4 casing = seenAt(weapon->ViewTransform().TransformPoint({0, 0.1f, 0.4f}));
    EXPECT_GT(helmet.r, helmet.g + 0.25f);
    EXPECT_GT(casing.g, casing.r + 0.25f);
}

}
}
