/*
 * Geometry, rotation, colour and box arithmetic over glm's types. Angles go in and out in degrees
 * and are turned to radians only inside. Input without a direction, such as a vector of almost no
 * length, gets a defined result instead of a division by zero, and callers further down rely on
 * this: they compare a normalised vector with zero to find the degenerate case. The unclamped
 * blends do the work, and the clamped ones limit `t` first.
 */
#include "platform/base/maths.h"

#include <bit>

#include "platform/base/format.h"
#include "platform/base/text.h"

namespace Engine {
namespace {

constexpr float ShortestLength = 1e-5f;

// A vector almost along the y axis has nearly no cross product with it, so the x axis is used
// there instead.
Vector3 AnyPerpendicular(Vector3 unit) {
    return Normalized(Cross(unit, std::abs(unit.y) < 0.99f ? Axis::Up : Axis::Right));
}

template <class V>
V NormalizedOrZero(V v) {
    const float length = Length(v);
    return length > ShortestLength ? v / length : V(0);
}

// Comparing squares saves the root for vectors within the limit, and a zero vector is never
// divided by its length.
template <class V>
V LimitedTo(V v, float most) {
    return SqrLength(v) > most * most ? v / Length(v) * most : v;
}

// An angle of a turn, from about -180..180 to 0..360.
float WithinATurn(float degrees) { return degrees < -1e-4f ? degrees + 360 : std::abs(degrees); }

}

// The tolerance grows with the larger number: near 1000 it is 0.001, so 1000 and 1000.0005 count
// as equal. Near zero the fixed floor takes over.
bool Approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8);
}

// `floor` rounds down, so negatives wrap upwards too: -30 in 360 gives -30 + 360 = 330. The clamp
// catches rounding at the ends.
float Repeat(float value, float length) { return Clamp(value - std::floor(value / length) * length, 0, length); }

// The shorter way round: from 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20. Half a
// turn stays +180.
float DeltaAngle(float from, float to) {
    const float delta = Repeat(to - from, 360);
    return delta > 180 ? delta - 360 : delta;
}

int NextPowerOfTwo(int value) { return value <= 0 ? 0 : static_cast<int>(std::bit_ceil(static_cast<unsigned>(value))); }

// A critically damped spring, solved exactly for the step rather than added up. The caller keeps
// `velocity` between calls.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed, float delta) {
    smoothTime = std::max(smoothTime, 1e-4f);
    const float stiffness = 2 / smoothTime;
    const float decay = std::exp(-stiffness * delta);
    // Limits speed by chasing a nearer point: with speed 10 and time 0.3, a target 10 away is
    // treated as 3 away for this step.
    const Vector3 offset = ClampLength(current - target, maxSpeed * smoothTime);
    const Vector3 drift = (velocity + offset * stiffness) * delta;
    const Vector3 next = current - offset + (offset + drift) * decay;

    // Positive only when the step has passed the real target; it then lands there and stops, so it
    // does not swing back.
    const bool overshot = Dot(target - current, next - target) > 0;
    velocity = overshot ? Vector3(0) : (velocity - drift * stiffness) * decay;
    return overshot ? target : next;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float delta) {
    Vector3 speed(velocity, 0, 0);
    const float next = SmoothDamp({current, 0, 0}, {target, 0, 0}, speed, smoothTime, maxSpeed, delta).x;
    velocity = speed.x;
    return next;
}

// The result is not wrapped: going from 350 to 10 aims at 370, so values may leave 0..360.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float delta) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed, delta);
}

Vector2 Normalized(Vector2 v) { return NormalizedOrZero(v); }
Vector3 Normalized(Vector3 v) { return NormalizedOrZero(v); }
Vector2 ClampLength(Vector2 v, float most) { return LimitedTo(v, most); }
Vector3 ClampLength(Vector3 v, float most) { return LimitedTo(v, most); }

Vector3 MoveTowards(Vector3 from, Vector3 to, float mostDistance) {
    const float distance = Distance(from, to);
    // The test for zero distance matters when `mostDistance` is negative, which otherwise steps
    // away from the target.
    return distance <= mostDistance || distance == 0 ? to : from + (to - from) / distance * mostDistance;
}

// `onto` need not be a unit, as its squared length is divided out. If it is almost zero the
// projection is zero, so `ProjectOnPlane` returns the vector unchanged.
Vector3 Project(Vector3 v, Vector3 onto) {
    const float square = SqrLength(onto);
    return square < Epsilon ? Vector3(0) : onto * (Dot(v, onto) / square);
}

Vector3 ProjectOnPlane(Vector3 v, Vector3 normal) { return v - Project(v, normal); }

float Angle(Vector3 from, Vector3 to) {
    const float lengths = std::sqrt(SqrLength(from) * SqrLength(to));
    // Rounding can push the cosine just past 1, where `acos` gives NaN, hence the clamp.
    return lengths < 1e-15f ? 0 : std::acos(Clamp(Dot(from, to) / lengths, -1, 1)) * RadiansToDegrees;
}

float Angle(Vector2 from, Vector2 to) { return Angle(Vector3(from, 0), Vector3(to, 0)); }
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) { return Angle(from, to) * Sign(Dot(axis, Cross(from, to))); }

// Direction and length are blended apart: halfway from (2, 0, 0) to (0, 4, 0) is 45 degrees round
// with length 3.
Vector3 SlerpUnclamped(Vector3 from, Vector3 to, float t) {
    const float fromLength = Length(from), toLength = Length(to);
    if (fromLength <= ShortestLength || toLength <= ShortestLength) return LerpUnclamped(from, to, t);

    const Vector3 start = from / fromLength, end = to / toLength;
    Vector3 axis = Normalized(Cross(start, end));
    // No axis means the directions are parallel. Alike, they need no turn; opposite, any
    // perpendicular axis will do.
    if (axis == Vector3(0)) {
        if (Dot(start, end) > 0) return LerpUnclamped(from, to, t);
        axis = AnyPerpendicular(start);
    }
    const float degrees = std::atan2(Length(Cross(start, end)), Dot(start, end)) * RadiansToDegrees;
    return AngleAxis(degrees * t, axis) * start * LerpUnclamped(fromLength, toLength, t);
}

Quaternion Normalized(Quaternion q) {
    const float length = std::sqrt(Dot(q, q));
    return length < Epsilon ? Quaternion() : q / length;
}

// The same as AngleAxis about each axis, without normalising axes that are units already.
Quaternion Euler(Vector3 degrees) {
    const auto turn = [](float angle, Vector3 unit) {
        // No turn about an axis, as a pose that swings about one axis has about the others: the cosine and sine of
        // +0 are 1 and +0 exactly, so they need not be worked out.
        if (std::bit_cast<uint32_t>(angle) == 0) return Quaternion(1.0f, unit * 0.0f);
        // A quaternion holds half the angle. Minus zero has its sign bit set and so comes this
        // way, where the sine keeps the sign.
        const float half = angle * DegreesToRadians / 2;
        return Quaternion(std::cos(half), unit * std::sin(half));
    };
    // The rightmost turn acts first on a vector: z, then x, then y. `EulerAngles` takes apart this
    // same order.
    return turn(degrees.y, Axis::Up) * turn(degrees.x, Axis::Right) * turn(degrees.z, Axis::Forward);
}

// Pitch is found within -90..90, so angles may come back as another triple for the same turn:
// (100, 0, 0) returns as (80, 180, 180).
Vector3 EulerAngles(Quaternion q) {
    const glm::mat3 m = glm::mat3_cast(Normalized(q));
    const float level = std::hypot(m[2].x, m[2].z);
    Vector3 radians(std::atan2(-m[2].y, level), std::atan2(m[2].x, m[2].z), std::atan2(m[0].y, m[1].y));
    // Looking straight up or down, yaw and roll turn about one axis: call it all yaw.
    if (level < 1e-4f) radians = {radians.x, std::atan2(-m[0].z, m[0].x), 0};

    Vector3 degrees = radians * RadiansToDegrees;
    // -30 becomes 330, but a rounding error such as -0.00005 becomes 0.00005 rather than almost
    // 360.
    for (int axis = 0; axis < 3; ++axis) degrees[axis] = WithinATurn(degrees[axis]);
    return degrees;
}

// The y of `EulerAngles` without the rest; its threshold and fallback must match those there.
float Yaw(Quaternion q) {
    const glm::mat3 m = glm::mat3_cast(Normalized(q));
    const float radians = std::hypot(m[2].x, m[2].z) < 1e-4f ? std::atan2(-m[0].z, m[0].x) : std::atan2(m[2].x, m[2].z);
    return WithinATurn(radians * RadiansToDegrees);
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = Normalized(axis);
    if (unit == Vector3(0)) return {};
    const float half = degrees * DegreesToRadians / 2;
    return {std::cos(half), unit * std::sin(half)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 z = Normalized(forward);
    if (z == Vector3(0)) return {};
    // `up` need not be square to `forward`: x is made square to both, and y is then worked out
    // from z and x. Where `up` is parallel to `forward`, x vanishes and the shortest turn is used.
    const Vector3 x = Normalized(Cross(up, z));
    if (x == Vector3(0)) return FromToRotation(Axis::Forward, z);
    return glm::quat_cast(glm::mat3(x, Cross(z, x), z));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 start = Normalized(from), end = Normalized(to);
    const float cosine = Dot(start, end);
    if (cosine < -0.999999f) return AngleAxis(180, AnyPerpendicular(start));
    // Normalising this halves the angle without trigonometry: for 90 degrees, (1, axis) becomes
    // (0.707, 0.707 axis), the cosine and sine of 45. Opposite vectors would leave all of it near
    // zero, so they are handled above.
    return Normalized(Quaternion(1 + cosine, Cross(start, end)));
}

float Angle(Quaternion a, Quaternion b) {
    // q and -q are the same turn, so the sign is dropped. Turns under about 0.16 degrees count as
    // 0, which makes `RotateTowards` snap to its goal.
    const float cosine = std::abs(Dot(a, b));
    return cosine > 0.999999f ? 0 : std::acos(cosine) * 2 * RadiansToDegrees;
}

Quaternion LerpUnclamped(const Quaternion& from, const Quaternion& to, float t) {
    // The sign of `t` is flipped where the two lie in opposite halves, so that the blend takes the
    // shorter way.
    return Normalized(from * (1 - t) + to * (Dot(from, to) < 0 ? -t : t));
}

Quaternion Lerp(const Quaternion& from, const Quaternion& to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
Quaternion SlerpUnclamped(Quaternion from, Quaternion to, float t) { return Normalized(glm::slerp(from, to, t)); }
Quaternion Slerp(Quaternion from, Quaternion to, float t) { return SlerpUnclamped(from, to, Clamp01(t)); }

Quaternion RotateTowards(Quaternion from, Quaternion to, float mostDegrees) {
    const float degrees = Angle(from, to);
    return degrees == 0 ? to : SlerpUnclamped(from, to, std::min(1.0f, mostDegrees / degrees));
}

// Scale acts first, along the object's own axes, then rotation, then position.
Matrix4 Trs(Vector3 position, Quaternion rotation, Vector3 scale) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return {Vector4(axes[0] * scale.x, 0), Vector4(axes[1] * scale.y, 0), Vector4(axes[2] * scale.z, 0),
            Vector4(position, 1)};
}

// With w at 0 the matrix's translation has no effect; with 1, in `MultiplyPoint`, it is added. The
// resulting w is dropped without dividing by it.
Vector3 MultiplyVector(const Matrix4& matrix, Vector3 vector) { return matrix * Vector4(vector, 0); }
Vector3 MultiplyPoint(const Matrix4& matrix, Vector3 point) { return matrix * Vector4(point, 1); }

// Hue runs from 0 to 1 and wraps. At hue 0 with the others at 1, red's sector is 5, which takes
// nothing off, while green's 3 and blue's 1 take off everything: (1, 0, 0).
Color Color::FromHsv(float hue, float saturation, float value) {
    const auto channel = [&](float offset) {
        const float sector = Repeat(offset + hue * 6, 6);
        return value - value * saturation * Clamp01(std::min(sector, 4 - sector));
    };
    return {channel(5), channel(3), channel(1)};
}

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;

    const size_t width = text.size() <= 4 ? 1 : 2;
    float channels[4] = {0, 0, 0, 1};
    for (size_t channel = 0; channel * width < text.size(); ++channel) {
        const auto value = ParseInteger<uint8_t>(text.substr(channel * width, width), 16);
        if (!value) return std::nullopt;
        // One digit is divided by 15, so "f80" gives the same colour as "ff8800": 8 / 15 equals
        // 136 / 255. Alpha stays 1 when not given.
        channels[channel] = *value / (width == 1 ? 15.0f : 255.0f);
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

std::string Color::ToHexRgb() const { return ToHexRgba().substr(0, 6); }

std::string Color::ToHexRgba() const {
    const Color32 bytes = Color32::From(*this);
    return Format("{0:X2}{1:X2}{2:X2}{3:X2}", bytes.r, bytes.g, bytes.b, bytes.a);
}

Color32 Color32::From(Color color) {
    const auto byte = [](float channel) { return ToInteger<uint8_t>(channel * 255 + 0.5f); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

void Bounds::Encapsulate(Vector3 point) { *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point)); }

// A point is a box without extent, and points on the surface count as inside.
bool Bounds::Contains(Vector3 point) const { return Intersects({point, Vector3(0)}); }

bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(glm::abs(center - other.center), extents + other.extents));
}

Bounds Bounds::Transformed(const Matrix4& matrix) const {
    // Absolute values give the widest reach along each axis, so the result encloses the turned
    // box: extents of 1, turned 45 degrees about y, become 1.41 in x and z.
    const glm::mat3 spread(glm::abs(Vector3(matrix[0])), glm::abs(Vector3(matrix[1])), glm::abs(Vector3(matrix[2])));
    return {MultiplyPoint(matrix, center), spread * extents};
}

std::optional<float> Ray::HitPlane(Vector3 normal, Vector3 point) const {
    const float approach = Dot(direction, normal);
    if (Approximately(approach, 0)) return std::nullopt;
    // Measured in lengths of `direction`: from height 10 along (0, -2, 0) to the ground, -10 / -2
    // = 5. Planes behind the origin, or through it, give nothing.
    const float distance = Dot(point - origin, normal) / approach;
    return distance > 0 ? std::optional(distance) : std::nullopt;
}

}
