/*
 * Checks the small value types and helpers that other code builds on: address grouping, number and
 * text formatting, rotations, float rounding, digests and stored preferences. Most tests are
 * tables of input and expected output. Where results must match to the bit, memory or bit patterns
 * are compared, since == treats both zeros as equal and NaN as unequal to itself.
 */
#include <bit>
#include <cmath>
#include <cstring>

#include <gmock/gmock.h>

#include "platform/base/address.h"
#include "platform/base/digest.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/format.h"
#include "platform/base/log.h"
#include "platform/base/loop.h"
#include "platform/base/next_float.h"
#include "platform/base/preferences.h"
#include "platform/base/random.h"
#include "platform/base/text.h"

namespace Engine {
namespace {

// Every limit by address counts by these, so a stranger's many IPv6 addresses are one group, and his many groups of one
// network one block.
TEST(Address, GroupsAndBlocks) {
    // An IPv4 address is its own group and its /24 the block, also when it comes mapped into IPv6.
    // For IPv6 the group is the /64 and the block the /48, so bb01 and ff02 under the same /48
    // share a block. Text that is no address passes through unchanged.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"127.0.0.7", "127.0.0.7", "127.0.0.0/24"},
        {"::ffff:10.1.2.3", "10.1.2.3", "10.1.2.0/24"},
        {"2001:db8:aa:bb01::1", "20010db800aabb01::/64", "20010db800aa::/48"},
        {"2001:db8:aa:ff02:1:2:3:4", "20010db800aaff02::/64", "20010db800aa::/48"},
        {"20010db800aabb01::/64", "20010db800aabb01::/64", "20010db800aa::/48"},
        {"", "", ""},
        {"not an address", "not an address", "not an address"},
    };
    for (const auto& [address, group, block] : cases) {
        EXPECT_EQ(AddressGroup(address), group) << address;
        EXPECT_EQ(AddressBlock(address), block) << address;
        // A caller that has kept only the group must still reach the same block, so AddressBlock
        // has to accept the "::/64" form as input.
        EXPECT_EQ(AddressBlock(AddressGroup(address)), block) << address;
    }
}

TEST(Format, WritesNumbersAndTimes) {
    // Halves round away from zero, on the decimal digits as written: 2.675 gives 2.68 although the
    // stored double is slightly smaller. A result that rounds to zero loses its minus. After a
    // semicolon comes the pattern for negative numbers, which brings its own sign. An enum value
    // without a name is written as its number.
    const std::tuple<FormatArgument, const char*, const char*> cases[] = {
        {10.0f, "", "10"},
        {0.1f, "", "0.1"},
        {-0.0f, "", "0"},
        {1e-5f, "", "1E-05"},
        {2.5f, "F0", "3"},
        {-2.5f, "F0", "-3"},
        {2.675, "F2", "2.68"},
        {-0.001f, "F2", "0.00"},
        {99.96f, "F1", "100.0"},
        {1234567, "#,##0", "1,234,567"},
        {7, "000", "007"},
        {1234, "00", "1234"},
        {0.5f, "#0.0", "0.5"},
        {1.0f, "0.###", "1"},
        {0.256f, "0.#%", "25.6%"},
        {-0.25f, "+<0.###;-<0.###", "-<0.25"},
        {5, "0 'm.'", "5 m."},
        {-1, "X", "FFFFFFFF"},
        {255u, "x8", "000000ff"},
        {NaN, "F2", "NaN"},
        {LogType::Warning, "", "Warning"},
        {static_cast<LogType>(9), "", "9"},
        {TimeSpan::FromSeconds(3725), R"(hh\:mm\:ss)", "01:02:05"},
    };
    for (const auto& [value, format, text] : cases) EXPECT_EQ(value.Text(format), text) << format;
}

// A language's marks change only where the format puts a mark, never a literal or a hole's own text.
TEST(Format, WritesTheMarksGivenAndElseTheInvariantOnes) {
    // The decimal mark comes first, then the group mark; `spaced` groups with a narrow no-break
    // space.
    const NumberMarks spanish{",", "."}, spaced{".", "\u202f"};
    const std::tuple<FormatArgument, const char*, const char*, const char*> cases[] = {
        {5.0f, "F3", "5.000", "5,000"},
        {2200, "#,##0", "2,200", "2.200"},
        {1234567.5, "N1", "1,234,567.5", "1.234.567,5"},
        {0.25f, "", "0.25", "0,25"},
        {-0.125f, "+0.###;-0.###", "-0.125", "-0,125"},
        {0.256f, "0.#%", "25.6%", "25,6%"},
        {1.5e20f, "", "1.5E+20", "1,5E+20"},
        {1234, "D6", "001234", "001234"},
        {5, "0 'm.'", "5 m.", "5 m."},
    };
    for (const auto& [value, format, invariant, marked] : cases) {
        EXPECT_EQ(value.Text(format), invariant) << format;
        EXPECT_EQ(value.Text(format, spanish), marked) << format;
    }
    EXPECT_EQ(FormatArgument(1234567).Text("N0", spaced), "1\u202f234\u202f567");
    // The second argument is text that looks like a number, so its point must stay even with
    // Spanish marks.
    const FormatArgument arguments[] = {2.5f, "0.5"};
    EXPECT_EQ(FormatList("{0:F1} m, {1}", arguments, spanish), "2,5 m, 0.5");
    EXPECT_EQ(Format("{0:F1} m, {1}", 2.5f, "0.5"), "2.5 m, 0.5");
}

TEST(Format, FillsHolesAndRefusesBrokenTemplates) {
    // Doubled braces stand for one, so "{{{1}}}" is a brace, the hole and a brace. "{0,3}" pads on
    // the left to three characters.
    EXPECT_EQ(Format("{{{1}}} {0,3} {0:F1}", 2, "a"), "{a}   2 2.0");
    // In turn: an unclosed hole, a lone closing brace, a hole without a number, an index past the
    // single argument, and an unknown format.
    for (const char* broken : {"{", "}", "{a}", "{1}", "{0:Q}"}) EXPECT_THROW(Format(broken, 1), FormatError) << broken;
}

TEST(Maths, RotationsAreLeftHandedAndSafeAtTheirEdges) {
    EXPECT_TRUE(Near(Euler(0, 90, 0) * Axis::Forward, Axis::Right));
    EXPECT_TRUE(Near(Euler(90, 0, 0) * Axis::Forward, Axis::Down));
    // Angles come back from 0 up to 360, so -30 is read as 330.
    EXPECT_LT(Distance(EulerAngles(Euler(20, -30, 40)), {20, 330, 40}), 1e-3f);
    EXPECT_TRUE(Near(LookRotation(Axis::Right), Euler(0, 90, 0)));
    // Looking straight up leaves no sideways direction to derive from Up, and a zero vector gives
    // no direction at all; both must still yield a usable rotation.
    EXPECT_TRUE(Near(LookRotation(Axis::Up) * Axis::Forward, Axis::Up));
    EXPECT_EQ(LookRotation({}), Quaternion());
    EXPECT_NEAR(SignedAngle(Axis::Forward, Axis::Left, Axis::Up), -90, 1e-3f);
    // Forward and Back are opposite, so no single arc joins them. The length still goes evenly
    // from 1 to 3, which makes 2 halfway.
    EXPECT_NEAR(Length(Slerp(Axis::Forward, Axis::Back * 3.0f, 0.5f)), 2, 1e-4f);
    // A plain cast of a float out of range, or of NaN, is undefined in C++, so ToInteger has to
    // clamp the one and give 0 for the other.
    EXPECT_EQ(ToInteger(1e20), INT32_MAX);
    EXPECT_EQ(ToInteger(NaN), 0);
}

// Clients must agree to the bit, so the short way to Euler must give exactly the three turns it stands for.
TEST(Maths, EulerIsTheProductOfItsThreeTurnsToTheBit) {
    for (const Vector3& degrees : {Vector3(20, -30, 40), Vector3(-0.0f, 0, -0.0f), Vector3(-179.5f, 1e-3f, 720),
                                   Vector3(NaN, 5, 0), Vector3(Infinity, 0, 1)}) {
        // The rightmost turn acts first: roll about Forward, then pitch about Right, then yaw
        // about Up. Regrouping the float operations in Euler could change the last bit and fail
        // here.
        const Quaternion expected =
            AngleAxis(degrees.y, Axis::Up) * AngleAxis(degrees.x, Axis::Right) * AngleAxis(degrees.z, Axis::Forward);
        const Quaternion actual = Euler(degrees);
        EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0)
            << degrees.x << " " << degrees.y << " " << degrees.z;
    }
}

TEST(Maths, YawIsTheSecondEulerAngleToTheBit) {
    // The awkward cases come first: looking straight up or down, where yaw and roll merge, and the
    // quaternion of all zeros.
    std::vector<Quaternion> rotations = {Quaternion(),     LookRotation(Axis::Up), LookRotation(Axis::Down),
                                         Euler(90, 10, 0), Euler(-90, 200, 30),    Quaternion(0, 0, 0, 0)};
    Random random(7);
    for (int i = 0; i < 2000; ++i) {
        // Every other rotation has no roll.
        rotations.push_back(Euler(random.Range(-180.0f, 180.0f), random.Range(-720.0f, 720.0f),
                                  i % 2 ? random.Range(-180.0f, 180.0f) : 0));
    }
    for (const Quaternion& rotation : rotations) {
        const float yaw = Yaw(rotation), expected = EulerAngles(rotation).y;
        EXPECT_EQ(std::memcmp(&yaw, &expected, sizeof yaw), 0) << expected;
    }
}

// To the bit, at zeros of both signs, the smallest and largest floats, the infinities and NaN.
TEST(Maths, NextFloatsAreTheStandardOnes) {
    const float cases[] = {0.0f,   -0.0f,     Epsilon,  -Epsilon,  1.0f,     -1.0f,     1e-38f, -1e-38f,
                           3.7e9f, -123.456f, FloatMax, -FloatMax, Infinity, -Infinity, NaN};
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
    for (const float value : cases) {
        EXPECT_EQ(bits(NextBelow(value)), bits(std::nextafter(value, -Infinity))) << value;
        EXPECT_EQ(bits(NextAbove(value)), bits(std::nextafter(value, Infinity))) << value;
    }
}

// To the bit, against the nearest float stepped by the standard library wherever it lies beyond the double: doubles
// between floats of both signs, beside zero, beyond the largest float, the infinities and NaN.
TEST(Maths, DoublesRoundOutwardsToTheFloatsBeside) {
    std::vector<double> cases = {std::nan("")};
    for (const double magnitude :
         {0.0, 1e-50, 1e-320, 0.1, 1.0, 1 + 1e-12, 3.4e38, 3.5e38, 1e300, double(FloatMax), double(Infinity)}) {
        cases.push_back(magnitude);
        cases.push_back(-magnitude);
    }
    Random random(11);
    for (int i = 0; i < 4000; ++i) {
        // The scales reach from below the smallest float, about 2^-149, to above the largest, just
        // under 2^128, so both ends of the range are met.
        const double scale = std::ldexp(1.0, random.Next(-160, 140));
        cases.push_back((random.NextDouble() - 0.5) * scale);
        cases.push_back(double(random.Range(-1000.0f, 1000.0f)));
    }
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
    for (const double value : cases) {
        // The cast may land on either side. For 0.1 the nearest float is slightly larger, so the
        // one below is a step down and the one above is that float itself. With NaN both
        // comparisons are false and it stays NaN.
        const float nearest = static_cast<float>(value);
        const float below = double(nearest) > value ? std::nextafter(nearest, -Infinity) : nearest;
        const float above = double(nearest) < value ? std::nextafter(nearest, Infinity) : nearest;
        EXPECT_EQ(bits(FloatAtOrBelow(value)), bits(below)) << value;
        EXPECT_EQ(bits(FloatAtOrAbove(value)), bits(above)) << value;
    }
}

TEST(Text, CountsAndLowersBeyondAscii) {
    EXPECT_EQ(ToLower("ÑANDÚ"), "ñandú");
    // The emoji lies beyond U+FFFF and takes two UTF-16 units, which with the "a" makes three.
    EXPECT_EQ(Utf16Length("a😀"), 3);
    // A byte that is not valid UTF-8 becomes the replacement character instead of throwing or
    // vanishing.
    EXPECT_EQ(ToCodePoints("\xff"), U"\uFFFD");
}

TEST(Text, TrimsUnicodeWhiteSpaceAtBothEnds) {
    // White space inside the text stays, and text of nothing else becomes empty.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {" \t a b \n", "a b"}, {"\u00A0\u2003Kills\u3000", "Kills"},
        {"\u2028 \u0085", ""}, {"x\u00A0", "x"},
        {"\u00E9", "\u00E9"},  {"", ""},
    };
    for (const auto& [text, trimmed] : cases) EXPECT_EQ(Trim(text), trimmed) << text;
}

// A change to the generator or its seeding shows up here before it alters everything drawn from a
// fixed seed.
TEST(Random, TheSequenceIsFixed) { EXPECT_EQ(Random(0).NextBits(), 0xE220A8397B1DCDAFu); }

TEST(Digest, MatchesKnownValuesAndRefusesDamage) {
    EXPECT_EQ(Crc32(AsBytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(ToHex(Md5(AsBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");

    const std::string hash = HashPassword("secret");
    EXPECT_TRUE(VerifyPassword("secret", hash));
    EXPECT_FALSE(VerifyPassword("Secret", hash));

    const Bytes plain(100'000, 7), packed = Gzip(plain);
    EXPECT_EQ(Gunzip(packed), plain);
    // The second argument limits the unpacked size: 100,000 bytes do not fit in 1,000. A stream
    // cut after 20 bytes must throw too, not return the part it holds.
    EXPECT_THROW(Gunzip(packed, 1000), InvalidDataError);
    EXPECT_THROW(Gunzip(ByteView(packed).first(20)), InvalidDataError);
}

TEST(Preferences, SurviveARestartWhateverTheyHold) {
    // The key holds an equals sign, and the value a line break and something that looks like an
    // escape, so storing them unescaped or unescaping twice would change them.
    Preferences::SetString("a=b", "one\ntwo %3D");
    Preferences::SetInt("count", -4);
    Preferences::SetInt("gone", 1);
    Preferences::Delete("gone");
    // Drops what is in memory, so the reads below depend on what was stored.
    ResetAll();
    EXPECT_EQ(Preferences::GetString("a=b"), "one\ntwo %3D");
    EXPECT_EQ(Preferences::GetInt("count"), -4);
    EXPECT_FALSE(Preferences::Has("gone"));
    // A file cannot also be a folder, so this write has to fail, and must say so by throwing.
    EXPECT_THROW(WriteFile(Profile::Folder() + "/preferences.txt/below", ""), FileError);
}

}
}
