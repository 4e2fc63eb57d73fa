#include "platform/animation/animator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/animation/clip_player.h"
#include "platform/assets/content.h"
#include "platform/assets/instantiate.h"
#include "platform/base/loop.h"

namespace Engine {
namespace {

class Animated : public testing::Test, public Tracked {
protected:
    Animated() {
        Content::AddText("clips", R"(
type: AnimationClip
each:
  idle: {loop: true, position: {Hips: [0]}}
  ahead: {loop: true, position: {Hips: [[0, 0, 1]]}, events: [{at: 0.5, call: Step, value: 1}]}
  aside: {loop: true, position: {Hips: [[1, 0, 0]]}, events: [{at: 0.5, call: Step, value: 2}]}
  turn: {length: 0.5, turn: [0, 90], move: [[0, 0, 0], [0, 0, 2]]}
  wave: {smooth: false, rotation: {Arm: [0, 80]}, position: {Missing: [1]}})");
        Content::AddText("controller", R"(
type: AnimatorController
parameters: {X: 0, Y: 0, Pace: 1, Moving: false, Turn: trigger}
layers:
  - states:
      Idle: {clip: clips/idle}
      Move:
        blend: [X, Y]
        speedBy: Pace
        clips: [{clip: clips/idle}, {clip: clips/ahead, at: [0, 1]}, {clip: clips/aside, at: [1, 0]}]
      Turn: {clip: clips/turn}
    transitions:
      - {to: Turn, when: Turn, fade: 0}
      - {from: Idle, to: Move, when: Moving, fade: 1}
      - {from: Move, to: Idle, when: not Moving, fade: 1}
      - {from: Turn, to: Idle, after: 1}
  - {weight: 0, states: {Wave: {clip: clips/wave}}})");
        Content::AddText("figure", R"(
Animator: {enabled: false, controller: controller, applyRootMotion: true}
children: [{name: Hips, position: [0, 1, 0], children: [{name: Arm}]}])");
        figure = InstantiateContent("figure");
        animator = figure->GetComponent<Animator>();
    }

    void ExpectHips(Vector3 position) {
        EXPECT_LT(Distance(figure->Find("Hips")->GetTransform().LocalPosition(), position), 1e-3f);
    }
    float ArmSwing() { return figure->Find("Arm")->GetTransform().LocalEulerAngles().x; }

    Ref<Node> figure;
    Ref<Animator> animator;
};

TEST_F(Animated, InterruptedFadeMakesNoJump) {
    animator->SetFloat("Y", 1);
    animator->SetBool("Moving", true);
    animator->Update(0.5f);
    ExpectHips({0, 1, 0.5f});
    animator->SetBool("Moving", false);
    animator->Update(0.1f);
    ExpectHips({0, 1, 0.45f});
    animator->Update(1);
    ExpectHips({0, 1, 0});
}

TEST_F(Animated, BlendMixesNeighboursAndOnlyTheStrongestReportsEvents) {
    std::string steps;
    animator->ClipEvent.Add(this, [&](const std::string& call, int value) { steps += call + std::to_string(value); });
    animator->SetBool("Moving", true);
    animator->Play("Move");
    animator->SetFloat("X", 0.75f);
    animator->SetFloat("Pace", 2);
    for (int i = 0; i < 10; ++i) animator->Update(0.1f);
    ExpectHips({0.75f, 1, 0});
    EXPECT_EQ(steps, "Step2Step2");
}

// A listener that steps the animator again hears that step's events within its own, and each event once.
TEST_F(Animated, AListenerThatStepsAgainHearsThatStepsEventsOnceAndWithin) {
    std::string steps;
    int nested = 0;
    animator->ClipEvent.Add(this, [&](const std::string& call, int value) {
        steps += "(" + call + std::to_string(value);
        if (nested++ < 2) animator->Update(1);
        steps += ")";
    });
    animator->SetBool("Moving", true);
    animator->Play("Move");
    animator->SetFloat("X", 1);
    for (int i = 0; i < 4; ++i) animator->Update(0.2f);
    EXPECT_EQ(steps, "(Step2(Step2(Step2)))");
}

TEST_F(Animated, TriggerPlaysRootMotionOnceUnlessAHandlerTakesItOver) {
    const auto turn = [&] {
        animator->SetTrigger("Turn");
        for (int i = 0; i < 20; ++i) animator->Update(0.07f);
    };
    turn();
    EXPECT_NEAR(figure->GetTransform().EulerAngles().y, 90, 0.1f);
    EXPECT_TRUE(animator->IsInState("Idle"));

    Quaternion taken;
    animator->Moved.Add(this, [&] { taken = taken * animator->DeltaRotation(); });
    turn();
    EXPECT_NEAR(EulerAngles(taken).y, 90, 0.1f);
    EXPECT_NEAR(figure->GetTransform().EulerAngles().y, 90, 0.1f);
}

// A step in which no clip turns the model gives the turn by no degrees, to the bit.
TEST_F(Animated, AStepThatDoesNotTurnGivesTheTurnByNoDegreesToTheBit) {
    animator->Update(0.1f);
    const Quaternion none = AngleAxis(0, Axis::Up), given = animator->DeltaRotation();
    EXPECT_EQ(std::memcmp(&given, &none, sizeof none), 0);
    animator->SetTrigger("Turn");
    animator->Update(0.1f);
    EXPECT_GT(Angle(animator->DeltaRotation(), none), 1);
}

TEST_F(Animated, LayerTouchesOnlyItsOwnNodesAndDefaultsUndoEverything) {
    animator->SetBool("Moving", true);
    animator->SetFloat("Y", 1);
    animator->SetLayerWeight(1, 0.5f);
    animator->Update(1);
    ExpectHips({0, 1, 1});
    EXPECT_NEAR(ArmSwing(), 40, 0.1f);

    animator->WriteDefaultValues();
    ExpectHips({0, 1, 0});
    animator->Update(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(ArmSwing(), 0, 0.1f);
}

// Rigs of models of other shapes bind the same clips to channels of their own.
TEST_F(Animated, ModelsOfOtherShapesPoseTheirOwnNodes) {
    Content::AddText("arm", R"({Animator: {enabled: false, controller: controller}, children: [{name: Arm}]})");
    const Ref<Node> other = InstantiateContent("arm");
    for (const Ref<Animator>& each : {animator, other->GetComponent<Animator>()}) {
        each->Play("Wave");
        each->SetLayerWeight(1, 1);
        each->Update(2);
    }
    EXPECT_NEAR(ArmSwing(), 80, 0.1f);
    EXPECT_NEAR(other->Find("Arm")->GetTransform().LocalEulerAngles().x, 80, 0.1f);
    ExpectHips({0, 1, 0});
}

// Rigs of one model share their bindings; one bound again after its model gained a node poses that node too, and the
// others go on as before. Binding the same model again changes nothing.
TEST_F(Animated, BindingAgainAfterTheModelChangedLeavesTheOtherRigsAlone) {
    const Ref<Node> other = InstantiateContent("figure");
    const Ref<Animator> second = other->GetComponent<Animator>();
    const auto wave = [&] {
        for (const Ref<Animator>& each : {animator, second}) {
            each->Play("Wave");
            each->SetLayerWeight(1, 1);
            each->Update(2);
        }
    };
    wave();
    const Ref<Node> missing = Node::Create("Missing", figure);
    animator->Rebind();
    second->Rebind();
    wave();
    EXPECT_LT(Distance(missing->GetTransform().LocalPosition(), Vector3(0, 1, 0)), 1e-3f);
    EXPECT_NEAR(ArmSwing(), 80, 0.1f);
    EXPECT_NEAR(other->Find("Arm")->GetTransform().LocalEulerAngles().x, 80, 0.1f);
    EXPECT_FALSE(other->Find("Missing"));

    // Its rest pose was taken when it was bound, so the pose goes back there.
    animator->WriteDefaultValues();
    EXPECT_LT(Distance(missing->GetTransform().LocalPosition(), Vector3()), 1e-3f);
}

// A held pose gives the same turn every step, and must still put back a bone that something else turned meanwhile.
TEST_F(Animated, HeldPoseIsAppliedAgainAfterTheBoneWasTurned) {
    animator->Play("Wave");
    animator->SetLayerWeight(1, 1);
    animator->Update(2);
    EXPECT_NEAR(ArmSwing(), 80, 0.1f);
    figure->Find("Arm")->GetTransform().SetLocalRotation(Euler(10, 0, 0));
    animator->Update(1);
    EXPECT_NEAR(ArmSwing(), 80, 0.1f);
}

// Layers that play nothing, whether out of weight or in an empty state, must leave the others' pose to the bit.
TEST_F(Animated, LayersThatPlayNothingLeaveThePoseToTheBit) {
    Content::AddText("emptier", R"(
type: AnimatorController
parameters: {X: 0, Y: 0, Moving: false}
layers:
  - {states: {Idle: {clip: clips/idle}, Move: {blend: [X, Y], clips: [{clip: clips/ahead, at: [0, 1]}, {clip: clips/aside, at: [1, 0]}]}}, transitions: [{from: Idle, to: Move, when: Moving, fade: 0.3}]}
  - {weight: 0, states: {Wave: {clip: clips/wave}}}
  - {additive: true, states: {Still: {}}})");
    Content::AddText("plain", R"(
type: AnimatorController
parameters: {X: 0, Y: 0, Moving: false}
layers:
  - {states: {Idle: {clip: clips/idle}, Move: {blend: [X, Y], clips: [{clip: clips/ahead, at: [0, 1]}, {clip: clips/aside, at: [1, 0]}]}}, transitions: [{from: Idle, to: Move, when: Moving, fade: 0.3}]})");
    const Ref<Node> other = InstantiateContent("figure");
    const Ref<Animator> plain = other->GetComponent<Animator>();
    animator->SetController(Content::Load<AnimatorController>("emptier"));
    plain->SetController(Content::Load<AnimatorController>("plain"));
    for (const Ref<Animator>& each : {animator, plain}) {
        each->SetBool("Moving", true);
        each->SetFloat("X", 0.3f);
        each->SetFloat("Y", -0.0f);
    }
    for (int step = 0; step < 12; ++step) {
        animator->Update(0.07f);
        plain->Update(0.07f);
        const Vector3 mixed = figure->Find("Hips")->GetTransform().LocalPosition();
        const Vector3 alone = other->Find("Hips")->GetTransform().LocalPosition();
        EXPECT_EQ(std::memcmp(&mixed, &alone, sizeof mixed), 0) << step;
    }
}

// A pose put off comes out to the bit as the step gave it, by the first read of a node's world pose or of anything
// that hangs from one, and once: the figure's own node is not one, a local pose pulls nothing, and a handler may take
// the pull over. Letting go of it, a reset and a new controller forget it.
TEST_F(Animated, APosePutOffIsGivenByItsFirstReaderOnce) {
    const Ref<Node> other = InstantiateContent("figure");
    const Ref<Animator> whole = other->GetComponent<Animator>();
    Transform& arm = figure->Find("Arm")->GetTransform();
    const Ref<Node> held = Node::Create("Held", figure->Find("Arm"));
    held->GetTransform().SetLocalPosition({0, -0.5f, 0});
    Node::Create("Held", other->Find("Arm"))->GetTransform().SetLocalPosition({0, -0.5f, 0});
    const auto step = [&](int at) {
        for (const Ref<Animator>& each : {animator, whole}) {
            each->SetBool("Moving", true);
            each->SetFloat("X", 0.1f * at);
            each->SetLayerWeight(1, 0.2f * at);
            each->Update(0.13f);
        }
    };
    const auto expectAlike = [&](const char* name, int at) {
        const Vector3 mine = figure->Find(name)->GetTransform().Position();
        const Vector3 theirs = other->Find(name)->GetTransform().Position();
        EXPECT_EQ(std::memcmp(&mine, &theirs, sizeof mine), 0) << name << at;
    };
    step(0);
    animator->SetPosing(false);

    step(1);
    const Quaternion before = arm.LocalRotation();
    animator->PoseWhenRead();
    EXPECT_TRUE(animator->PoseAwaitsReading());
    (void)figure->GetTransform().Position();
    EXPECT_EQ(arm.LocalRotation(), before) << "the figure's own node";
    expectAlike("Held", 1);
    EXPECT_FALSE(animator->PoseAwaitsReading());
    EXPECT_NE(arm.LocalRotation(), before);

    int taken = 0;
    animator->PoseRead.Add(this, [&] {
        ++taken;
        // A handler reads and writes the branch as it likes, and pulls nothing again.
        (void)arm.Position();
        animator->PoseLastStep();
    });
    for (int at = 2; at < 5; ++at) {
        step(at);
        animator->PoseWhenRead();
        (void)arm.LocalRotation();
        EXPECT_EQ(taken, at - 2);
        if (at == 2) held->GetTransform().SetPosition(held->GetTransform().Position());
        if (at == 3) (void)held->GetTransform().InverseTransformPoint({});
        if (at == 4) (void)held->GetTransform().RotationAlone();
        EXPECT_EQ(taken, at - 1);
        expectAlike("Arm", at);
        EXPECT_EQ(taken, at - 1) << "once";
    }

    step(5);
    for (const auto forget : {+[](Animator& animator) { animator.ForgetPoseWhenRead(); },
                              +[](Animator& animator) { animator.WriteDefaultValues(); },
                              +[](Animator& animator) {
                                  const Ref<AnimatorController> controller = animator.Controller();
                                  animator.SetController({});
                                  animator.SetController(controller);
                              }}) {
        animator->PoseWhenRead();
        forget(*animator);
        EXPECT_FALSE(animator->PoseAwaitsReading());
        (void)held->GetTransform().Position();
    }
    EXPECT_EQ(taken, 3);
}

// Between a step and what its caller does after it, the step's pose is shown and still counts as unposed.
TEST_F(Animated, AStepShownIsStillUnposed) {
    Transform& hips = figure->Find("Hips")->GetTransform();
    animator->SetPosing(false);
    animator->SetBool("Moving", true);
    animator->SetFloat("Y", 1);
    animator->Update(0.4f);
    const uint32_t steps = animator->Steps();
    const Vector3 rest = hips.LocalPosition();
    animator->ShowLastStep();
    const Vector3 shown = hips.LocalPosition();
    EXPECT_NE(shown, rest);
    hips.SetLocalPosition(rest);
    animator->PoseLastStep();
    EXPECT_EQ(hips.LocalPosition(), shown);
    animator->Update(0.1f);
    EXPECT_EQ(animator->Steps(), steps + 1);
}

// Without posing, the states, root motion and events play on while every node keeps its pose; the last such step's pose
// comes out later to the bit as the step would have given it, and posing again carries on alike.
TEST_F(Animated, StepsWithoutPosingPlayOnAndTheirPoseComesLaterToTheBit) {
    const Ref<Node> other = InstantiateContent("figure");
    const Ref<Animator> whole = other->GetComponent<Animator>();
    std::string steps, otherSteps;
    animator->ClipEvent.Add(this, [&](const std::string& call, int value) { steps += call + std::to_string(value); });
    whole->ClipEvent.Add(this, [&](const std::string& call, int value) { otherSteps += call + std::to_string(value); });
    Transform& hips = figure->Find("Hips")->GetTransform();
    Transform& arm = figure->Find("Arm")->GetTransform();
    const auto step = [&](int at) {
        for (const Ref<Animator>& each : {animator, whole}) {
            each->SetBool("Moving", at < 6);
            each->SetFloat("X", 0.1f * at);
            each->SetFloat("Y", 0.6f);
            each->SetLayerWeight(1, 0.7f);
            if (at == 7) each->SetTrigger("Turn");
            each->Update(0.13f);
        }
    };
    const auto expectAlike = [&](const Transform& mine, const char* name, int at) {
        const Transform& theirs = other->Find(name)->GetTransform();
        const Vector3 position = mine.LocalPosition(), otherPosition = theirs.LocalPosition();
        const Quaternion rotation = mine.LocalRotation(), otherRotation = theirs.LocalRotation();
        EXPECT_EQ(std::memcmp(&position, &otherPosition, sizeof position), 0) << name << at;
        EXPECT_EQ(std::memcmp(&rotation, &otherRotation, sizeof rotation), 0) << name << at;
    };

    step(0);
    animator->SetPosing(false);
    const Vector3 held = hips.LocalPosition();
    for (int at = 1; at < 10; ++at) {
        step(at);
        EXPECT_EQ(hips.LocalPosition(), held) << at;
        const Quaternion turned = figure->GetTransform().Rotation(), otherTurned = other->GetTransform().Rotation();
        EXPECT_EQ(std::memcmp(&turned, &otherTurned, sizeof turned), 0) << at;
    }
    EXPECT_EQ(steps, otherSteps);
    EXPECT_FALSE(steps.empty());

    animator->PoseLastStep();
    expectAlike(hips, "Hips", 10);
    expectAlike(arm, "Arm", 10);
    animator->SetPosing(true);
    step(10);
    expectAlike(hips, "Hips", 11);
    expectAlike(arm, "Arm", 11);
}

// A kept step's pose comes out to the bit as that step gave it, after further steps without posing and after a reset,
// and only once, whether it was posed or not; the last step's own pose can still be given after it.
TEST_F(Animated, AKeptStepIsPosedAsItsStepGaveItAfterFurtherStepsAndAReset) {
    const Ref<Node> other = InstantiateContent("figure");
    const Ref<Animator> whole = other->GetComponent<Animator>();
    const char* const bones[] = {"Hips", "Arm"};
    struct Pose {
        Vector3 position[2];
        Quaternion rotation[2];
    };
    const auto poseOf = [&](const Ref<Node>& root) {
        Pose pose;
        for (int bone = 0; bone < 2; ++bone) {
            const Transform& joint = root->Find(bones[bone])->GetTransform();
            pose.position[bone] = joint.LocalPosition();
            pose.rotation[bone] = joint.LocalRotation();
        }
        return pose;
    };
    const auto expectPose = [&](const Pose& expected, const char* when) {
        const Pose pose = poseOf(figure);
        EXPECT_EQ(std::memcmp(&pose, &expected, sizeof pose), 0) << when;
    };
    const auto step = [&](int at) {
        for (const Ref<Animator>& each : {animator, whole}) {
            each->SetBool("Moving", at > 1);
            each->SetFloat("X", 0.07f * at);
            each->SetFloat("Y", 0.5f);
            each->SetLayerWeight(1, 0.1f * at);
            each->Update(0.11f);
        }
        return poseOf(other);
    };

    step(0);
    animator->SetPosing(false);
    step(1);
    const Pose kept = step(2);
    animator->KeepLastStep();
    step(3);
    const Pose last = step(4);
    const Pose before = poseOf(figure);
    animator->PoseKeptStep();
    expectPose(kept, "after further steps");
    animator->PoseLastStep();
    expectPose(last, "the last step after the kept one");
    animator->PoseKeptStep();
    expectPose(last, "a kept step is given once");
    EXPECT_NE(std::memcmp(&before, &kept, sizeof kept), 0);

    const Pose keptLast = step(5);
    animator->KeepLastStep();
    animator->PoseKeptStep();
    expectPose(keptLast, "kept as the last step");
    animator->SetPosing(true);
    const Pose posed = step(6);
    animator->KeepLastStep();
    step(7);
    animator->PoseKeptStep();
    expectPose(posed, "a step that was posed");

    const Pose beforeReset = step(8);
    animator->KeepLastStep();
    animator->WriteDefaultValues();
    whole->WriteDefaultValues();
    animator->PoseKeptStep();
    expectPose(beforeReset, "after a reset");
}

// A step taken without posing is forgotten once the figure goes back to its defaults or takes another controller: its
// pose is not given afterwards, neither over the rest pose nor from clips that the new controller does not bind.
TEST_F(Animated, AStepWithoutPosingIsForgottenOnceTheFigureStartsAgain) {
    Transform& hips = figure->Find("Hips")->GetTransform();
    const Vector3 rest = hips.LocalPosition();
    const auto stepUnposed = [&] {
        animator->SetPosing(true);
        animator->SetFloat("Y", 1);
        animator->SetBool("Moving", true);
        animator->Update(0.5f);
        animator->SetPosing(false);
        animator->Update(0.5f);
    };

    stepUnposed();
    animator->WriteDefaultValues();
    ASSERT_EQ(hips.LocalPosition(), rest);
    animator->PoseLastStep();
    EXPECT_EQ(hips.LocalPosition(), rest) << "over the rest pose";

    Content::AddText("other", R"(
type: AnimatorController
layers: [{states: {Still: {clip: clips/idle}}}])");
    stepUnposed();
    animator->SetController(Content::Load<AnimatorController>("other"));
    EXPECT_NO_THROW(animator->PoseLastStep()) << "from clips of the controller before";
    EXPECT_EQ(hips.LocalPosition(), rest);
}

// A blend's length follows its weights: one that moves over to a longer clip slows down from that step on.
TEST_F(Animated, ABlendThatMovesOverToALongerClipSlowsDownAtOnce) {
    Content::AddText("lengths", R"(
type: AnimationClip
each:
  quick: {loop: true, length: 1, position: {Hips: [0]}, events: [{at: 0.5, call: Quick}]}
  slow: {loop: true, length: 2, position: {Hips: [0]}, events: [{at: 0.5, call: Slow}]})");
    Content::AddText("paced", R"(
type: AnimatorController
parameters: {X: 0}
layers: [{states: {Move: {blend: X, clips: [{clip: lengths/quick, at: 0}, {clip: lengths/slow, at: 1}]}}}])");
    animator->SetController(Content::Load<AnimatorController>("paced"));
    std::vector<std::string> calls;
    animator->ClipEvent.Add(this, [&](const std::string& call, int) { calls.push_back(call); });
    animator->Update(0.1f);
    animator->SetFloat("X", 1);
    int steps = 0;
    while (calls.empty() && steps < 20) {
        animator->Update(0.1f);
        ++steps;
    }
    EXPECT_EQ(calls, std::vector<std::string>{"Slow"});
    // From a tenth of the way, at a twentieth a step.
    EXPECT_GE(steps, 8);
    EXPECT_LE(steps, 9);
}

TEST_F(Animated, ClipPlayerRunsToTheEndAndStops) {
    Content::AddText("prop", "{ClipPlayer: {clip: clips/wave}, children: [{name: Arm}]}");
    figure = InstantiateContent("prop");
    Loop::RunFor(0.5f);
    EXPECT_NEAR(ArmSwing(), 40, 2);
    Loop::RunFor(0.6f);
    EXPECT_FALSE(figure->GetComponent<ClipPlayer>()->IsPlaying());
    EXPECT_NEAR(ArmSwing(), 80, 0.1f);
}

TEST(AnimatorController, UnknownNamesAreContentErrors) {
    int file = 0;
    for (const char* layer :
         {"{states: {A: {}}, transitions: [{to: B}]}", "{states: {A: {}}, transitions: [{to: A, when: Nope}]}",
          "{states: {A: {blend: Nope}}}", "{states: {A: {clip: nope}}}"}) {
        Content::AddText(std::to_string(++file), std::string("{type: AnimatorController, layers: [") + layer + "]}");
        EXPECT_THROW(Content::LoadAsset(std::to_string(file)), ContentError) << layer;
    }
}

// A clip samples all its tracks together from keys laid out apart from the tracks; each value must be the track's own.
TEST(AnimationClip, SamplingAllTracksGivesEachTracksOwnValueToTheBit) {
    Content::AddText("mixed", R"(
type: AnimationClip
each:
  looped:
    loop: true
    position: {Hips: [-0.08, -0.06, -0.05, 0], Chest: {0.2: [0, 1, 0], 0.7: [0, -1, 2]}, Arm: [[-0.0, 2, 0]]}
    rotation: {Hips: [[0, 5, 2], [0, 5, -2]], Leg: [10, 20, 40, 30], Arm: [[0, 30, 1], [4, 30, 1]], Head: []}
    scale: {Leg: [1.5]}
  straight: {smooth: false, rotation: {Arm: [0, 80], Leg: {0: 0, 1: [0, 360, 0]}, Head: [[-0.0, 3, 0]]}})");
    for (const char* name : {"mixed/looped", "mixed/straight"}) {
        const Ref<AnimationClip> clip = Content::Load<AnimationClip>(name);
        std::vector<float> places{NaN};
        for (float phase = -0.25f; phase < 1.3f; phase += 0.0125f) places.push_back(clip->Wrapped(phase));
        for (const float place : places) {
            size_t sampled = 0;
            clip->SampleTracks(place, [&](size_t track, Vector3 value) {
                const Vector3 own = clip->Tracks()[track].Sample(place);
                EXPECT_EQ(track, sampled++);
                EXPECT_EQ(std::memcmp(&value, &own, sizeof value), 0) << name << " " << track << " at " << place;
            });
            EXPECT_EQ(sampled, clip->Tracks().size());

            // Listed, only those tracks are handed over, in the order listed, and one the clip lacks is passed over;
            // a list of times left out of those given is searched track by track.
            const std::vector<uint32_t> listed{2, 0, 999};
            for (const uint32_t lists : {clip->ListsOf(listed), 0u}) {
                std::vector<size_t> handed;
                clip->SampleTracks(
                    place,
                    [&](size_t track, Vector3 value) {
                        const Vector3 own = clip->Tracks()[track].Sample(place);
                        handed.push_back(track);
                        EXPECT_EQ(std::memcmp(&value, &own, sizeof value), 0)
                            << name << " " << track << " at " << place;
                    },
                    listed, lists);
                EXPECT_EQ(handed, (std::vector<size_t>{2, 0}));
            }
        }
    }
}

// A clip moves its model only by its move and turn keys, each of which alone is enough.
TEST(AnimationClip, RootMotionComesFromMoveOrTurnKeysAlone) {
    Content::AddText("motions", R"(
type: AnimationClip
each:
  still: {loop: true, position: {Hips: [[0, 0, 1]]}}
  turning: {turn: [0, 90]}
  moving: {loop: true, move: [[0, 0, 0], [0, 0, 2]]})");
    const RootMotion still = Content::Load<AnimationClip>("motions/still")->MotionAt(-1.5f);
    const RootMotion zero{Vector3(), 0};
    EXPECT_EQ(std::memcmp(&still.move, &zero.move, sizeof zero.move), 0);
    EXPECT_EQ(std::memcmp(&still.turn, &zero.turn, sizeof zero.turn), 0);
    const RootMotion turning = Content::Load<AnimationClip>("motions/turning")->MotionAt(0.5f);
    EXPECT_NEAR(turning.turn, 45, 1e-3f);
    EXPECT_EQ(turning.move, Vector3());
    const RootMotion moving = Content::Load<AnimationClip>("motions/moving")->MotionAt(1.5f);
    EXPECT_GT(moving.move.z, 2);
    EXPECT_EQ(moving.turn, 0);
}

TEST(Curve, PassesThroughItsKeysWithoutOvershoot) {
    const Curve curve({{0, 0}, {0.1f, 0.9f}, {0.8f, 1}, {1, 0}});
    for (float time = -0.5f; time < 1.5f; time += 0.01f)
        EXPECT_TRUE(curve.Evaluate(time) >= 0 && curve.Evaluate(time) <= 1) << time;
    EXPECT_FLOAT_EQ(curve.Evaluate(0.1f), 0.9f);
    EXPECT_EQ(Curve().Evaluate(0.5f), 0);

    const Curve level({{0, 2}, {0.5f, 2}, {1, 2}});
    for (const float time : {-1.0f, 0.0f, 0.3f, 0.5f, 1.0f, 2.0f, NaN}) EXPECT_EQ(level.Evaluate(time), 2) << time;
}

}
}
