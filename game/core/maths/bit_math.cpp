/*
 * Interleaves and separates coordinate bits, counts set bits, and serves the divisors of 2^n - 1.
 * The Z-order methods come in three forms: masks with shifts, one table with a shift for y, and a
 * table for each axis. The tables are filled at compile time by the mask functions, so a change to
 * those reaches all three forms. The divisor lists are built together on the first valid request
 * and then kept.
 */
#include "game/core/maths/bit_math.h"

#include <array>

#include "game/core/maths/math_utils.h"
#include "platform/base/errors.h"

namespace Utility {
namespace {

template <class T, class Entry>
constexpr std::array<T, 256> ByteTable(Entry entry) {
    std::array<T, 256> table{};
    for (uint32_t i = 0; i < table.size(); ++i) table[i] = static_cast<T>(entry(i));
    return table;
}

constexpr uint32_t EightBitMask = 255;
constexpr std::array<uint32_t, 5> _magicBit2dMask32{0x0000FFFF, 0x00FF00FF, 0x0F0F0F0F, 0x33333333, 0x55555555};

constexpr uint32_t MortonSplitBy2Bits(uint32_t v) {
    // The shifts 16, 8, 4, 2 and 1 move ever smaller groups of bits apart until a gap follows each
    // bit: 0b11 becomes 0b101. The first round only cuts the input to 16 bits.
    for (size_t i = 0; i < _magicBit2dMask32.size(); ++i) v = (v | v << (16 >> i)) & _magicBit2dMask32[i];
    return v;
}

constexpr uint16_t MortonGetSecondBits(uint32_t morton) {
    uint32_t m = morton & _magicBit2dMask32[4];
    // Undoes the spreading with the same masks in reverse order and shifts 1, 2, 4 and 8, so 0b101
    // returns to 0b11.
    for (size_t i = 0; i < 4; ++i) m = (m ^ m >> (1 << i)) & _magicBit2dMask32[3 - i];
    return static_cast<uint16_t>(m);
}

constexpr auto EncodeX256 = ByteTable<uint32_t>(MortonSplitBy2Bits);
constexpr auto EncodeY256 = ByteTable<uint32_t>([](uint32_t i) { return MortonSplitBy2Bits(i) << 1; });
constexpr auto DecodeX256 = ByteTable<uint16_t>(MortonGetSecondBits);
constexpr auto DecodeY256 = ByteTable<uint16_t>([](uint32_t i) { return MortonGetSecondBits(i >> 1); });

constexpr auto _bitCountsLookupTable = [] {
    std::array<uint8_t, 256> counts{};
    // i / 2 is smaller than i, so its count is already there: 7 takes counts[3] = 2 and adds its
    // lowest bit to get 3.
    for (size_t i = 1; i < counts.size(); ++i) counts[i] = static_cast<uint8_t>(counts[i / 2] + i % 2);
    return counts;
}();

uint32_t SpreadByTable(uint16_t value, const std::array<uint32_t, 256>& table) {
    // Bit 8 of the value belongs at bit 16 of the code, hence the shift of the high byte's entry
    // by 16.
    return table[value & EightBitMask] | table[value >> 8] << 16;
}

uint16_t GatherByTable(uint32_t morton, const std::array<uint16_t, 256>& table) {
    int gathered = 0;
    // A byte of the code holds four bits of one coordinate, so byte n supplies bits 4n to 4n + 3.
    for (int byte = 0; byte < 4; ++byte) gathered |= table[morton >> byte * 8 & EightBitMask] << byte * 4;
    return static_cast<uint16_t>(gathered);
}

}

uint32_t MortonCodes2D::Encode(uint16_t x, uint16_t y) { return MortonSplitBy2Bits(x) | MortonSplitBy2Bits(y) << 1; }

uint32_t MortonCodes2D::EncodeLut(uint16_t x, uint16_t y) {
    return SpreadByTable(x, EncodeX256) | SpreadByTable(y, EncodeX256) << 1;
}

uint32_t MortonCodes2D::EncodeSLut(uint16_t x, uint16_t y) {
    return SpreadByTable(x, EncodeX256) | SpreadByTable(y, EncodeY256);
}

void MortonCodes2D::Decode(uint32_t morton, uint16_t& x, uint16_t& y) {
    x = MortonGetSecondBits(morton);
    y = MortonGetSecondBits(morton >> 1);
}

void MortonCodes2D::DecodeLut(uint32_t morton, uint16_t& x, uint16_t& y) {
    x = GatherByTable(morton, DecodeX256);
    y = GatherByTable(morton >> 1, DecodeX256);
}

void MortonCodes2D::DecodeSLut(uint32_t morton, uint16_t& x, uint16_t& y) {
    x = GatherByTable(morton, DecodeX256);
    y = GatherByTable(morton, DecodeY256);
}

}

namespace Utility::Maths {

int BitCounter::PrecomputedBitCount(int32_t value) {
    return PrecomputedBitCount(static_cast<int16_t>(value)) + PrecomputedBitCount(static_cast<int16_t>(value >> 16));
}

int BitCounter::PrecomputedBitCount(int16_t value) {
    // Without the unsigned form, a negative value would keep its sign in the shift and index
    // outside the table.
    const auto bits = static_cast<uint16_t>(value);
    return _bitCountsLookupTable[bits & EightBitMask] + _bitCountsLookupTable[bits >> 8];
}

int BitCounter::IteratedBitCount(int32_t n) {
    int count = 0;
    // An unsigned shift brings in zeros, so the loop also ends for negative input.
    for (auto bits = static_cast<uint32_t>(n); bits != 0; bits >>= 1) count += static_cast<int>(bits & 1);
    return count;
}

int BitCounter::SparseBitCount(int32_t n) {
    int count = 0;
    // bits & (bits - 1) clears the lowest set bit, so the rounds equal the count: 12, 8, 0 gives
    // 2.
    for (auto bits = static_cast<uint32_t>(n); bits != 0; bits &= bits - 1) ++count;
    return count;
}

int BitCounter::BitCount(int32_t i) {
    auto bits = static_cast<uint32_t>(i);
    bits -= bits >> 1 & 0x55555555;
    bits = (bits & 0x33333333) + (bits >> 2 & 0x33333333);
    // The multiplication adds the four byte counts into the top byte, which the shift brings down.
    return static_cast<int>(((bits + (bits >> 4)) & 0x0F0F0F0F) * 0x01010101 >> 24);
}

}

namespace Utility::Maths::BitMath {

const std::vector<int>& DivisorsUtility::GetDivisorsOfPowTwoMinusOne(int pow) {
    ThrowIfIndexOutOfSupportedRange(pow);
    // Entry 0 is an empty list that keeps the index equal to pow. The last entry works on 2^31 -
    // 1, the largest int.
    static const auto _divisorsOfPowTwoMinusOne = [] {
        std::array<std::vector<int>, 32> table;
        for (size_t n = 0; n < table.size(); ++n) table[n] = MathUtils::DividersOf(static_cast<int>((1u << n) - 1));
        return table;
    }();
    return _divisorsOfPowTwoMinusOne[static_cast<size_t>(pow)];
}

int DivisorsUtility::GetDivisorsOfPowTwoMinusOne(int pow, float pct) {
    const std::vector<int>& divisors = GetDivisorsOfPowTwoMinusOne(pow);
    const auto count = static_cast<float>(divisors.size());
    const float place = count * pct;
    // Written so that NaN fails too. For pow 4 the list is 1, 3, 5, 15, and pct 0.5 gives place 2,
    // the divisor 5.
    if (!(place > -1 && place < count)) throw Engine::IndexOutOfRangeError("The fraction selects no divisor.");
    return divisors[static_cast<size_t>(place)];
}

void DivisorsUtility::ThrowIfIndexOutOfSupportedRange(int pow) {
    if (pow < 1 || pow > 31) throw Engine::ArgumentOutOfRangeError("Supported pow is in range [1, 31]", "pow");
}

}
