#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Helpers for UTF-8 text. A malformed byte reads as U+FFFD.
namespace Engine {

std::u32string ToCodePoints(std::string_view text);
std::string FromCodePoints(std::u32string_view points);
std::u16string ToUtf16(std::string_view text);
int Utf16Length(std::string_view text);

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// Empty, or nothing but Unicode white space.
bool IsBlank(std::string_view text);

// Without the Unicode white space at either end.
std::string_view Trim(std::string_view text);
std::vector<std::string> Split(std::string_view text, char separator, bool keepEmpty = true);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
inline bool Contains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }

// The text without surrounding blanks, and without a "+" before its digits.
std::string_view NumberPart(std::string_view text);

// None unless the whole text is a number that fits.
template <std::integral T = int>
std::optional<T> ParseInteger(std::string_view text, int base = 10) {
    if (base == 10) text = NumberPart(text);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}
