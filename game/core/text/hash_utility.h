// Turns names that are looked up often (bind keys, timer tags, clip names) into 32-bit keys that compare as numbers.
#pragma once

#include <cstdint>
#include <string_view>

namespace Utility::Cryptography {

class HashUtility {
public:
    // The CRC-32 of the name in lower case, remembered for the run. Safe to call while statics are being initialised.
    static uint32_t GetHashKeyCached(std::string_view key);
    static void GetHashKeyCached(std::string_view key, uint32_t& hash) { hash = GetHashKeyCached(key); }

    // The CRC-32 of the text as it is.
    static uint32_t HashCrc32(std::string_view value);
};

}
