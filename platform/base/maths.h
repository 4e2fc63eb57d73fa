#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// Space is left-handed: +x right, +y up, +z forward. Angles are degrees. +90 about y takes +z to +x, and a positive
// turn about x looks down. a * b applies b first. The vectors' == is exact; Near is the tolerant test.
namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Quaternion = glm::quat;  // The identity by default. Its constructor takes w first; FromXyzw takes it last.
using Matrix4 = glm::mat4;     // The identity by default; indexed [column][row].

constexpr float Pi = 3.14159274f;
constexpr float DegreesToRadians = Pi / 180;
constexpr float RadiansToDegrees = 57.29578f;
constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float FloatMax = std::numeric_limits<float>::max();

namespace Axis {
constexpr Vector3 Right{1, 0, 0}, Left{-1, 0, 0}, Up{0, 1, 0}, Down{0, -1, 0}, Forward{0, 0, 1}, Back{0, 0, -1};
}

// Cuts the fraction off. Values out of range give the nearest end, and NaN gives 0.
template <std::integral T = int>
constexpr T ToInteger(double value) {
    if (value != value) return 0;
    if (value <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (value >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}
inline int FloorToInt(double value) { return ToInteger(std::floor(value)); }
inline int CeilToInt(double value) { return ToInteger(std::ceil(value)); }
// Halves go to the even neighbour.
inline int RoundToInt(double value) { return ToInteger(std::nearbyint(value)); }

// Unlike the standard one, this accepts min > max and lets NaN through.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    return value < min ? min : value > max ? max : value;
}
constexpr float Clamp01(float value) { return Clamp(value, 0, 1); }
// 1 for zero.
constexpr float Sign(float value) { return value >= 0 ? 1.0f : -1.0f; }

template <class T>
constexpr T LerpUnclamped(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}
template <class T>
constexpr T Lerp(const T& from, const T& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
constexpr float InverseLerp(float from, float to, float value) {
    return from != to ? Clamp01((value - from) / (to - from)) : 0;
}

bool Approximately(float a, float b);
float Repeat(float value, float length);
// The shortest way round, in -180..180.
float DeltaAngle(float from, float to);
int NextPowerOfTwo(int value);

// A critically damped spring; `velocity` carries its state from call to call.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float delta);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float delta);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed, float delta);

inline float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
inline float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float SqrLength(Vector2 v) { return Dot(v, v); }
inline float SqrLength(Vector3 v) { return Dot(v, v); }
inline float Length(Vector2 v) { return std::sqrt(Dot(v, v)); }
inline float Length(Vector3 v) { return std::sqrt(Dot(v, v)); }
inline float Distance(Vector2 a, Vector2 b) { return Length(a - b); }
inline float Distance(Vector3 a, Vector3 b) { return Length(a - b); }
inline Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline bool Near(Vector2 a, Vector2 b) { return SqrLength(a - b) < 1e-10f; }
inline bool Near(Vector3 a, Vector3 b) { return SqrLength(a - b) < 1e-10f; }
inline bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Zero for a length of 1e-5 or less.
Vector2 Normalized(Vector2 v);
Vector3 Normalized(Vector3 v);
Vector2 ClampLength(Vector2 v, float most);
Vector3 ClampLength(Vector3 v, float most);
Vector3 MoveTowards(Vector3 from, Vector3 to, float mostDistance);
Vector3 Project(Vector3 v, Vector3 onto);
Vector3 ProjectOnPlane(Vector3 v, Vector3 normal);
// 0 when either is zero.
float Angle(Vector2 from, Vector2 to);
float Angle(Vector3 from, Vector3 to);
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
// Turns the direction and interpolates the length.
Vector3 SlerpUnclamped(Vector3 from, Vector3 to, float t);
inline Vector3 Slerp(Vector3 from, Vector3 to, float t) { return SlerpUnclamped(from, to, Clamp01(t)); }

inline Quaternion FromXyzw(float x, float y, float z, float w) { return {w, x, y, z}; }
inline float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline bool Near(Quaternion a, Quaternion b) { return Dot(a, b) > 0.999999f; }
// Of a unit rotation.
inline Quaternion Inverse(Quaternion q) { return {q.w, -q.x, -q.y, -q.z}; }
Quaternion Normalized(Quaternion q);
// Turns about z, then x, then y.
Quaternion Euler(Vector3 degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// Each in 0..360.
Vector3 EulerAngles(Quaternion q);
// `EulerAngles(q).y`, to the bit, for less.
float Yaw(Quaternion q);
Quaternion AngleAxis(float degrees, Vector3 axis);
// The identity for a zero direction; some valid roll when `up` is parallel to it.
Quaternion LookRotation(Vector3 forward, Vector3 up = Axis::Up);
Quaternion FromToRotation(Vector3 from, Vector3 to);
float Angle(Quaternion a, Quaternion b);
// All by the shorter way; the lerps are normalised.
Quaternion LerpUnclamped(const Quaternion& from, const Quaternion& to, float t);
Quaternion Lerp(const Quaternion& from, const Quaternion& to, float t);
Quaternion SlerpUnclamped(Quaternion from, Quaternion to, float t);
Quaternion Slerp(Quaternion from, Quaternion to, float t);
Quaternion RotateTowards(Quaternion from, Quaternion to, float mostDegrees);

Matrix4 Trs(Vector3 position, Quaternion rotation, Vector3 scale);
Vector3 MultiplyPoint(const Matrix4& matrix, Vector3 point);  // Without the perspective division.
Vector3 MultiplyVector(const Matrix4& matrix, Vector3 vector);

struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f}; }
    static constexpr Color Red() { return {1, 0, 0}; }
    static constexpr Color Green() { return {0, 1, 0}; }
    static constexpr Color Blue() { return {0, 0, 1}; }
    static constexpr Color Clear() { return {}; }
    static Color FromHsv(float hue, float saturation, float value);
    // 3, 4, 6 or 8 hexadecimal digits, with or without a leading '#'.
    static std::optional<Color> Parse(std::string_view text);

    std::string ToHexRgb() const;  // "RRGGBB"
    std::string ToHexRgba() const;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
};

// One byte a channel, as textures and vertices hold colours.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    static Color32 From(Color color);
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr bool operator==(const Color32&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect FromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool Overlaps(const Rect& o) const {
        return o.x + o.width > x && o.x < x + width && o.y + o.height > y && o.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

// An axis-aligned box.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // Half the size.

    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    void Encapsulate(Vector3 point);
    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    // The box around this one after the transformation.
    Bounds Transformed(const Matrix4& matrix) const;
    bool operator==(const Bounds&) const = default;
};

struct Ray {
    Vector3 origin;
    Vector3 direction;  // Of unit length.

    Vector3 PointAt(float distance) const { return origin + direction * distance; }
    // The distance to the plane through `point`; none when it is parallel or behind.
    std::optional<float> HitPlane(Vector3 normal, Vector3 point) const;
};

}
