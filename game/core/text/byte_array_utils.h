// Gzip compression of byte arrays, and bytes written as dash-separated hexadecimal.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Utility {

class ByteArrayUtils {
public:
    static std::vector<uint8_t> Compress(std::span<const uint8_t> inputData);
    // Anything but complete gzip data is an invalid-data error.
    static std::vector<uint8_t> Decompress(std::span<const uint8_t> inputData);
    // "0A-ff-10" gives 10, 255, 16.
    static std::vector<uint8_t> FromBitConverterString(std::string_view data);
};

}
