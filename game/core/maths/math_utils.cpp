/*
 * Offers numeric helpers for ranges, rounding, angles, whole numbers, sequences and damping.
 * Several families rest on one core: the clamped and integer maps on Map, the nearest and
 * interpolated angles on the float Wrap, and the factorial products and binomials on Factorial and
 * Quotient. Integer division widens its operands to 128 bits and throws on a zero divisor, whereas
 * the float forms follow floating-point rules. Nothing is kept between calls, so a caller of
 * SmoothDamp holds the velocity and passes it in again.
 */
#include "game/core/maths/math_utils.h"

#include <algorithm>
#include <numeric>

#include "platform/base/clock.h"
#include "platform/base/errors.h"

namespace Utility::Maths {
namespace {

// Lets NaN through, unlike MathUtils::Clamp.
float Limit(float value, float min, float max) {
    if (value < min) return min;
    return value > max ? max : value;
}

float PlaceScale(int place, uint32_t numericSystem) {
    // A negative place gives a scale below 1: place -2 in base ten gives 0.01.
    return static_cast<float>(std::pow(static_cast<double>(numericSystem), place));
}

uint64_t Magnitude(int64_t value) {
    // Negating as unsigned also works for the lowest int64, whose magnitude does not fit the
    // signed type.
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

// Wide enough that no pair of 64-bit operands overflows.
__extension__ using WideInteger = __int128;

// Returns the divisor widened, so the arithmetic around the call runs in 128 bits. Even the lowest
// value divided by -1 does not overflow there.
WideInteger NonZero(WideInteger divisor) {
    if (divisor == 0) throw Engine::ArithmeticError("Attempted to divide by zero.");
    return divisor;
}

int64_t Quotient(int64_t dividend, int64_t divisor) { return static_cast<int64_t>(dividend / NonZero(divisor)); }

float NearestTurn(float from, float to, float fullTurn, float halfTurn) {
    // From 350 to 10 the difference -340 wraps to 20. From 10 to 350 it is 340, more than half a
    // turn, and becomes -20. Exactly half a turn stays positive.
    const float turn = MathUtils::Wrap(to - from, 0.0f, fullTurn);
    return turn > halfTurn ? turn - fullTurn : turn;
}

}

bool MathUtils::InRange(float value, float min, float max) {
    // The bounds may come in either order, and both belong to the range. A NaN anywhere gives
    // false.
    return min > max ? value >= max && value <= min : value >= min && value <= max;
}

bool MathUtils::InRange(int value, int min, int max) {
    return value >= std::min(min, max) && value <= std::max(min, max);
}

bool MathUtils::InRangeExclusive(float value, float min, float max) {
    return min > max ? value > max && value < min : value > min && value < max;
}

float MathUtils::Map01Clamped(float value, float min, float max) { return Limit(Map01(value, min, max), 0, 1); }

float MathUtils::Map(float value, float leftMin, float leftMax, float rightMin, float rightMax) {
    // Not limited: a value outside the left range lands outside the right one. The left bounds
    // must differ, as their distance is the divisor.
    return (value - leftMin) * (rightMax - rightMin) / (leftMax - leftMin) + rightMin;
}

float MathUtils::RepeatMap(float value, float leftMin, float leftMax, float rightMin, float rightMax) {
    const float range = rightMax - rightMin;
    // Past leftMax the result starts again at rightMin: 12 from 0..10 onto 0..100 scales to 120
    // and gives 20.
    return std::fmod((value - leftMin) * range / (leftMax - leftMin), range) + rightMin;
}

float MathUtils::MapClamped(float value, float leftMin, float leftMax, float rightMin, float rightMax) {
    // rightMin must not exceed rightMax, since Limit tests the lower bound first: with 10 and 0, a
    // mapped 5 would come out as 10.
    return Limit(Map(value, leftMin, leftMax, rightMin, rightMax), rightMin, rightMax);
}

float MathUtils::MapSafeClamped(float value, float leftMin, float leftMax, float rightMin, float rightMax) {
    return SafeClamp(Map(value, leftMin, leftMax, rightMin, rightMax), rightMin, rightMax);
}

int MathUtils::MapToInt(float value, float leftMin, float leftMax, int rightMin, int rightMax) {
    return Engine::RoundToInt(Map(value, leftMin, leftMax, static_cast<float>(rightMin), static_cast<float>(rightMax)));
}

int MathUtils::Wrap(int value, int min, int max) {
    return static_cast<int>(Wrap(int64_t{value}, int64_t{min}, int64_t{max}));
}

int64_t MathUtils::Wrap(int64_t value, int64_t min, int64_t max) {
    // An empty range has to leave here, because the remainder below would divide by zero.
    if (min == max) return min;
    const WideInteger range = WideInteger{max} - min;
    // The inner remainder can be negative, so range is added and the remainder taken again: -1 in
    // 0..5 gives (-1 + 5) % 5 = 4. max itself wraps to min.
    return static_cast<int64_t>(((WideInteger{value} - min) % range + range) % range + min);
}

float MathUtils::Wrap(float value, float min, float max) {
    const float range = max - min;
    if (std::abs(range) < EpsilonSingle) return min;
    // With reversed bounds the range is negative, which includes the upper end instead of the
    // lower: -180 between 180 and -180 gives -180 + 360 = 180.
    return value - range * std::floor((value - min) / range);
}

// The result takes the sign of b, not of a: Mod(-1, 5) is 4 and Mod(1, -5) is -4. A zero b throws.
int MathUtils::Mod(int a, int b) { return static_cast<int>((a % NonZero(b) + b) % b); }

// A zero b gives NaN here instead of an error.
float MathUtils::Mod(float a, float b) { return std::fmod(std::fmod(a, b) + b, b); }

uint16_t MathUtils::Remaind(uint16_t a, uint16_t b) { return static_cast<uint16_t>(a % NonZero(b)); }

float MathUtils::RoundTo(float value, int place, uint32_t numericSystem) {
    if (place == 0) return std::nearbyint(value);
    // These decimal places are scaled in double, which holds the scaled value more closely than
    // float. Halves go to the even neighbour in the default rounding mode.
    if (numericSystem == 10 && place > 0 && place <= 15) {
        const double scale = std::pow(10.0, place);
        return static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale);
    }
    // Takes other bases and negative places, which round before the point: 1234 with place -2
    // scales to about 12.34 and returns as about 1200.
    const float scale = PlaceScale(place, numericSystem);
    return std::nearbyint(scale * value) / scale;
}

float MathUtils::FloorTo(float value, int place, uint32_t numericSystem) {
    const float scale = PlaceScale(place, numericSystem);
    return std::floor(scale * value) / scale;
}

float MathUtils::CeilTo(float value, int place, uint32_t numericSystem) {
    const float scale = PlaceScale(place, numericSystem);
    return std::ceil(scale * value) / scale;
}

float MathUtils::RoundToInterval(float value, float interval) {
    // An interval near zero would make the division useless, so the value is returned as it is.
    if (std::abs(interval) < EpsilonSingle) return value;
    return std::nearbyint(value / interval) * interval;
}

bool MathUtils::FuzzyLessThan(float a, float b, float epsilon, bool exclusive) {
    // The exclusive form asks for a gap of more than epsilon, and the other tolerates an excess
    // below it: 1.05 against 1 with epsilon 0.1 passes only the second.
    return a < (exclusive ? b - epsilon : b + epsilon);
}

bool MathUtils::FuzzyLessThan(float a, float b, bool exclusive) {
    return FuzzyLessThan(a, b, EpsilonSingle, exclusive);
}

bool MathUtils::FuzzyGreaterThan(float a, float b, float epsilon, bool exclusive) {
    return a > (exclusive ? b + epsilon : b - epsilon);
}

bool MathUtils::FuzzyGreaterThan(float a, float b, bool exclusive) {
    return FuzzyGreaterThan(a, b, EpsilonSingle, exclusive);
}

float MathUtils::Slam(float value, float target, float epsilon) {
    return FuzzyEqual(value, target, epsilon) ? target : value;
}

float MathUtils::AngleBetween(float x1, float y1, float x2, float y2) {
    // The direction from the first point to the second, in radians from -pi to pi. Equal points
    // give 0.
    return static_cast<float>(std::atan2(static_cast<double>(y2 - y1), static_cast<double>(x2 - x1)));
}

float MathUtils::NearestAngleBetween(float a1, float a2) { return NearestTurn(a1, a2, 360, 180); }

float MathUtils::NearestAngleRadBetween(float a1, float a2) { return NearestTurn(a1, a2, TwoPi, Pi); }

// Moves dep by whole turns into the turn that starts at ind: -30 against 100 gives floor(-130 /
// 360) = -1 and so 330.
float MathUtils::NormalizeAngleToAnother(float dep, float ind) { return dep - 360 * std::floor((dep - ind) / 360); }

float MathUtils::NormalizeAngleRadToAnother(float dep, float ind) {
    return dep - TwoPi * std::floor((dep - ind) / TwoPi);
}

// The bounds are reversed so that a half turn stays positive.
float MathUtils::InterpolateAngle(float a, float b, float weight) {
    return Wrap(a + std::fmod(b - a, 360.0f) * weight, 180.0f, -180.0f);
}

float MathUtils::InterpolateAngleRad(float a, float b, float weight) {
    return Wrap(a + std::fmod(b - a, TwoPi) * weight, Pi, -Pi);
}

bool MathUtils::IsPrime(int64_t value) {
    if (value < 2) return false;
    if (value % 2 == 0) return value == 2;
    // Comparing i with value / i avoids i * i, which could overflow near the top of the range.
    // Even numbers are settled above, so odd divisors suffice.
    for (int64_t i = 3; i <= value / i; i += 2) {
        if (value % i == 0) return false;
    }
    return true;
}

int MathUtils::Gcd(int m, int n) { return static_cast<int>(Gcd(int64_t{m}, int64_t{n})); }

// Signs are dropped first, so -12 and 18 give 6. Two zeros give 0.
int64_t MathUtils::Gcd(int64_t m, int64_t n) { return static_cast<int64_t>(std::gcd(Magnitude(m), Magnitude(n))); }

int MathUtils::Lcm(int m, int n) { return static_cast<int>(Quotient(static_cast<int>(int64_t{m} * n), Gcd(m, n))); }

std::vector<int> MathUtils::DividersOf(int value) {
    const uint64_t magnitude = Magnitude(value);
    std::vector<int> dividers;
    // Runs to the square root and adds each divisor with its partner, a square root only once: 12
    // gives 1, 12, 2, 6, 3, 4 before sorting. Zero gives an empty list, and a negative value
    // counts by its magnitude.
    for (uint64_t i = 1; i * i <= magnitude; ++i) {
        if (magnitude % i != 0) continue;
        dividers.push_back(static_cast<int>(i));
        if (magnitude / i != i) dividers.push_back(static_cast<int>(magnitude / i));
    }
    std::sort(dividers.begin(), dividers.end());
    return dividers;
}

// Without the test for zero, Gcd(0, 6) = 6 would list the divisors of 6 instead of nothing.
std::vector<int> MathUtils::CommonDividersOf(int m, int n) { return DividersOf(m == 0 || n == 0 ? 0 : Gcd(m, n)); }

int64_t MathUtils::Factorial(uint32_t value) {
    uint64_t product = 1;
    // The product is exact up to 20! and wraps beyond that. From 66! on it is a multiple of 2^64
    // and becomes 0, which ends the loop early.
    for (uint32_t i = value; i > 1 && product != 0; --i) product *= i;
    return static_cast<int64_t>(product);
}

int64_t MathUtils::FallingFactorial(uint32_t n, uint32_t x) {
    if (x > n) throw Engine::ArgumentOutOfRangeError("There cannot be more factors than n.", "x");
    // Five with two factors is 120 / 6 = 20. The result is exact for n up to 20, as the full
    // factorial is formed first.
    return Quotient(Factorial(n), Factorial(n - x));
}

int64_t MathUtils::RisingFactorial(uint32_t n, uint32_t x) {
    if (n == 0) throw Engine::ArgumentOutOfRangeError("The first factor must be positive.", "n");
    // Three with two factors is 4! / 2! = 12. The check above keeps n - 1 from wrapping, and n + x
    // - 1 must stay within 20 for an exact result.
    return Quotient(Factorial(n + x - 1), Factorial(n - 1));
}

int64_t MathUtils::BinomialCoefficient(uint32_t n, uint32_t k) {
    return Quotient(FallingFactorial(n, k), Factorial(k));
}

int64_t MathUtils::RisingBinomialCoefficient(uint32_t n, uint32_t k) {
    return Quotient(RisingFactorial(n, k), Factorial(k));
}

int MathUtils::Fibonacci(int n) {
    uint32_t current = 0;
    uint32_t next = 1;
    // exchange hands over the old next while it stores the sum. Results fit an int up to n = 46,
    // and an n below 1 gives 0.
    for (int i = 0; i < n; ++i) current = std::exchange(next, current + next);
    return static_cast<int>(current);
}

float MathUtils::Pow(float val, int exp) {
    float result = 1;
    // Squares val for each binary digit of exp and multiplies in those that are set: 5 is 101, so
    // val and val^4. An exponent below 1 gives 1.
    for (; exp > 0; exp /= 2) {
        if (exp % 2 == 1) result *= val;
        val *= val;
    }
    return result;
}

float MathUtils::GeometricSequence(int n, float initialValue, float ratio) {
    // Terms count from 1: the third, from 2 with ratio 3, is 2 * 9 = 18.
    return n <= 1 ? initialValue : initialValue * Pow(ratio, n - 1);
}

float MathUtils::GeometricSequenceFirst(int n, float initialValue, float ratio) {
    // The sum of the first n terms: three from 2 with ratio 3 give (1 - 27) * 2 / (1 - 3) = 26.
    // The ratio must not be 1.
    return (1 - Pow(ratio, n)) * initialValue / (1 - ratio);
}

float MathUtils::GeometricSequenceInverse(float progressionValue, float initialValue, float ratio) {
    const double growth = std::log(double{progressionValue}) - std::log(double{initialValue});
    // Finds the place of a term, undoing GeometricSequence: 18 from 2 with ratio 3 gives ln 9 / ln
    // 3 + 1 = 3.
    return static_cast<float>(growth / std::log(double{ratio})) + 1;
}

float MathUtils::GeometricSequenceFirstInverse(float value, float initialValue, float ratio) {
    // Solves the sum formula for n: 26 from 2 with ratio 3 leaves 27, whose logarithm to base 3 is
    // 3.
    return LogBaseOf(-(((1 - ratio) * value - initialValue) / initialValue), ratio);
}

float MathUtils::LogBaseOf(float value, float base) {
    return static_cast<float>(std::log(double{value}) / std::log(double{base}));
}

// The root, and the product with it, are taken in double.
float MathUtils::ApproxCircumOfEllipse(float a, float b) {
    return static_cast<float>(Pi * std::sqrt(static_cast<double>((a * a + b * b) / 2)));
}

float MathUtils::DistanceFoV(float fov, float height) { return height * 0.5f * std::tan((90 - fov * 0.5f) * DegToRad); }

Engine::Vector3 MathUtils::GetPointOnSlicedSphere(float sliceZ, float radiansAngle) {
    // sliceZ is a height on the unit sphere and must lie in -1..1, or the root is NaN.
    const float radius = std::sqrt(1 - sliceZ * sliceZ);
    return {radius * std::cos(radiansAngle), radius * std::sin(radiansAngle), sliceZ};
}

Engine::Vector3 MathUtils::GetPointOnSlicedSphereByAngles(float sliceAngleRad, float angleRad) {
    return GetPointOnSlicedSphere(std::cos(sliceAngleRad), angleRad);
}

Engine::Vector3 MathUtils::GetAccuracyDirection(Engine::Vector3 fwdDirection, Engine::Vector3 upDirection,
                                                float offsetAngleRad, float dirAngleRad) {
    return Engine::LookRotation(fwdDirection, upDirection) *
           GetPointOnSlicedSphereByAngles(offsetAngleRad, dirAngleRad);
}

float MathUtils::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Engine::Time::Delta());
}

float MathUtils::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    // A lower limit keeps omega finite for a zero or negative smoothTime.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    // A cubic that stands in for e^-x.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);

    const float maxChange = maxSpeed * smoothTime;
    // Limits the distance covered by this step, which holds the speed down. The step then heads
    // for current - change instead of a target too far away.
    const float change = Limit(current - target, -maxChange, maxChange);
    const float impulse = (currentVelocity + omega * change) * deltaTime;
    const float output = (current - change) + (change + impulse) * decay;
    currentVelocity = (currentVelocity - omega * impulse) * decay;

    // Moving up, an output above the target has overshot. Moving down or starting on the target,
    // an output at or below it counts as overshot.
    const bool overshot = (target - current > 0) == (output > target);
    if (!overshot) return output;
    // Drops the remaining speed, so the next step does not carry the value past the target.
    currentVelocity = 0;
    return target;
}

}
