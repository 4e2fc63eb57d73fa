/*
 * Hashes text by a 64-bit multiplicative scheme or MD5, and formats numbers and ordinals for
 * display.
 */
#include "game/core/text/string_utils.h"

#include "platform/base/digest.h"
#include "platform/base/format.h"
#include "platform/base/text.h"

namespace Utility {
namespace {

std::string GroupWithDots(const Engine::FormatArgument& number, std::string_view pattern) {
    return Engine::ReplaceAll(number.Text(pattern), ",", ".");
}

}

// Unsigned arithmetic wraps on overflow, which the hash relies on. Both constants must stay as
// they are for hashes to match earlier ones.
uint64_t StringUtils::CalculateHash(std::string_view text) {
    uint64_t hash = 3074457345618258791;
    for (const char16_t unit : Engine::ToUtf16(text)) hash = (hash + unit) * 3074457345618258799;
    return hash;
}

uint64_t StringUtils::CalculateHash(std::span<const std::string> texts) {
    uint64_t hash = 0;
    for (const std::string& text : texts) {
        // XOR makes the order irrelevant. It also makes two equal texts cancel out, and no texts
        // at all give 0.
        if (!Engine::IsBlank(text)) hash ^= CalculateHash(text);
    }
    return hash;
}

std::string StringUtils::GetMd5Hash(std::string_view input) {
    return Engine::ToHex(Engine::Md5(Engine::AsBytes(input)));
}

bool StringUtils::VerifyMd5Hash(std::string_view input, std::string_view hash) {
    return Engine::EqualsIgnoringCase(GetMd5Hash(input), hash);
}

std::string_view StringUtils::OrdinalSuffix(int number) {
    constexpr std::string_view _ordinalSuffixes[] = {"th", "st", "nd", "rd"};
    // The remainder is taken before abs, which would overflow on the lowest int.
    const int lastTwo = std::abs(number % 100);
    const int last = lastTwo % 10;
    // Numbers ending in 10 to 19 take "th": 112 gives 12, so "th", while 23 gives last digit 3, so
    // "rd".
    return _ordinalSuffixes[lastTwo / 10 == 1 || last > 3 ? 0 : last];
}

std::string StringUtils::SeparateNumber(int value) { return GroupWithDots(value, "#,##0"); }

std::string StringUtils::SeparateNumber(float value) { return GroupWithDots(value, "#,##0,00"); }

}
