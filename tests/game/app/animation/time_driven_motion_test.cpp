#include "game/app/animation/time_driven_motion.h"

#include <gtest/gtest.h>

#include "platform/assets/content.h"
#include "platform/assets/instantiate.h"
#include "platform/base/clock.h"
#include "platform/base/loop.h"

namespace GameLayer::Utils::Animation {
namespace {

using Engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float degrees) {
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(actual[axis], expected[axis], degrees) << "axis " << axis;
}

// Angles compared as rotations, so that 350 and -10 count as one.
void ExpectSameRotation(Engine::Quaternion actual, Vector3 expectedDegrees) {
    EXPECT_NEAR(std::abs(glm::dot(actual, Engine::Euler(expectedDegrees))), 1.0f, 1e-5f);
}

TEST(TimeDrivenMotion, TheAngleFollowsTheClockAndStopsWithIt) {
    Engine::Content::AddText("spinner", "AroundRotationControl: {axis: [0, 0, 1], angleSpeed: 36}");
    Engine::Content::AddText("still", "AroundRotationControl: {angleSpeed: 0}");
    const auto first = Engine::InstantiateContent("spinner");
    Engine::Loop::RunFor(0.5f);
    const auto second = Engine::InstantiateContent("spinner");
    second->GetTransform().SetLocalRotation(Engine::Euler({0, 90, 0}));
    const auto still = Engine::InstantiateContent("still");
    still->GetTransform().SetLocalRotation(Engine::Euler({10, 0, 0}));
    Engine::Loop::RunFor(1);

    // The same angle whatever each started at, as the time says.
    const float degrees = Engine::Time::Now() * 36;
    ExpectSameRotation(first->GetTransform().LocalRotation(), {0, 0, degrees});
    ExpectSameRotation(second->GetTransform().LocalRotation(), {0, 0, degrees});
    ExpectSameRotation(still->GetTransform().LocalRotation(), {0, 0, 0});

    Engine::Time::SetScale(0);
    const Engine::Quaternion stopped = first->GetTransform().LocalRotation();
    Engine::Loop::RunFor(1);
    EXPECT_EQ(first->GetTransform().LocalRotation(), stopped);
    Engine::Time::SetScale(1);
}

TEST(TimeDrivenMotion, EachShakenAxisSwingsBetweenItsEnds) {
    // x swings from 10 to 30 and back in 4 seconds; y has no duration, and z equal ends.
    Engine::Content::AddText(
        "shaker", "CameraShaker: {fromRotation: [10, 20, 5], toRotation: [30, 40, 5], duration: [2, -1, 3]}");
    const auto shaker = Engine::InstantiateContent("shaker");
    const auto at = [&](float seconds) {
        Engine::Loop::RunFor(seconds - Engine::Time::Now());
        return shaker->GetTransform().EulerAngles();
    };
    const float start = std::ceil(Engine::Time::Now() / 4) * 4 + 4;

    // The middle of the swing is where it moves fastest, so a frame's length matters there.
    ExpectNear(at(start), {20, 0, 5}, 0.5f);
    ExpectNear(at(start + 1), {30, 0, 5}, 0.05f);
    ExpectNear(at(start + 3), {10, 0, 5}, 0.05f);
}

}
}
