/*
 * Builds a small figure from text and checks the limb and aim solvers by where its bones end up. A
 * test sets a target, weight or offset on a solver, calls Update, and reads the transforms that
 * the solve has changed in place. Each test gets a figure of its own, but within a test the pose
 * and the solver's settings carry over from one solve to the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "platform/animation/ik/aim_solver.h"
#include "platform/animation/ik/limb_solvers.h"
#include "platform/assets/content.h"
#include "platform/assets/instantiate.h"

namespace Engine {
namespace {

class Figure : public testing::Test {
protected:
    // The root is turned and Sight is tilted against its parent, so a solver that mixed up local
    // and world axes would miss. Forearm hangs 0.3 below Arm and Hand 0.28 below Forearm, which
    // lets the hand reach points from 0.02 to 0.58 away from Arm.
    Figure() {
        Content::AddText("figure", R"(
rotation: [0, 25, 0]
AimSolver: {chain: [{bone: Spine, weight: 0.4}, {bone: Chest}], aimed: Sight, poleTarget: Pole, poleWeight: 1}
BipedSolver: {leftArm: {upper: Arm, middle: Forearm, end: Hand}}
children:
  - {name: Pole, position: [0, 100, 0]}
  - name: Spine
    position: [0, 1, 0]
    children:
      - name: Chest
        position: [0, 0.4, 0]
        children:
          - {name: Sight, position: [0.2, 0, 0.6], rotation: [10, -15, 20]}
          - name: Arm
            position: [-0.2, 0.1, 0]
            children: [{name: Forearm, position: [0, -0.3, 0], children: [{name: Hand, position: [0, -0.28, 0]}]}])");
        figure = InstantiateContent("figure");
    }

    Transform& Joint(const char* name) { return figure->Find(name)->GetTransform(); }

    Ref<Node> figure;
};

TEST_F(Figure, HandReachesItsTargetAndKeepsItsRotation) {
    BipedSolver& solver = *figure->GetComponent<BipedSolver>();
    const Quaternion rotation = Joint("Hand").Rotation();
    solver.LeftHandEffector().positionWeight = 1;
    // The offsets are about 0.46, 0.2 and 0.44 long, within the arm's reach, so the hand can meet
    // each target.
    for (const Vector3& offset : {Vector3(0.2f, -0.1f, 0.4f), {0, -0.2f, 0}, {-0.3f, 0.3f, 0.1f}}) {
        solver.LeftHandEffector().position = Joint("Arm").Position() + offset;
        solver.Update();
        EXPECT_LT(Distance(Joint("Hand").Position(), solver.LeftHandEffector().position), 0.01f);
        EXPECT_LT(Angle(Joint("Hand").Rotation(), rotation), 1);
    }
    // Five units away is out of reach: the arm can only straighten towards the target, which
    // leaves the hand 0.3 + 0.28 = 0.58 from Arm.
    solver.LeftHandEffector().position = Joint("Arm").Position() + Axis::Forward * 5.0f;
    solver.Update();
    EXPECT_LT(Distance(Joint("Hand").Position(), Joint("Arm").Position() + Axis::Forward * 0.58f), 0.01f);
}

TEST_F(Figure, OffsetsLastOneSolveAndNeverPileUp) {
    BipedSolver& solver = *figure->GetComponent<BipedSolver>();
    const Vector3 rest = Joint("Hand").Position();
    for (int i = 0; i < 3; ++i) {
        // Set anew in each round because a solve uses it up. If the rounds added up, the third
        // would end 0.3 above rest instead of 0.1.
        solver.LeftHandEffector().positionOffset = {0, 0.1f, 0};
        solver.Update();
        EXPECT_LT(Distance(Joint("Hand").Position(), rest + Vector3(0, 0.1f, 0)), 0.01f);
    }
    solver.Update();
    EXPECT_LT(Distance(Joint("Hand").Position(), rest), 0.001f);
}

TEST_F(Figure, FixingTransformsPutsEachBoneBackInItsDefaultPose) {
    BipedSolver& solver = *figure->GetComponent<BipedSolver>();
    const char* const bones[] = {"Arm", "Forearm", "Hand"};
    // Changes the pose given in the text before Initiate, so the defaults to return to are those
    // of that moment.
    Joint("Forearm").SetLocalRotation(Euler({-40, 0, 0}));
    Joint("Hand").SetLocalPosition({0, -0.3f, 0.05f});
    std::vector<std::pair<Vector3, Quaternion>> defaults;
    for (const char* bone : bones) defaults.emplace_back(Joint(bone).LocalPosition(), Joint(bone).LocalRotation());
    solver.Initiate();

    solver.LeftHandEffector().positionWeight = 1;
    solver.LeftHandEffector().position = Joint("Arm").Position() + Vector3(0.2f, -0.1f, 0.4f);
    solver.Update();
    Joint("Hand").SetLocalPosition({0, -0.2f, 0});
    // Without this check the test would also pass if the solve had turned nothing.
    ASSERT_GT(Angle(Joint("Arm").LocalRotation(), defaults[0].second), 1);
    solver.FixTransforms();
    for (size_t i = 0; i < std::size(bones); ++i) {
        EXPECT_EQ(Joint(bones[i]).LocalPosition(), defaults[i].first) << bones[i];
        EXPECT_EQ(Joint(bones[i]).LocalRotation(), defaults[i].second) << bones[i];
    }
}

struct Listener : Tracked {
    Listener(std::vector<char>& heard, char name) : heard(&heard), name(name) {}

    void Heard() {
        heard->push_back(name);
        // Emptied before it is called, so it runs only once: a second run would add the late
        // listener again.
        if (then) std::exchange(then, {})();
    }

    std::vector<char>* heard;
    char name;
    std::function<void()> then;
};

TEST_F(Figure, PostUpdateListenersRunInOrderWhileTheyLiveAndOnesAddedMeanwhileWait) {
    BipedSolver& solver = *figure->GetComponent<BipedSolver>();
    std::vector<char> heard;
    auto first = std::make_unique<Listener>(heard, 'a');
    Listener second(heard, 'b'), late(heard, 'c');
    second.then = [&] { solver.PostUpdate.Add(&late, &Listener::Heard); };
    solver.PostUpdate.Add(first.get(), &Listener::Heard);
    solver.PostUpdate.Add(&second, &Listener::Heard);

    solver.Update();
    EXPECT_EQ(heard, (std::vector<char>{'a', 'b'}));
    // Destroyed while still subscribed, so the second update may add only 'b' and 'c' to the 'a'
    // and 'b' already heard.
    first.reset();
    solver.Update();
    EXPECT_EQ(heard, (std::vector<char>{'a', 'b', 'b', 'c'}));
}

TEST_F(Figure, WeaponPointsAtItsTargetUpright) {
    AimSolver& solver = *figure->GetComponent<AimSolver>();
    // Measured from where Sight is after the solve, since turning the spine also moves it.
    const auto miss = [&] { return Angle(Joint("Sight").Forward(), solver.IkPosition() - Joint("Sight").Position()); };
    for (const Vector3& target : {Vector3(0, 1.5f, 30), {3, 0, 1}, {-6, 6, 8}}) {
        solver.SetIkPosition(target);
        solver.Update();
        EXPECT_LT(miss(), 1);
        EXPECT_NEAR(Joint("Sight").Right().y, 0, 0.03f);
    }
    // With no weight the chest must lose the turn of the last solve and return to its unrotated
    // default.
    solver.SetPositionWeight(0);
    solver.Update();
    EXPECT_LT(Angle(Joint("Chest").LocalRotation(), Quaternion()), 0.1f);
}

}
}
