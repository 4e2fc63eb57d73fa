// Rotations and directions packed into small words for the network. Every bit is wire format, and every word,
// whoever made it, unpacks to finite numbers.
#pragma once

#include <cstdint>

#include "platform/base/maths.h"

namespace Utility::Networking::Compression {

// Bits 31-30 name the largest component, which is dropped; the other three follow as 10-bit codes in x, y, z, w order.
class QuaternionCompressionUtility {
public:
    // No component but the largest can exceed 1/√2.
    static constexpr double Maximum = 0.707106781186595;
    static constexpr double Minimum = -Maximum;
    static constexpr double Range = 1.41421356237319;
    static constexpr int BitComponentSize = 10;
    static constexpr float Scale = 1023;
    static constexpr double InverseScaledRange = 0.001382417948246433;

    static uint32_t PackToUint32(const Engine::Quaternion& rotation);
    static uint32_t PackToUint32(float x, float y, float z, float w);
    static Engine::Quaternion Unpack(uint32_t compressed);
};

// Three sign bits, then x and y of the direction scaled so that |x| + |y| + |z| = 126.
class VectorCompressionUtility {
public:
    static constexpr uint16_t SignMask = 0xE000;
    static constexpr uint16_t XSignMask = 0x8000;
    static constexpr uint16_t YSignMask = 0x4000;
    static constexpr uint16_t ZSignMask = 0x2000;
    static constexpr uint16_t TopMask = 0x1F80;
    static constexpr uint16_t BottomMask = 0x007F;

    // Any length will do; the zero vector packs as (0, 0, 1).
    static uint16_t PackDirectionToUint16(Engine::Vector3 dir);
    static Engine::Vector3 UnpackDirection(uint16_t compressed);

    // A short decimal: the number of places (0..7) above twelve bits of digits. A value with more digits than fit
    // is rounded to those that do; one outside 0..4095 gives the nearer end.
    static int16_t Encode(float value);
    static float Decode(int16_t value);
};

}
