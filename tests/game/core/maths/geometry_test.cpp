/*
 * Checks rotation, easing, spline, noise, barycentric, triangulation and spread helpers against
 * values that can be worked out by hand. Small helpers build rotations and compare them without
 * regard to sign, and collect points from sequences that may run on. The smoothing tests also
 * share the engine's virtual clock, which they must step before each smoothing call they measure.
 * A few tests compare exact float bits, so there even the order of operations is part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include "game/core/maths/barycentric_coordinates.h"
#include "game/core/maths/cubic_noise.h"
#include "game/core/maths/interpolation.h"
#include "game/core/maths/quaternion_math.h"
#include "game/core/maths/shooting_utility.h"
#include "game/core/maths/triangulation.h"
#include "platform/base/clock.h"
#include "platform/base/errors.h"

namespace Utility::Maths {
namespace {

using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

// The axis must have unit length, as glm::angleAxis does not normalize it.
Quaternion TurnAbout(Vector3 axis, float degrees) { return glm::angleAxis(glm::radians(degrees), axis); }
// The absolute value makes q and -q equal, since they turn a vector alike. The dot product is the
// cosine of half the angle between them, so the limit lets through about 0.16 degrees.
bool IsSameRotation(const Quaternion& a, const Quaternion& b) { return std::abs(glm::dot(a, b)) > 0.999999f; }
bool IsClose(Vector3 a, Vector3 b) { return glm::distance(a, b) < 1e-4f; }

std::vector<Vector3> FirstPoints(const PointSequence& sequence, size_t limit = 100) {
    std::vector<Vector3> points;
    for (const Vector3 point : sequence) {
        points.push_back(point);
        // Without the limit, a sequence that does not end, as a closed curve may not, would be
        // collected forever.
        if (points.size() == limit) break;
    }
    return points;
}

}

TEST(QuaternionMath, RotationBetweenVectorsHandlesParallelOnes) {
    const Vector3 x{1, 0, 0};
    EXPECT_TRUE(IsSameRotation(QuaternionMath::FromToRotation(x, {0, 1, 0}), TurnAbout({0, 0, 1}, 90)));
    // The target is twice as long as the source, so lengths must not affect the result.
    EXPECT_TRUE(IsSameRotation(QuaternionMath::FromToRotation(x, 2.0f * x), TurnAbout(x, 0)));
    // Opposite vectors have a zero cross product and thus no axis of their own. For x the half
    // turn goes about y unless the caller passes an axis, which need not have unit length, as the
    // next check shows.
    EXPECT_TRUE(IsSameRotation(QuaternionMath::FromToRotation(x, -x), TurnAbout({0, 1, 0}, 180)));
    EXPECT_TRUE(IsSameRotation(QuaternionMath::FromToRotation(x, -x, {0, 0, 2}), TurnAbout({0, 0, 1}, 180)));
}

TEST(QuaternionMath, ShortestAngleNeverExceedsAHalfTurn) {
    Vector3 axis;
    float angle = 0;
    // A turn of 270 degrees about +y is the same as 90 degrees about -y, so the axis flips along
    // with the angle.
    QuaternionMath::GetShortestAngleAxisBetween(TurnAbout({0, 1, 0}, 0), TurnAbout({0, 1, 0}, 270), axis, angle);
    EXPECT_NEAR(angle, 90, 1e-3f);
    EXPECT_TRUE(IsClose(axis, {0, -1, 0}));
}

TEST(QuaternionMath, AngularVelocityConvertsBothWays) {
    const Quaternion quarter = TurnAbout({0, 0, 1}, 90);
    // A quarter turn in half a second is (Pi / 2) / 0.5 = Pi radians per second. Over the 0.01
    // seconds integrated below that adds 1.8 degrees, which gives 91.8.
    const Vector3 velocity = QuaternionMath::AngularVelocity(TurnAbout({0, 0, 1}, 0), quarter, 0.5f);
    EXPECT_TRUE(IsClose(velocity, {0, 0, MathUtils::Pi}));
    EXPECT_TRUE(IsSameRotation(QuaternionMath::DeltaRotation(velocity, 0.5f), quarter));

    const Quaternion derived = QuaternionMath::AngularVelocityToDerived(quarter, {1, 2, 3});
    EXPECT_TRUE(IsClose(QuaternionMath::DerivedToAngularVelocity(quarter, derived), {1, 2, 3}));
    EXPECT_TRUE(
        IsSameRotation(QuaternionMath::IntegrateRotation(quarter, velocity, 0.01f), TurnAbout({0, 0, 1}, 91.8f)));
}

namespace {

// One frame of the virtual clock, 1/60 of a second long.
void StepSixtieth() {
    Engine::Time::Spend(1.0 / 60);
    Engine::Time::BeginFrame();
}

}

TEST(QuaternionMath, SmoothDampTakesTheShorterWayAndDoesNotOvershoot) {
    // SmoothDamp takes no time step as an argument, so a frame of known length has to begin before
    // the first call.
    StepSixtieth();
    ASSERT_EQ(Engine::Time::Delta(), 1.0f / 60);

    const Quaternion rot = TurnAbout({0, 0, 1}, 30);
    Quaternion derived(0, 0, 0, 0);
    // The target is the same rotation with its sign reversed. The sign has to be matched before
    // the difference is taken, or the derivative would pick up speed for a turn of no size.
    const Quaternion same = QuaternionMath::SmoothDamp(rot, -rot, derived, 0.2f);
    EXPECT_TRUE(IsSameRotation(same, rot));
    EXPECT_EQ(derived, Quaternion(0, 0, 0, 0));

    const Quaternion target = TurnAbout({0, 1, 0}, 60);
    Quaternion current = rot;
    float distance = 1 - std::abs(glm::dot(current, target));
    // 120 frames are two seconds, ten times the smoothing time of 0.2. The distance may not grow
    // from one frame to the next beyond rounding, so swinging past the target and back would fail.
    for (int frame = 0; frame < 120; ++frame) {
        StepSixtieth();
        current = QuaternionMath::SmoothDamp(current, target, derived, 0.2f);
        const float next = 1 - std::abs(glm::dot(current, target));
        EXPECT_LE(next, distance + 1e-6f) << frame;
        distance = next;
    }
    EXPECT_LT(distance, 1e-4f);
}

// The derivative loses its part along the result as r * (derived . r) / (r . r), in that order.
TEST(QuaternionMath, SmoothDampKeepsTheOrderOfItsProjection) {
    Quaternion current = glm::angleAxis(0.07f, glm::normalize(Vector3(1, 2, 3)));
    const Quaternion target = glm::angleAxis(1.0f, Vector3(0, 1, 0));
    Quaternion derived(0, 0, 0, 0);
    for (int frame = 0; frame < 3; ++frame) {
        StepSixtieth();
        // The frame length is compared exactly because the bits expected below depend on it.
        ASSERT_EQ(Engine::Time::Delta(), 1.0f / 60);
        current = QuaternionMath::SmoothDamp(current, target, derived, 0.2f);
    }
    // Hexadecimal literals give the floats exactly. Regrouping the arithmetic can change a last
    // bit and fail here even if the motion looks the same.
    EXPECT_EQ(derived.x, -0x1.a72ebp-6f);
    EXPECT_EQ(derived.y, 0x1.692d22p+0f);
    EXPECT_EQ(derived.w, -0x1.5407eep-4f);
}

TEST(Interpolation, EasesRunFromStartOverTheDistance) {
    using Type = Interpolation::EaseType;
    // The loop starts at 0 and ends at EaseInOutCirc, so an ease numbered after that one would go
    // untested until the bound moves.
    for (int type = 0; type <= static_cast<int>(Type::EaseInOutCirc); ++type) {
        const auto ease = Interpolation::Ease(static_cast<Type>(type));
        // The arguments are start, distance and time, so an ease ends at 2 + 1 = 3. The tolerance
        // is wide because the exponential eases miss their ends slightly: EaseInOutExpo gives
        // 1/2048 at time 0.
        EXPECT_NEAR(ease(2, 1, 0), 2, 1e-3f) << type;
        EXPECT_NEAR(ease(2, 1, 1), 3, 1e-3f) << type;
    }
    // Each share follows from the curve's formula: EaseInOutCubic at 0.25 is 4 * 0.25^3 = 0.0625,
    // EaseOutSine at 1/3 is sin(30 degrees) = 0.5, and EaseOutCirc at 0.4 is sqrt(1 - 0.6^2) =
    // 0.8.
    const std::tuple<Type, float, float> cases[] = {
        {Type::EaseInOutCubic, 0.25f, 0.0625f}, {Type::EaseInOutCubic, 0.75f, 0.9375f},
        {Type::EaseOutQuad, 0.5f, 0.75f},       {Type::EaseInQuint, 0.5f, 0.03125f},
        {Type::EaseOutSine, 1.0f / 3, 0.5f},    {Type::EaseInOutExpo, 0, 1.0f / 2048},
        {Type::EaseOutCirc, 0.4f, 0.8f}};
    for (const auto& [type, t, share] : cases) EXPECT_NEAR(Interpolation::Ease(type)(0, 1, t), share, 1e-6f);
    EXPECT_THROW(Interpolation::Ease(static_cast<Type>(22)), Engine::ArgumentOutOfRangeError);
}

// Each ease rounds as its own formula does, b + c * t * t rather than b + c * (share of t).
TEST(Interpolation, EasesRoundAsTheirOwnFormulas) {
    using Type = Interpolation::EaseType;
    const std::tuple<Type, float, float, float, float> cases[] = {{Type::EaseOutQuad, 0, 1, 0.3f, 0x1.051ebap-1f},
                                                                  {Type::EaseInQuad, 2, 3, 0.56f, 0x1.786c24p+1f},
                                                                  {Type::EaseInSine, 2, 3, 0.68f, 0x1.c701bp+1f},
                                                                  {Type::EaseOutSine, 2, 3, 0.01f, 0x1.060818p+1f},
                                                                  {Type::EaseOutCirc, 2, 3, 0.05f, 0x1.77e76cp+1f}};
    for (const auto& [type, start, distance, t, value] : cases) {
        EXPECT_EQ(Interpolation::Ease(type)(start, distance, t), value) << static_cast<int>(type);
    }
}

TEST(Interpolation, SequencesPassThroughTheirNodesAndCanBeWalkedAgain) {
    const auto linear = Interpolation::Ease(Interpolation::EaseType::Linear);
    const std::vector<Vector3> nodes{{0, 0, 0}, {2, 2, 0}, {4, 0, 0}};

    const PointSequence bezier = Interpolation::GenerateBezier(linear, nodes, 1);
    // One slice adds one point between the two ends. At half time the inner node counts double: x
    // = (0 + 2 * 2 + 4) / 4 = 2 and y = (2 * 2) / 4 = 1, so the curve is only drawn toward that
    // node.
    EXPECT_EQ(FirstPoints(bezier), (std::vector<Vector3>{nodes[0], {2, 1, 0}, nodes[2]}));
    // A second walk over the same object must start from the beginning and not where the first one
    // stopped.
    EXPECT_EQ(FirstPoints(bezier).size(), 3u);
    // A zero float as the last argument gives no points at all, not even the start.
    EXPECT_TRUE(FirstPoints(Interpolation::GenerateEase(linear, nodes[0], nodes[1], 0.0f)).empty());

    const auto open = FirstPoints(Interpolation::GenerateCatmullRom(nodes, 1));
    ASSERT_EQ(open.size(), 5u);
    // The first node also stands in for the neighbour it lacks, so halfway to the second x = (9 *
    // 2 - 4) / 16 = 0.875 and y = 9 * 2 / 16 = 1.125.
    EXPECT_TRUE(IsClose(open[1], {0.875f, 1.125f, 0}));
    EXPECT_TRUE(IsClose(open[4], nodes[2]));
    // Closing the curve adds a segment from the last node to the first. Three segments of two
    // points bring it back to the first node at index 6, and index 8 is already in the second lap.
    const auto closed = FirstPoints(Interpolation::GenerateCatmullRom(nodes, 1, 0.5f, true), 9);
    EXPECT_TRUE(IsClose(closed[6], nodes[0]));
    EXPECT_TRUE(IsClose(closed[8], nodes[1]));
}

TEST(CubicNoise, DependsOnTheSeedAndRepeatsWithItsPeriod) {
    EXPECT_NE(CubicNoise(1, 10).Sample(3.5f), CubicNoise(2, 10).Sample(3.5f));
    EXPECT_FLOAT_EQ(CubicNoise(1, 10).Sample(0), -134775813 * 0x1p-31f * 0.666666f + 0.166666f);
    // The noise repeats after 4 cells of width 10, so 15 and 15 + 40 = 55 give the same sample.
    EXPECT_EQ(CubicNoise(7, 10, 4, 4).Sample(15, 15), CubicNoise(7, 10, 4, 4).Sample(55, 15));
}

TEST(BarycentricCoordinates, PlanarAndSpatialFormsWeighDifferentCorners) {
    BarycentricCoordinates weights;
    EXPECT_TRUE(BarycentricCoordinates::FromTriangle2D({0, 0}, {1, 0}, {0, 1}, {0.25f, 0.125f}, weights));
    // The planar form gives U and V to the second and third corners and leaves W = 0.625 for the
    // first. The spatial form below starts with the first corner, so weights from one cannot be
    // used as if they came from the other. It also ignores the point's height of 5 above the
    // plane.
    EXPECT_EQ(Vector3(weights.U, weights.V, weights.W), Vector3(0.25f, 0.125f, 0.625f));
    EXPECT_TRUE(BarycentricCoordinates::FromTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.25f, 0.125f, 5}, weights));
    EXPECT_EQ(Vector3(weights.U, weights.V, weights.W), Vector3(0.625f, 0.25f, 0.125f));
    EXPECT_FALSE(BarycentricCoordinates::FromTriangle2D({0, 0}, {1, 0}, {0, 1}, {1, 1}, weights));
    // The weights count as valid even after a miss, so only the return value tells whether the
    // point lies inside.
    EXPECT_TRUE(weights.IsValid());
}

TEST(Triangulation, ClockwiseTrianglesFillExactlyTheOutline) {
    // The outlines cover both windings, an inward corner and a corner in the middle of a straight
    // edge. Whatever the input winding, the triangles come out clockwise.
    const std::pair<std::vector<Vector2>, float> cases[] = {{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
                                                            {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3},
                                                            {{{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}, 3},
                                                            {{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 4}};
    for (const auto& [outline, area] : cases) {
        std::vector<int> indices;
        std::vector<Vector2> vertices;
        ASSERT_TRUE(Meshes::Triangulation::Triangulate(outline, indices, vertices));
        EXPECT_EQ(vertices.size(), outline.size());
        // A simple outline of n corners splits into n - 2 triangles, and the corner on the
        // straight edge is counted too.
        ASSERT_EQ(indices.size(), 3 * (outline.size() - 2));

        float filled = 0;
        for (size_t i = 0; i < indices.size(); i += 3) {
            const Vector2 b = vertices[indices[i + 1]] - vertices[indices[i]];
            const Vector2 c = vertices[indices[i + 2]] - vertices[indices[i]];
            // A negative cross product means clockwise with y up. Zero fails as well, so no
            // triangle may be flat.
            EXPECT_LT(b.x * c.y - b.y * c.x, 0);
            filled += (b.y * c.x - b.x * c.y) / 2;
        }
        // The exact comparison works because the corners are small whole numbers, whose half
        // products floats hold without rounding.
        EXPECT_EQ(filled, area);
    }
}

TEST(Triangulation, ASliverIsSplitAlongItsShortDiagonal) {
    std::vector<int> indices;
    std::vector<Vector2> vertices;
    Meshes::Triangulation::Triangulate(std::vector<Vector2>{{0, -1}, {9, 0}, {0, 1}, {-9, 0}}, indices, vertices);
    // The short diagonal joins the two corners with x = 0, so both triangles use both of them,
    // four uses in all. The long diagonal would give only two.
    EXPECT_EQ(std::count_if(indices.begin(), indices.end(), [&](int i) { return vertices[i].x == 0; }), 4);
}

TEST(ShootingUtility, AccuracyGivesTheSpread) {
    EXPECT_FLOAT_EQ(ShootingUtility::AccuracyToSpreadAngle(0.5f), MathUtils::Pi4);
    // The spread is distance * sin(angle), here 10 * sin(30 degrees). The next check runs the
    // other way: accuracy 2/3 means an angle of 30 degrees, and 1 / sin(30 degrees) = 2. Full
    // accuracy has angle zero, hence the infinite distance.
    EXPECT_FLOAT_EQ(ShootingUtility::SpreadByDistance(MathUtils::Pi / 6, 10), 5);
    EXPECT_FLOAT_EQ(ShootingUtility::AccuracyDistance(1, 2.0f / 3), 2);
    EXPECT_EQ(ShootingUtility::AccuracyDistance(1, 1), INFINITY);
}

}
