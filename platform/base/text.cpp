/*
 * Turns UTF-8 text into code points, UTF-16 and numbers, and cuts, joins and searches it. Case
 * mapping, blank tests and UTF-16 go through ToCodePoints, so malformed input follows one rule
 * there, while Trim walks the bytes itself because it needs offsets into them. Trim and NumberPart
 * return views into the caller's text, which must outlive them.
 */
#include "platform/base/text.h"

#include <utf8proc.h>

#include <algorithm>

namespace Engine {
namespace {

constexpr char32_t Replacement = 0xFFFD;

std::string MapLetters(std::string_view text, utf8proc_int32_t (*map)(utf8proc_int32_t)) {
    std::u32string points = ToCodePoints(text);
    for (char32_t& point : points) point = static_cast<char32_t>(map(static_cast<utf8proc_int32_t>(point)));
    return FromCodePoints(points);
}

bool IsWhiteSpace(char32_t point) {
    const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(point));
    // Tab to carriage return and U+0085 are control characters by category, so the separator
    // categories alone would miss them.
    return (point >= 9 && point <= 13) || point == 0x85 || category == UTF8PROC_CATEGORY_ZS ||
           category == UTF8PROC_CATEGORY_ZL || category == UTF8PROC_CATEGORY_ZP;
}

template <class T>
std::optional<T> ParseReal(std::string_view text) {
    // from_chars accepts neither leading blanks nor a plus sign, so both go first. It may also
    // stop early, hence the check of end: "1.5x" gives none, as does empty text.
    text = NumberPart(text);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

}

std::u32string ToCodePoints(std::string_view text) {
    std::u32string points;
    while (!text.empty()) {
        utf8proc_int32_t point = 0;
        const auto used = utf8proc_iterate(reinterpret_cast<const uint8_t*>(text.data()), std::ssize(text), &point);
        points += used > 0 ? static_cast<char32_t>(point) : Replacement;
        // A malformed sequence costs one byte and yields one U+FFFD, so the loop always advances
        // and picks up again at the next valid character.
        text.remove_prefix(used > 0 ? used : 1);
    }
    return points;
}

std::string FromCodePoints(std::u32string_view points) {
    std::string text;
    for (const char32_t point : points) {
        const auto value = static_cast<utf8proc_int32_t>(point);
        uint8_t bytes[4];
        // Surrogates and values beyond U+10FFFF can't be encoded, so they become U+FFFD too.
        const auto length = utf8proc_encode_char(utf8proc_codepoint_valid(value) ? value : Replacement, bytes);
        text.append(reinterpret_cast<const char*>(bytes), length);
    }
    return text;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (const char32_t point : ToCodePoints(text)) {
        // U+1F600 gives 0xD800 + 0x3D = 0xD83D, then 0xDC00 + 0x200 = 0xDE00. The low half needs
        // no subtraction, as 0x10000 has its low ten bits clear.
        if (point >= 0x10000) units += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
        units += static_cast<char16_t>(point >= 0x10000 ? 0xDC00 + (point & 0x3FF) : point);
    }
    return units;
}

int Utf16Length(std::string_view text) { return static_cast<int>(ToUtf16(text).size()); }
std::string ToLower(std::string_view text) { return MapLetters(text, utf8proc_tolower); }
std::string ToUpper(std::string_view text) { return MapLetters(text, utf8proc_toupper); }
// Letters map one to one, so "ß" doesn't match "SS".
bool EqualsIgnoringCase(std::string_view a, std::string_view b) { return a == b || ToLower(a) == ToLower(b); }
bool IsBlank(std::string_view text) { return std::ranges::all_of(ToCodePoints(text), IsWhiteSpace); }

std::string_view Trim(std::string_view text) {
    size_t first = text.size();
    size_t end = 0;
    for (size_t at = 0; at < text.size();) {
        utf8proc_int32_t point = 0;
        const auto used = utf8proc_iterate(reinterpret_cast<const uint8_t*>(text.data() + at),
                                           std::ssize(text) - static_cast<std::ptrdiff_t>(at), &point);
        const size_t length = used > 0 ? static_cast<size_t>(used) : 1;
        // A malformed byte counts as text and is kept. For "  a b " first ends at 2 and end at 5;
        // blank text leaves first at its size and end at 0.
        if (used <= 0 || !IsWhiteSpace(static_cast<char32_t>(point))) {
            first = std::min(first, at);
            end = at + length;
        }
        at += length;
    }
    return first < end ? text.substr(first, end - first) : text.substr(0, 0);
}

std::vector<std::string> Split(std::string_view text, char separator, bool keepEmpty) {
    std::vector<std::string> parts;
    // Start may equal the size, so "a," gives "a" and an empty part, and empty text gives one
    // empty part unless those are dropped.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(separator, start), text.size());
        if (keepEmpty || end > start) parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        // Compares addresses, not values, so a later part equal to the first still gets its
        // separator.
        if (&part != &parts.front()) text += separator;
        text += part;
    }
    return text;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // Inserted text isn't searched again, and an empty `from` would match forever, so it changes
    // nothing.
    for (size_t at; !from.empty() && (at = text.find(from)) != text.npos; text.remove_prefix(at + from.size())) {
        result.append(text.substr(0, at)).append(to);
    }
    return result.append(text);
}

std::string_view NumberPart(std::string_view text) {
    text = Trim(text);
    // "+-5" keeps its plus and so fails to parse, rather than reading as -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    return text;
}

std::optional<float> ParseFloat(std::string_view text) { return ParseReal<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseReal<double>(text); }

}
