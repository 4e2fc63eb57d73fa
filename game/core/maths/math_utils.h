// Scalar maths shared by the whole game: clamping, mapping, wrapping, rounding, angles, number theory, smoothing.
// Angles are in degrees unless a name says Rad. Divisors are not guarded: floats follow IEEE rules.
#pragma once

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/maths.h"

namespace Utility::Maths {

class MathUtils {
public:
    static constexpr float Pi = 3.1415927f;
    static constexpr double PiD = 3.141592653589793;
    static constexpr float Pi2 = 1.5707964f;
    static constexpr double Pi2D = 1.5707963267948966;
    static constexpr float Pi3 = 1.0471976f;
    static constexpr float Pi4 = 0.7853982f;
    static constexpr float Pi8 = 0.3926991f;
    static constexpr float Pi16 = 0.19634955f;
    static constexpr float TwoPi = 6.2831855f;
    static constexpr float ThreePi2 = 4.712389f;
    static constexpr float E = 2.7182817f;
    static constexpr float Ln10 = 2.3025851f;
    static constexpr float Ln2 = 0.6931472f;
    static constexpr float Log10E = 0.4342945f;
    static constexpr float Log2E = 1.442695f;
    static constexpr float Sqrt12 = 0.70710677f;
    static constexpr float Sqrt2 = 1.4142135f;
    static constexpr float DegToRad = 0.017453292f;
    static constexpr float RadToDeg = 57.295776f;
    static constexpr double DegToRadD = 0.017453292519943295;
    static constexpr double RadToDegD = 57.29577951308232;
    static constexpr int32_t B16 = 65536;
    static constexpr int64_t B31 = int64_t{1} << 31;
    static constexpr int64_t B32 = int64_t{1} << 32;
    static constexpr int64_t B48 = int64_t{1} << 48;
    static constexpr int64_t B53 = int64_t{1} << 53;
    static constexpr uint64_t B63 = uint64_t{1} << 63;
    static constexpr uint64_t B64M1 = ~uint64_t{0};
    static constexpr float OneThird = 0.33333334f;
    static constexpr float TwoThirds = 0.6666667f;
    static constexpr float OneSixth = 0.16666667f;
    // Control-point distance of a cubic Bézier quarter circle of radius 1.
    static constexpr float CircleAlpha = 0.5522848f;
    static constexpr bool On = true;
    static constexpr bool Off = false;
    static constexpr float ShortEpsilon = 0.1f;
    static constexpr float PctEpsilon = 0.001f;
    static constexpr float EpsilonSingle = 1.192093E-07f;
    static constexpr double EpsilonDouble = 2.22044604925031E-16;
    static constexpr float MinSingle = 1.175494E-38f;
    static constexpr float MinNegativeSingle = -EpsilonSingle;
    static constexpr double MinDouble = std::numeric_limits<double>::denorm_min();
    static constexpr double MinNegativeDouble = -MinDouble;
    static constexpr float MachineSngEpsilon = std::numeric_limits<float>::epsilon();

    // These four order NaN below every number, so a NaN value is clamped to the lower bound.
    template <class T>
    static T Clamp(T value, T min, T max) {
        if (IsBelow(value, min)) return min;
        return IsBelow(max, value) ? max : value;
    }
    template <class T>
    static T SafeClamp(T value, T argA, T argB) {
        return IsBelow(argA, argB) ? Min(Max(value, argA), argB) : Min(Max(value, argB), argA);
    }
    template <class T>
    static T Max(T argA, T argB) {
        return IsBelow(argA, argB) ? argB : argA;
    }
    template <class T>
    static T Min(T argA, T argB) {
        return IsBelow(argA, argB) ? argA : argB;
    }

    static bool IsReal(float f) { return std::isfinite(f); }
    static bool IsReal(double f) { return std::isfinite(f); }
    static bool IsPowerOfTwo(uint64_t value) { return value != 0 && (value & (value - 1)) == 0; }
    // The range tests accept their bounds in either order.
    static bool InRange(float value, float min, float max);
    static bool InRange(int value, int min, int max);
    static bool InRangeExclusive(float value, float min, float max);
    static bool InBounds(int value, int bound) { return value >= 0 && value < bound; }

    static float Map01(float value, float min, float max) { return (value - min) / (max - min); }
    static float Map01Clamped(float value, float min, float max);
    static float Map(float value, float leftMin, float leftMax, float rightMin, float rightMax);
    static float RepeatMap(float value, float leftMin, float leftMax, float rightMin, float rightMax);
    static float MapClamped(float value, float leftMin, float leftMax, float rightMin, float rightMax);
    // As MapClamped, but the right bounds may be reversed.
    static float MapSafeClamped(float value, float leftMin, float leftMax, float rightMin, float rightMax);
    static int MapToInt(float value, float leftMin, float leftMax, int rightMin, int rightMax);

    // The result includes min and excludes max.
    static int Wrap(int value, int min, int max);
    static int64_t Wrap(int64_t value, int64_t min, int64_t max);
    static float Wrap(float value, float min, float max);
    // The remainder with the sign of the divisor.
    static int Mod(int a, int b);
    static float Mod(float a, float b);
    static uint16_t Remaind(uint16_t a, uint16_t b);
    // The fractional part, with the sign of the value.
    static float Shear(float value) { return std::fmod(value, 1.0f); }

    // Halves go to the even neighbour. A negative place rounds to whole multiples of the base.
    static float RoundTo(float value, int place, uint32_t numericSystem = 10);
    static float FloorTo(float value, int place, uint32_t numericSystem = 10);
    static float CeilTo(float value, int place, uint32_t numericSystem = 10);
    static float Truncate(float value) { return std::trunc(value); }
    static float RoundToInterval(float value, float interval);

    static bool FuzzyEqual(float a, float b, float epsilon = EpsilonSingle) { return std::abs(a - b) < epsilon; }
    static bool FuzzyLessThan(float a, float b, float epsilon, bool exclusive);
    static bool FuzzyLessThan(float a, float b, bool exclusive);
    static bool FuzzyGreaterThan(float a, float b, float epsilon, bool exclusive);
    static bool FuzzyGreaterThan(float a, float b, bool exclusive);
    // Snaps a value that is within epsilon of the target onto it.
    static float Slam(float value, float target, float epsilon);

    static float RadiansToDegrees(float angle) { return angle * RadToDeg; }
    static float DegreesToRadians(float angle) { return angle * DegToRad; }
    // The direction, in radians, of the step from the first point to the second.
    static float AngleBetween(float x1, float y1, float x2, float y2);
    static float NormalizeAngle(float angle) { return Wrap(angle, -180.0f, 180.0f); }
    static float NormalizeAngleRad(float angle) { return Wrap(angle, -Pi, Pi); }
    // The signed shortest turn from a1 to a2; a half turn is positive.
    static float NearestAngleBetween(float a1, float a2);
    static float NearestAngleRadBetween(float a1, float a2);
    // The copy of dep that lies within a half turn of ind.
    static float ShortenAngleToAnother(float dep, float ind) { return ind + NearestAngleBetween(ind, dep); }
    static float ShortenAngleRadToAnother(float dep, float ind) { return ind + NearestAngleRadBetween(ind, dep); }
    // The copy of dep that lies within the turn starting at ind.
    static float NormalizeAngleToAnother(float dep, float ind);
    static float NormalizeAngleRadToAnother(float dep, float ind);
    // Does not take the short way round.
    static float InterpolateAngle(float a, float b, float weight);
    static float InterpolateAngleRad(float a, float b, float weight);

    // Integer results wrap on overflow.
    static bool IsPrime(int64_t value);
    static int Gcd(int m, int n);
    static int64_t Gcd(int64_t m, int64_t n);
    static bool IsRelativelyPrime(int m, int n) { return Gcd(m, n) == 1; }
    static bool IsRelativelyPrime(int64_t m, int64_t n) { return Gcd(m, n) == 1; }
    static int Lcm(int m, int n);
    static std::vector<int> DividersOf(int value);
    static std::vector<int> CommonDividersOf(int m, int n);
    // Exact up to 20!, and so are the four that are built from it.
    static int64_t Factorial(uint32_t value);
    static int64_t FallingFactorial(uint32_t n, uint32_t x);
    static int64_t RisingFactorial(uint32_t n, uint32_t x);
    static int64_t BinomialCoefficient(uint32_t n, uint32_t k);
    static int64_t RisingBinomialCoefficient(uint32_t n, uint32_t k);

    static int Fibonacci(int n);
    static float Pow(float val, int exp);
    // The n-th term and the sum of the first n terms, then the inverse of each.
    static float GeometricSequence(int n, float initialValue, float ratio);
    static float GeometricSequenceFirst(int n, float initialValue, float ratio);
    static float GeometricSequenceInverse(float progressionValue, float initialValue, float ratio);
    static float GeometricSequenceFirstInverse(float value, float initialValue, float ratio);
    static float LogBaseOf(float value, float base);

    // a and b are the full axis lengths.
    static float ApproxCircumOfEllipse(float a, float b);
    // The distance at which something of this height fills the field of view.
    static float DistanceFoV(float fov, float height);
    static Engine::Vector3 GetPointOnSlicedSphere(float sliceZ, float radiansAngle);
    static Engine::Vector3 GetPointOnSlicedSphereByAngles(float sliceAngleRad, float angleRad);
    // A direction offsetAngleRad away from forward, dirAngleRad round it from the right axis toward up.
    static Engine::Vector3 GetAccuracyDirection(Engine::Vector3 fwdDirection, Engine::Vector3 upDirection,
                                                float offsetAngleRad, float dirAngleRad);

    // One step of a critically damped spring; without deltaTime the step is the frame's.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed = std::numeric_limits<float>::infinity());
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);

    template <class Items, class Random>
    static void Shuffle(Items& items, Random& random) {
        const size_t count = std::size(items);
        for (size_t i = 0; i < count; ++i) {
            std::swap(items[i], items[i + static_cast<size_t>(random.NextDouble() * static_cast<double>(count - i))]);
        }
    }

private:
    template <class T>
    static bool IsBelow(const T& a, const T& b) {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(a)) return !std::isnan(b);
        }
        return a < b;
    }
};

}
