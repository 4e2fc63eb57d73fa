// Integer and bit arithmetic: the divisors of 2^n - 1, counts of set bits, and Z-order codes.
#pragma once

#include <cstdint>
#include <vector>

namespace Utility::Maths::BitMath {

class DivisorsUtility {
public:
    // Every divisor of 2^pow - 1, ascending; pow lies in 1..31.
    static const std::vector<int>& GetDivisorsOfPowTwoMinusOne(int pow);
    // The divisor that stands at the fraction pct (0 included, 1 excluded) of that list.
    static int GetDivisorsOfPowTwoMinusOne(int pow, float pct);

private:
    static void ThrowIfIndexOutOfSupportedRange(int pow);
};

}

namespace Utility::Maths {

// Four ways to the same count.
class BitCounter {
public:
    static int PrecomputedBitCount(int32_t value);
    static int PrecomputedBitCount(int16_t value);
    static int IteratedBitCount(int32_t n);
    static int SparseBitCount(int32_t n);
    static int BitCount(int32_t i);
};

}

namespace Utility {

// x takes the even bits of a code and y the odd ones. The mask and table forms agree on every input.
class MortonCodes2D {
public:
    static uint32_t Encode(uint16_t x, uint16_t y);
    static uint32_t EncodeLut(uint16_t x, uint16_t y);
    static uint32_t EncodeSLut(uint16_t x, uint16_t y);
    static void Decode(uint32_t morton, uint16_t& x, uint16_t& y);
    static void DecodeLut(uint32_t morton, uint16_t& x, uint16_t& y);
    static void DecodeSLut(uint32_t morton, uint16_t& x, uint16_t& y);
};

}
