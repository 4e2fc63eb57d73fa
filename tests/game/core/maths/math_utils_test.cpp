/*
 * Checks the scalar maths helpers, the bit utilities and the big integer root, mostly at their
 * edges: range ends, halves, reversed or empty bounds, NaN, and values that overflow 32 bits. Many
 * expectations settle which of two plausible answers a helper gives, and callers can come to
 * depend on that choice. Where several implementations of one operation exist, they are run on the
 * same inputs and must agree.
 */
#include "game/core/maths/math_utils.h"

#include <gtest/gtest.h>

#include <bit>

#include "game/core/big_integers/big_integer_utils.h"
#include "game/core/maths/bit_math.h"
#include "platform/base/errors.h"

namespace Utility::Maths {

TEST(MathUtils, WrappingKeepsOneEndOfTheRange) {
    // Normalized angles lie in [-180, 180), while NearestAngleBetween uses (-180, 180]. A half
    // turn therefore comes out as -180 here and as 180 there.
    EXPECT_EQ(MathUtils::NormalizeAngle(180), -180);
    EXPECT_EQ(MathUtils::NormalizeAngle(-180), -180);
    EXPECT_EQ(MathUtils::InterpolateAngle(180, 180, 0), 180);
    // The interpolation is plain, (10 + 350) / 2, and does not take the short way through 0.
    EXPECT_EQ(MathUtils::InterpolateAngle(10, 350, 0.5f), 180);
    EXPECT_EQ(MathUtils::NearestAngleBetween(0, 180), 180);
    EXPECT_EQ(MathUtils::NearestAngleBetween(0, 181), -179);
    EXPECT_EQ(MathUtils::ShortenAngleToAnother(350, 10), -10);
    // The result lies within one turn upward from the second angle, so -10 becomes 350 to be no
    // less than 10.
    EXPECT_EQ(MathUtils::NormalizeAngleToAnother(-10, 10), 350);
    // An empty range gives its lower bound, as there is no width to divide by.
    EXPECT_EQ(MathUtils::Wrap(5, 3, 3), 3);
    EXPECT_EQ(MathUtils::Wrap(-1, 0, 10), 9);
    // Value minus minimum is -2147483649, which does not fit in 32 bits. Two widths of 2147483646
    // bring it to 2147483643, and adding the minimum back gives INT32_MAX - 3.
    EXPECT_EQ(MathUtils::Wrap(INT32_MIN, 1, INT32_MAX), INT32_MAX - 3);
    EXPECT_EQ(MathUtils::Wrap(7.0f, 0.0f, 1e-8f), 0);
    EXPECT_EQ(MathUtils::Mod(-1, 5), 4);
    EXPECT_EQ(MathUtils::Mod(-1.5f, 1.0f), 0.5f);
    EXPECT_THROW(MathUtils::Mod(1, 0), Engine::ArithmeticError);
}

TEST(MathUtils, HalvesRoundToEven) {
    EXPECT_EQ(MathUtils::RoundTo(2.5f, 0), 2);
    EXPECT_EQ(MathUtils::RoundTo(3.5f, 0), 4);
    // The inputs are halves that floats hold exactly: 0.125 becomes 12.5 and rounds to the even
    // 12. A decimal such as 0.15 would not be a true half.
    EXPECT_EQ(MathUtils::RoundTo(0.125f, 2), 0.12f);
    EXPECT_FLOAT_EQ(MathUtils::RoundTo(1260, -2), 1300);
    // The last argument is the base. One binary place turns 0.9 into 1.8, which floors to 1 and
    // goes back to 0.5.
    EXPECT_EQ(MathUtils::FloorTo(0.9f, 1, 2), 0.5f);
    EXPECT_EQ(MathUtils::RoundToInterval(7.5f, 5), 10);
    // 12.5 / 5 = 2.5 goes down to 2 while 7.5 / 5 = 1.5 goes up to 2, so both land on 10.
    EXPECT_EQ(MathUtils::RoundToInterval(12.5f, 5), 10);
    EXPECT_EQ(MathUtils::RoundToInterval(1.3f, 1e-8f), 1.3f);
    EXPECT_EQ(MathUtils::MapToInt(0.5f, 0, 1, 0, 5), 2);
}

TEST(MathUtils, ClampsHandleNanAndReversedBounds) {
    // Every ordered comparison with NaN is false, so the way the comparisons are written decides
    // the result. Here it must be the lower bound and not NaN.
    EXPECT_EQ(MathUtils::Clamp(NAN, 1.0f, 2.0f), 1);
    EXPECT_EQ(MathUtils::SafeClamp(9, 5, 1), 5);
    EXPECT_EQ(MathUtils::MapSafeClamped(2, 0, 1, 10, 0), 0);
    EXPECT_EQ(MathUtils::RepeatMap(1.5f, 0, 1, 10, 20), 15);
    EXPECT_TRUE(MathUtils::InRange(5, 10, 0));
    EXPECT_FALSE(MathUtils::InRangeExclusive(0, 0, 10));
    EXPECT_TRUE(MathUtils::FuzzyLessThan(1, 1, false));
    EXPECT_FALSE(MathUtils::FuzzyLessThan(1, 1, true));
}

TEST(MathUtils, NumberTheoryAndSequences) {
    for (const int prime : {2, 7, 97}) EXPECT_TRUE(MathUtils::IsPrime(prime));
    // 9 and 25 are squares of primes, which a trial division that stops just short of the root
    // would take for primes.
    for (const int other : {1, 9, 25}) EXPECT_FALSE(MathUtils::IsPrime(other));
    EXPECT_EQ(MathUtils::Gcd(-12, 18), 6);
    // Lcm keeps the sign of the product while Gcd drops it.
    EXPECT_EQ(MathUtils::Lcm(-4, 6), -12);
    EXPECT_TRUE(MathUtils::IsRelativelyPrime(MathUtils::B32 + 3, int64_t{3}));
    EXPECT_EQ(MathUtils::DividersOf(36), (std::vector{1, 2, 3, 4, 6, 9, 12, 18, 36}));
    EXPECT_EQ(MathUtils::CommonDividersOf(12, -18), (std::vector{1, 2, 3, 6}));
    EXPECT_TRUE(MathUtils::CommonDividersOf(0, 4).empty());
    // 20 is the largest argument whose factorial fits in a signed 64-bit integer.
    EXPECT_EQ(MathUtils::Factorial(20), 2432902008176640000);
    EXPECT_EQ(MathUtils::BinomialCoefficient(5, 2), 10);
    EXPECT_EQ(MathUtils::RisingFactorial(3, 2), 12);
    EXPECT_EQ(MathUtils::Fibonacci(10), 55);
    // The arguments are the count, the first term and the ratio: the terms are 2, 6 and 18, and
    // their sum is 26. The inverses recover the count.
    EXPECT_EQ(MathUtils::GeometricSequence(3, 2, 3), 18);
    EXPECT_EQ(MathUtils::GeometricSequenceFirst(3, 2, 3), 26);
    EXPECT_FLOAT_EQ(MathUtils::GeometricSequenceInverse(18, 2, 3), 3);
    EXPECT_FLOAT_EQ(MathUtils::GeometricSequenceFirstInverse(26, 2, 3), 3);
}

// Only the root taken in double, and the product with it, give the last bit here.
TEST(MathUtils, EllipseCircumferenceIsTakenInDouble) {
    EXPECT_EQ(MathUtils::ApproxCircumOfEllipse(0.1f, 3.28f), 0x1.d28aacp+2f);
    // Two equal axes of length 2 make a circle of radius 1, so the arguments are full axes and not
    // half axes.
    EXPECT_FLOAT_EQ(MathUtils::ApproxCircumOfEllipse(2, 2), 2 * MathUtils::Pi);
}

TEST(MathUtils, SmoothDampArrivesWithoutPassingTheTarget) {
    float value = 0;
    float velocity = 0;
    for (int step = 0; step < 200; ++step) {
        const float next = MathUtils::SmoothDamp(value, 10, velocity, 0.3f, INFINITY, 0.02f);
        ASSERT_GE(next, value);
        ASSERT_LE(next, 10);
        value = next;
    }
    EXPECT_NEAR(value, 10, 1e-3f);

    // At this speed 0.02 seconds could cover 20 units with only 1 left. The value must stop
    // exactly on the target and the velocity must be cleared, or the next step would carry it
    // past.
    velocity = 1000;
    EXPECT_EQ(MathUtils::SmoothDamp(9, 10, velocity, 0.3f, INFINITY, 0.02f), 10);
    EXPECT_EQ(velocity, 0);
}

TEST(MathUtils, AccuracyDirectionTurnsFromRightTowardUp) {
    const Engine::Vector3 forward{1, 0, 0};
    const Engine::Vector3 up{0, 1, 0};
    // Right is up cross forward, which is -z here. The third argument tilts away from forward and
    // the fourth turns that tilt from right toward up, so 60 degrees toward up gives cos 60 = 0.5
    // along x and sin 60 = 0.866 along y.
    const Engine::Vector3 toRight = MathUtils::GetAccuracyDirection(forward, up, MathUtils::Pi2, 0);
    const Engine::Vector3 toUp = MathUtils::GetAccuracyDirection(forward, up, MathUtils::Pi3, MathUtils::Pi2);
    EXPECT_LT(glm::distance(toRight, {0, 0, -1}), 1e-5f);
    EXPECT_LT(glm::distance(toUp, {0.5f, 0.8660254f, 0}), 1e-5f);
}

TEST(BitMath, DivisorsArePickedByFraction) {
    using BitMath::DivisorsUtility;
    const size_t counts[] = {1, 2,  2, 4,  2,  6,  2, 8,  4, 8, 4, 24, 2, 8,  8, 16,
                             2, 32, 2, 48, 12, 16, 4, 96, 8, 8, 8, 64, 8, 96, 2};
    for (int pow = 1; pow <= 31; ++pow) {
        EXPECT_EQ(DivisorsUtility::GetDivisorsOfPowTwoMinusOne(pow).size(), counts[pow - 1]) << pow;
    }
    // 2^16 - 1 has 16 divisors in rising order, and 0.5 * 16 picks index 8, which is 257. A
    // fraction of 1 gives index 16, one past the end.
    EXPECT_EQ(DivisorsUtility::GetDivisorsOfPowTwoMinusOne(16, 0.5f), 257);
    EXPECT_THROW(DivisorsUtility::GetDivisorsOfPowTwoMinusOne(16, 1), Engine::IndexOutOfRangeError);
    EXPECT_THROW(DivisorsUtility::GetDivisorsOfPowTwoMinusOne(32), Engine::ArgumentOutOfRangeError);
}

TEST(BitMath, AllFormsOfACountOrCodeAgree) {
    // x takes the even bits and y the odd ones.
    EXPECT_EQ(MortonCodes2D::Encode(0xFFFF, 0), 0x55555555u);
    EXPECT_EQ(MortonCodes2D::Encode(0, 1), 2u);

    // The first pattern has all bits set and is -1 as a signed number. A count that shifts right
    // until zero would never finish if the shift copied the sign bit.
    uint32_t word = UINT32_MAX;
    for (int i = 0; i < 1000; ++i, word = word * 1664525 + 1013904223) {
        const auto pattern = static_cast<int32_t>(word);
        for (const int count : {BitCounter::PrecomputedBitCount(pattern), BitCounter::IteratedBitCount(pattern),
                                BitCounter::SparseBitCount(pattern), BitCounter::BitCount(pattern)}) {
            ASSERT_EQ(count, std::popcount(word));
        }
        for (const auto decode : {MortonCodes2D::Decode, MortonCodes2D::DecodeLut, MortonCodes2D::DecodeSLut}) {
            uint16_t x = 0, y = 0;
            decode(word, x, y);
            ASSERT_EQ(MortonCodes2D::Encode(x, y), word);
            ASSERT_EQ(MortonCodes2D::EncodeLut(x, y), word);
            ASSERT_EQ(MortonCodes2D::EncodeSLut(x, y), word);
        }
    }
}

TEST(BigIntegerUtils, SquareRootRoundsDown) {
    EXPECT_EQ(BigIntegerUtils::Sqrt("0"), "0");
    EXPECT_EQ(BigIntegerUtils::Sqrt("016"), "4");
    EXPECT_EQ(BigIntegerUtils::Sqrt("1" + std::string(40, '0')), "1" + std::string(20, '0'));
    // The number is 10^40 - 1, whose root lies just under 10^20, so rounding to nearest would give
    // 21 digits instead of twenty nines.
    EXPECT_EQ(BigIntegerUtils::Sqrt(std::string(40, '9')), std::string(20, '9'));
    EXPECT_THROW(BigIntegerUtils::Sqrt("-1"), Engine::ArithmeticError);
}

}
