/*
 * Holds the rotation, direction and decimal packers to exact words, then feeds the unpackers
 * arbitrary words and expects unit results. The exact words pin the bit layout, which a round trip
 * alone would not notice changing.
 */
#include "game/core/networking/compression.h"

#include <gtest/gtest.h>

#include <random>

namespace Utility::Networking::Compression {

using Rotations = QuaternionCompressionUtility;
using Vectors = VectorCompressionUtility;

// The top two bits tell which component is left out, 0 for x and 3 for w; the others take ten bits
// each, with 512 standing for zero. A quaternion and its negative are one rotation and share a
// word.
TEST(Compression, RotationWordsAreFixed) {
    EXPECT_EQ(Rotations::PackToUint32(0, 0, 0, 1), 0xE0080200u);
    EXPECT_EQ(Rotations::PackToUint32(0, 0, 0, -1), 0xE0080200u);
    EXPECT_EQ(Rotations::PackToUint32(1, 0, 0, 0), 0x20080200u);

    // On a tie x is left out. It is negative here, so all signs flip, and x returns as sqrt(1 - 3
    // * 0.49974 * 0.49974) = 0.50077.
    const Engine::Quaternion tie = Rotations::Unpack(Rotations::PackToUint32(-0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(tie.x, 0.50077f, 1e-5f);
    EXPECT_NEAR(tie.w, -0.49974f, 1e-5f);
}

TEST(Compression, AnyRotationWordUnpacksToAUnitRotationThatPacksBack) {
    std::mt19937 random(1);
    for (uint32_t i = 0, word = 0; i < 20000; ++i, word = static_cast<uint32_t>(random())) {
        const Engine::Quaternion rotation = Rotations::Unpack(word);
        ASSERT_NEAR(glm::length(rotation), 1, 1e-5f) << word;
        ASSERT_GT(std::abs(glm::dot(rotation, Rotations::Unpack(Rotations::PackToUint32(rotation)))), 0.99999f) << word;
    }
}

TEST(Compression, DirectionWordsAreFixed) {
    const std::pair<Engine::Vector3, uint16_t> cases[] = {
        {{0, 0, 1}, 0x0000},  {{0, 0, -1}, 0x2000}, {{0, 1, 0}, 0x007E},      {{1, 0, 0}, 0x00FF},
        {{-1, 0, 0}, 0x80FF}, {{2, 2, 2}, 0x152A},  {{0.6f, 0.8f, 0}, 0x1AC7}};
    for (const auto& [direction, word] : cases) {
        EXPECT_EQ(Vectors::PackDirectionToUint16(direction), word);
        EXPECT_LT(glm::distance(Vectors::UnpackDirection(word), glm::normalize(direction)), 0.03f) << word;
    }
    EXPECT_EQ(Vectors::PackDirectionToUint16({0, 0, 0}), 0);
}

TEST(Compression, AnyDirectionWordUnpacksToAUnitVector) {
    // The counter is an int because a uint16_t would wrap at 65535 and never end the loop.
    for (int word = 0; word <= UINT16_MAX; ++word) {
        ASSERT_NEAR(glm::length(Vectors::UnpackDirection(static_cast<uint16_t>(word))), 1, 1e-5f) << word;
    }
}

TEST(Compression, DecimalsUseTheFewestPlaces) {
    // A code is places * 4096 + digits: 8317 = 2 * 4096 + 125, which reads as 125 / 100.
    EXPECT_EQ(Vectors::Encode(1.25f), 8317);
    EXPECT_EQ(Vectors::Encode(0.1f), 4097);
    EXPECT_EQ(Vectors::Encode(0.01f), 2 * 4096 + 1);
    EXPECT_EQ(Vectors::Decode(8317), 1.25f);
    EXPECT_FLOAT_EQ(Vectors::Decode(Vectors::Encode(3.14159f)), 3.142f);
    EXPECT_EQ(Vectors::Decode(Vectors::Encode(1e9f)), 4095);
}

}
