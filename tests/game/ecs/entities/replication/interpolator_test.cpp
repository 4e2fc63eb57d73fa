/*
 * Checks that remote transforms are blended between received samples, by adding a few samples and
 * comparing lookups at chosen times with values worked out by hand.
 */
#include "game/ecs/entities/replication/interpolator.h"

#include <gtest/gtest.h>

namespace InterpolatorTest {

using GameLayer::Network::Interpolator;

TEST(RemoteTransform, IsBlendedBetweenSamplesAndNeverExtrapolated) {
    Interpolator interpolator;
    Interpolator::TransformSnapshot shown;
    EXPECT_FALSE(interpolator.Interpolate(1, shown));

    interpolator.AddSample(1, 1.25f, {{10, 0, 0}, {2, 0, 0}, Engine::Euler(0, 0, 0)});
    // With a single sample, even a time before it returns that sample.
    ASSERT_TRUE(interpolator.Interpolate(-5, shown));
    EXPECT_EQ(shown.Velocity().x, 2);

    interpolator.AddSample(2, 2.25f, {{20, 0, 0}, {4, 0, 0}, Engine::Euler(0, 90, 0)});
    interpolator.AddSample(3, 3.25f, {{40, 0, 0}, {8, 0, 0}, Engine::Euler(0, 90, 0)});
    // Time 2.25 lies a quarter of the way from 20 to 40, which gives 25. A miss resets the
    // snapshot, and a time exactly on sample 2 or past the last one gives zero velocity.
    const struct {
        float Time;
        bool Found;
        float Position, Velocity, Yaw;
    } cases[] = {{0.5f, false, 0, 0, 0}, {1, false, 0, 0, 0},      {1.5f, true, 15, 3, 45},
                 {2, true, 20, 0, 90},   {2.25f, true, 25, 5, 90}, {9, true, 40, 0, 90}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Time);
        EXPECT_EQ(interpolator.Interpolate(each.Time, shown), each.Found);
        EXPECT_FLOAT_EQ(shown.Position().x, each.Position);
        EXPECT_FLOAT_EQ(shown.Velocity().x, each.Velocity);
        EXPECT_TRUE(Engine::Near(shown.LookRotation(), Engine::Euler(0, each.Yaw, 0)));
    }

    float time = 10;
    interpolator.ToInterpolationTime(time);
    // 0.25 is the gap between the two times passed with each sample.
    EXPECT_FLOAT_EQ(time, 10 - (interpolator.UpdateTime() + 0.25f) * 1.03f);
}

}
