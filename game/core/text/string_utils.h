// Hashes of text, and numbers written for the player.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Utility {

class StringUtils {
public:
    // Over UTF-16 code units.
    static uint64_t CalculateHash(std::string_view text);
    // The same whatever the order of the texts; blank ones do not count.
    static uint64_t CalculateHash(std::span<const std::string> texts);

    // 32 lower-case hexadecimal digits; the check accepts either case.
    static std::string GetMd5Hash(std::string_view input);
    static bool VerifyMd5Hash(std::string_view input, std::string_view hash);

    // "st", "nd", "rd" or "th".
    static std::string_view OrdinalSuffix(int number);
    // 1234567 gives "1.234.567".
    static std::string SeparateNumber(int value);
    // Rounded to a whole number and padded to three digits: 5 gives "005".
    static std::string SeparateNumber(float value);
};

}
