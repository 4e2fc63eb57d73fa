/*
 * Packs a rotation into 32 bits and a direction or short decimal into 16 by scaling each part to a
 * bounded whole number, and unpacks them again. The geometric unpackers derive what was left out:
 * a rotation's fourth component from unit length, a direction's z from the fixed sum of 126.
 */
#include "game/core/networking/compression.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Utility::Networking::Compression {
namespace {

using Rotations = QuaternionCompressionUtility;

constexpr uint32_t ComponentMask = (1 << Rotations::BitComponentSize) - 1;
constexpr int DirectionSum = 126;
constexpr int DirectionFold = 127;
constexpr int DirectionXShift = 7;
constexpr int MaxDecimalPlaces = 7;
constexpr int DecimalPlacesShift = 12;
constexpr int MaxDecimalDigits = 0xFFF;

// Limited so that a rotation of other than unit length cannot spill into a neighbouring field.
uint32_t CodeComponent(float value) {
    // Rounds to the nearest of 1024 steps: 0 gives 511.5 + 0.5, so code 512, which unpacks to
    // about 0.0007. NaN fails the comparison below and becomes 0.
    const double code = std::floor(0.5 + (value - Rotations::Minimum) / Rotations::Range * Rotations::Scale);
    return code > 0 ? static_cast<uint32_t>(std::min<double>(code, ComponentMask)) : 0;
}

int CodeMagnitude(float scaled) { return scaled > 0 ? static_cast<int>(std::min<float>(scaled, DirectionSum)) : 0; }

}

uint32_t QuaternionCompressionUtility::PackToUint32(const Engine::Quaternion& rotation) {
    return PackToUint32(rotation.x, rotation.y, rotation.z, rotation.w);
}

uint32_t QuaternionCompressionUtility::PackToUint32(float x, float y, float z, float w) {
    const std::array components{x, y, z, w};
    uint32_t dropped = 0;
    for (uint32_t i = 1; i < components.size(); ++i) {
        if (std::abs(components[i]) > std::abs(components[dropped])) dropped = i;
    }

    // q and -q are the same rotation, so the dropped component can always be rebuilt as non-negative.
    const float sign = components[dropped] >= 0 ? 1.0f : -1.0f;
    // Three shifts of 10 carry the index up to bits 31-30. The identity (0, 0, 0, 1) drops index 3
    // and packs as 0xE0080200.
    uint32_t word = dropped;
    for (uint32_t i = 0; i < components.size(); ++i) {
        if (i != dropped) word = word << BitComponentSize | CodeComponent(sign * components[i]);
    }
    return word;
}

Engine::Quaternion QuaternionCompressionUtility::Unpack(uint32_t compressed) {
    int shift = 3 * BitComponentSize;
    const uint32_t dropped = compressed >> shift;
    std::array<double, 4> components{};
    double remainder = 1;
    for (uint32_t i = 0; i < components.size(); ++i) {
        if (i == dropped) continue;
        shift -= BitComponentSize;
        components[i] = (compressed >> shift & ComponentMask) * InverseScaledRange + Minimum;
        remainder -= components[i] * components[i];
    }

    // Three codes of 1023 have squares summing to 1.5, a remainder of -0.5 with no real root. 1 -
    // remainder is that sum, so dividing by its root restores unit length, with the dropped
    // component left at 0.
    if (remainder >= 0) {
        components[dropped] = std::sqrt(remainder);
    } else {
        // No packer makes such a word, but a peer can send one.
        for (double& component : components) component /= std::sqrt(1 - remainder);
    }
    Engine::Quaternion rotation;
    rotation.x = static_cast<float>(components[0]);
    rotation.y = static_cast<float>(components[1]);
    rotation.z = static_cast<float>(components[2]);
    rotation.w = static_cast<float>(components[3]);
    return rotation;
}

uint16_t VectorCompressionUtility::PackDirectionToUint16(Engine::Vector3 dir) {
    const int signs = (dir.x < 0 ? XSignMask : 0) | (dir.y < 0 ? YSignMask : 0) | (dir.z < 0 ? ZSignMask : 0);
    // For the zero vector the scale is infinite and the products are NaN, which CodeMagnitude
    // turns into 0.
    const float scale = DirectionSum / (std::abs(dir.z) + (std::abs(dir.x) + std::abs(dir.y)));
    int x = CodeMagnitude(std::abs(dir.x) * scale);
    int y = CodeMagnitude(std::abs(dir.y) * scale);

    // The codes fill only a triangle, so its half with a 7-bit x is folded onto the empty corner.
    if (x > TopMask >> DirectionXShift) {
        // x = 100, y = 20 becomes 27 and 107. Folding a pair that sums to at most 126 gives at
        // least 128, so UnpackDirection can recognise it by the sum alone.
        x = DirectionFold - x;
        y = DirectionFold - y;
    }
    return static_cast<uint16_t>(signs | x << DirectionXShift | y);
}

Engine::Vector3 VectorCompressionUtility::UnpackDirection(uint16_t compressed) {
    int x = (compressed & TopMask) >> DirectionXShift;
    int y = compressed & BottomMask;
    if (x + y > DirectionSum) {
        x = DirectionFold - x;
        y = DirectionFold - y;
    }
    const int z = DirectionSum - x - y;

    // The three codes sum to 126, so they cannot all be zero and the division stays finite.
    const float inverseLength = 1 / std::sqrt(static_cast<float>(x * x + y * y + z * z));
    const auto component = [&](int code, uint16_t signMask) {
        const float magnitude = static_cast<float>(code) * inverseLength;
        return compressed & signMask ? -magnitude : magnitude;
    };
    return {component(x, XSignMask), component(y, YSignMask), component(z, ZSignMask)};
}

int16_t VectorCompressionUtility::Encode(float value) {
    if (!(value > 0)) return 0;
    // Stands when even the whole number does not fit, so 5000 gives 4095.
    int word = MaxDecimalDigits;
    double scale = 1;
    for (int places = 0; places <= MaxDecimalPlaces; ++places, scale *= 10) {
        const double digits = std::round(value * scale);
        if (digits > MaxDecimalDigits) break;
        // Each pass adds a place until the float is matched or the digits no longer fit: 1.5 stops
        // at 15 with one place, 3.14159 at 3142 with three.
        word = places << DecimalPlacesShift | static_cast<int>(digits);
        if (static_cast<float>(digits / scale) == value) break;
    }
    return static_cast<int16_t>(word);
}

float VectorCompressionUtility::Decode(int16_t value) {
    auto result = static_cast<float>(value & MaxDecimalDigits);
    // A negative word shifts to a negative count, so its digits are returned undivided.
    for (int places = value >> DecimalPlacesShift; places > 0; --places) result /= 10;
    return result;
}

}
