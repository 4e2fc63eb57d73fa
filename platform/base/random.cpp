/*
 * Derives every draw from NextBits, which moves the state on by one step, so the number and order
 * of draws decide all later results. Two shared generators and an optional one for identifiers are
 * set together by SeedRun and put back by the reset hook.
 */
#include "platform/base/random.h"

#include <cstring>

#include "platform/base/digest.h"
#include "platform/base/loop.h"

namespace Engine {
namespace {

// Empty until SeedRun; while set, NewGuid overwrites its random bytes from it.
std::optional<Random> guidSource;

// Another stream than the match's of the same seed, not the same one a few draws on.
int64_t ShownSeed(int64_t seed) { return static_cast<int64_t>(Random(~seed).NextBits()); }

const ResetHook resetRandom(
    [] {
        Random::Shared() = Random();
        Random::Shown() = Random(ShownSeed(0));
        guidSource.reset();
    },
    ResetHook::Last);

}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

Random& Random::Shown() {
    static Random shown(ShownSeed(0));
    return shown;
}

uint64_t Random::NextBits() {
    uint64_t bits = _state += 0x9E3779B97F4A7C15;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
    return bits ^ (bits >> 31);
}

int Random::Next(int min, int end) {
    // An empty range uses up no draw. The width is taken in 64 bits, since from INT32_MIN to
    // INT32_MAX it does not fit an int.
    if (end <= min) return min;
    return static_cast<int>(min + static_cast<int64_t>(NextBits() % static_cast<uint64_t>(int64_t{end} - min)));
}

// The top 53 bits fill a double's precision exactly, so the largest result is 1 - 2^-53.
double Random::NextDouble() { return static_cast<double>(NextBits() >> 11) * 0x1p-53; }

// 24 bits fit a float exactly, and the largest, 0xFFFFFF, gives 1.
float Random::Value() { return static_cast<float>(NextBits() >> 40) / 0xFFFFFF; }

Vector2 Random::InsideUnitCircle() {
    const float angle = Range(0, 2 * Pi);
    // The root spreads points evenly by area: a quarter of the draws fall below 0.25 and land
    // within radius 0.5, a quarter of the disc.
    return Vector2(std::cos(angle), std::sin(angle)) * std::sqrt(Value());
}

Vector3 Random::OnUnitSphere() {
    // Bands of equal height on a sphere have equal area, so an even height gives an even spread.
    const float height = Range(-1, 1), angle = Range(0, 2 * Pi);
    const float radius = std::sqrt(1 - height * height);
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

Quaternion Random::Rotation() {
    const Quaternion aim = LookRotation(OnUnitSphere());
    return aim * AngleAxis(Range(0, 360), Axis::Forward);
}

std::string NewGuid(bool dashes) {
    Bytes bytes = RandomBytes(16);
    if (guidSource) std::ranges::generate(bytes, [] { return static_cast<uint8_t>(guidSource->NextBits()); });
    // Marks a version 4 identifier, here and in the variant bits below: 0xAB becomes 0x4B.
    bytes[6] = (bytes[6] & 0x0F) | 0x40;
    bytes[8] = (bytes[8] & 0x3F) | 0x80;

    std::string text = ToHex(bytes);
    if (!dashes) return text;
    // The offsets count the dashes already inserted, so they must go in ascending order.
    for (const size_t at : {8, 13, 18, 23}) text.insert(at, "-");
    return text;
}

void SeedRun(int64_t seed) {
    Random::Shared() = Random(seed);
    Random::Shown() = Random(ShownSeed(seed));
    guidSource = Random(~seed);
}

}
