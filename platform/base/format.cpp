/*
 * Turns values into text for templates with numbered holes. FormatList copies the plain text and
 * passes each hole to FillHole, which picks the argument, asks FormatArgument::Text for its text
 * and pads it. Text chooses by the type held: numbers become a Decimal and go on to NumberText,
 * which writes a standard specifier, the shortest form or a custom pattern, and time spans go to
 * SpanText. Both kinds of pattern are first split by ReadPattern. Rounding works on decimal digits
 * throughout, and a zero is recognised by its empty digits.
 */
#include "platform/base/format.h"

#include <fmt/format.h>

#include <vector>

#include "platform/base/errors.h"
#include "platform/base/text.h"

namespace Engine {
namespace {

// A number as decimal digits: 0.digits times ten to the power `point`. Rounding the digits that a reader would see,
// and not the binary value, is what makes 2.675 round to 2.68.
struct Decimal {
    // Starts from fmt's shortest text that reads back as the same value. "-0.05" gives the digits
    // "005" and point 1, which Tidy turns into "5" and -1; "1e-07" gives "1" and point 1 - 7 = -6.
    template <class T>
    static Decimal Of(T value) {
        const std::string text = fmt::format("{}", value);
        const size_t exponentAt = std::min(text.find('e'), text.size());
        const size_t first = text[0] == '-';
        Decimal number{first == 1, ReplaceAll(text.substr(first, exponentAt - first), ".", "")};
        number.point = static_cast<int>(std::min(text.find('.'), exponentAt) - first);
        if (exponentAt < text.size()) number.point += *ParseInteger(text.substr(exponentAt + 1));
        number.Tidy();
        return number;
    }

    // Brings the number to its one normal form, without zeros at either end. A leading zero
    // removed lowers the point, a trailing one changes nothing. A number with no digits left is
    // reset whole, sign included, which is why a negative value that rounds to nothing loses its
    // minus.
    void Tidy() {
        const size_t zeros = std::min(digits.find_first_not_of('0'), digits.size());
        digits.erase(0, zeros);
        point -= static_cast<int>(zeros);
        digits.erase(digits.find_last_not_of('0') + 1);
        if (digits.empty()) *this = {};
    }

    // Keeps `places` digits after the decimal mark; a negative count rounds before it. For 2.675
    // to two places, point 1 gives kept = 3, the digit there is 5, and "0267" becomes "0268", so
    // 2.68.
    void Round(int places) {
        const int kept = point + places;
        if (kept >= std::ssize(digits)) return;
        const bool up = kept >= 0 && digits[kept] >= '5';
        // The extra zero in front gives a carry somewhere to go: 9.99 to one place becomes "099",
        // loses its nines, and the zero rises to "1" with point 2, which is 10. A negative `kept`
        // leaves just that zero, and Tidy makes it a plain zero.
        digits = "0" + digits.substr(0, std::max(kept, 0));
        ++point;
        if (up) {
            digits.erase(digits.find_last_not_of('9') + 1);
            ++digits.back();
        }
        Tidy();
    }

    // Places outside the stored digits read as zero, so Whole and Fraction can pad on either side
    // without checks of their own.
    char DigitAt(int index) const { return index >= 0 && index < std::ssize(digits) ? digits[index] : '0'; }

    // `place` counts down to 1 for the units, and a group mark follows places 4, 7 and so on:
    // 1234567 gives "1,234,567". With no least digits, a value below one gives an empty text.
    std::string Whole(int leastDigits, bool grouped, const NumberMarks& marks) const {
        std::string text;
        for (int place = std::max(point, leastDigits); place > 0; --place) {
            text += DigitAt(point - place);
            if (grouped && place % 3 == 1 && place > 1) text += marks.Group;
        }
        return text;
    }

    // Writes every digit after the mark, however many there are; `leastDigits` only adds zeros.
    // Callers that want fewer places must call Round first.
    std::string Fraction(int leastDigits) const {
        std::string text;
        for (int place = 0; place < leastDigits || point + place < std::ssize(digits); ++place)
            text += DigitAt(point + place);
        return text;
    }

    std::string Plain(int leastWhole, int leastFraction, const NumberMarks& marks, bool grouped = false) const {
        const std::string fraction = Fraction(leastFraction);
        return (negative ? "-" : "") + Whole(leastWhole, grouped, marks) +
               (fraction.empty() ? "" : marks.Decimal + fraction);
    }

    bool negative = false;
    std::string digits;
    int point = 0;
};

struct PatternSymbol {
    char symbol;
    bool literal;
};
using Pattern = std::vector<PatternSymbol>;

// Splits a format into symbols that act, which are those in `meaningful`, and literals to be
// copied. Quotes vanish and make everything up to the same quote literal; a backslash outside
// quotes does so for the next character. A backslash at the very end stands for itself, and an
// unclosed quote runs to the end.
Pattern ReadPattern(std::string_view format, std::string_view meaningful) {
    Pattern pattern;
    char quote = 0;
    for (size_t at = 0; at < format.size(); ++at) {
        const char symbol = format[at];
        if (quote ? symbol == quote : symbol == '\'' || symbol == '"')
            quote = quote ? 0 : symbol;
        else if (!quote && symbol == '\\' && at + 1 < format.size())
            pattern.push_back({format[++at], true});
        else
            pattern.push_back({symbol, quote || meaningful.find(symbol) == meaningful.npos});
    }
    return pattern;
}

// One section of a number pattern.
struct NumberSection {
    void Add(PatternSymbol next) {
        symbols.push_back(next);
        if (next.literal) return;
        if (next.symbol == '%')
            shift += 2;
        else if (next.symbol == '.')
            hasMark = true;
        else if (next.symbol == ',')
            grouped = grouped || (wholePlaces > 0 && !hasMark);
        else if (hasMark)
            ++fractionPlaces;
        else
            ++wholePlaces;

        // The last 0 after the mark sets the least number of decimals, so "0.0#0" always writes
        // three.
        if (hasMark && next.symbol == '0') leastFraction = fractionPlaces;
        // Before the mark, places count from the first 0 onwards: "#,##0" demands one digit, "0##"
        // three.
        if (!hasMark && (next.symbol == '0' || (next.symbol == '#' && leastWhole > 0))) ++leastWhole;
    }

    Decimal Rounded(Decimal number) const {
        // A zero must keep point 0. Shifted by "%", it would have two whole places and be written
        // "00%".
        if (!number.digits.empty()) number.point += shift;
        number.Round(fractionPlaces);
        return number;
    }

    // Walks the pattern and pours the finished digits into its places, so literals may stand
    // between digits. The minus comes before everything, leading literals included. The number
    // must already have been through Rounded.
    std::string Write(const Decimal& number, const NumberMarks& marks) const {
        std::string whole = number.Whole(leastWhole, grouped, marks);
        const std::string fraction = number.Fraction(leastFraction);
        std::string text = number.negative ? "-" : "";
        // Grouped digits already hold their marks, so they all go to the first digit place.
        // Ungrouped ones are dealt out from the right.
        size_t placesLeft = grouped ? 1 : wholePlaces, fractionAt = 0;
        bool afterMark = false;
        for (const auto [symbol, literal] : symbols) {
            if (literal || symbol == '%') {
                text += symbol;
            } else if (symbol == '.') {
                // Whole digits not yet written go out before the mark, as with ".00", which has no
                // place for them. The mark is dropped when no decimals follow, so 5 in "0.##" is
                // "5"; a second mark is ignored.
                if (!std::exchange(afterMark, true)) text += whole + (fraction.empty() ? "" : marks.Decimal);
            } else if (symbol != ',' && afterMark) {
                if (fractionAt < fraction.size()) text += fraction[fractionAt++];
            } else if (symbol != ',' && placesLeft > 0) {
                // Leaves one digit for each place still to come, and the first place takes any
                // surplus: 12345 in "00-00" takes "12", then "3", and ends as "123-45".
                const size_t taken = whole.size() - std::min(--placesLeft, whole.size());
                text += whole.substr(0, taken);
                whole.erase(0, taken);
            }
        }
        return text;
    }

    Pattern symbols;
    int wholePlaces = 0, fractionPlaces = 0, leastWhole = 0, leastFraction = 0, shift = 0;
    bool hasMark = false, grouped = false;
};

std::string PatternText(const Decimal& number, std::string_view format, const NumberMarks& marks) {
    std::vector<NumberSection> sections(1);
    for (const PatternSymbol next : ReadPattern(format, "0#.,%;")) {
        if (next.symbol == ';' && !next.literal)
            sections.emplace_back();
        else
            sections.back().Add(next);
    }
    // A section that is absent or empty falls back to the first.
    const auto given = [&](size_t index) {
        return index < sections.size() && !sections[index].symbols.empty() ? index : 0;
    };

    const size_t chosen = number.negative ? given(1) : 0;
    Decimal rounded = sections[chosen].Rounded(number);
    // The negative section brings its own sign: -5 in "0;(0)" is "(5)".
    if (chosen == 1) rounded.negative = false;
    // The zero section is chosen after rounding. In "+0.###;-0.###", -0.0001 rounds to zero under
    // the second section, finds no third and is written by the first as "+0".
    return sections[rounded.digits.empty() ? given(2) : chosen].Write(rounded, marks);
}

// One letter and at most two digits, as in "F2"; anything else is read as a pattern. The format
// must not be empty, since its first character is read unchecked.
bool IsStandard(std::string_view format) {
    return format.size() <= 3 && std::isalpha(static_cast<unsigned char>(format[0])) &&
           format.find_first_not_of("0123456789", 1) == format.npos;
}

// 0.0001 has point -3 and is written plainly; 0.00001 has point -4 and becomes "1E-05". At the
// upper end `longestWhole` decides: with 15, 1.5e15 has point 16 and becomes "1.5E+15".
std::string ShortestText(Decimal number, int longestWhole, const NumberMarks& marks) {
    if (number.point > -4 && number.point <= longestWhole) return number.Plain(1, 0, marks);
    // Setting the point to 1 leaves one digit before the mark, and the old point less one is the
    // exponent.
    const int exponent = std::exchange(number.point, 1) - 1;
    return number.Plain(1, 0, marks) + fmt::format("E{:+03}", exponent);
}

std::string NumberText(Decimal number, std::string_view format, int longestWhole, const NumberMarks& marks) {
    if (format.empty()) return ShortestText(number, longestWhole, marks);
    if (!IsStandard(format)) return PatternText(number, format, marks);

    const std::optional<int> precision = ParseInteger(format.substr(1));
    const char kind = static_cast<char>(std::toupper(format[0]));
    if (kind == 'G' || kind == 'R') {
        // Precision here counts significant digits, so the point is taken off: 12345 with G2
        // rounds to -3 places and gives 12000. A missing or zero precision leaves the number as it
        // is.
        if (precision > 0) number.Round(*precision - number.point);
        return ShortestText(number, longestWhole, marks);
    }
    // D and X are dealt with in FormatArgument::Text for integers, so a float or double with such
    // a format ends here.
    if (kind != 'F' && kind != 'N' && kind != 'P') throw FormatError("Format specifier was invalid.");

    // Percent moves the point instead of multiplying, which adds no binary error: 0.256 with P1 is
    // "25.6 %".
    if (kind == 'P' && !number.digits.empty()) number.point += 2;
    number.Round(precision.value_or(2));
    return number.Plain(1, precision.value_or(2), marks, kind != 'F') + (kind == 'P' ? " %" : "");
}

template <class T>
std::string RealText(T value, std::string_view format, const NumberMarks& marks) {
    // These values have no digits for Decimal::Of to read, so they are answered first, whatever
    // the format.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return NumberText(Decimal::Of(value), format, 15, marks);
}

std::string SpanText(TimeSpan span, std::string_view format) {
    // The lowest int64_t has no positive counterpart, so it is raised by one before std::abs.
    const TimeSpan length{std::abs(std::max(span.milliseconds, -INT64_MAX))};
    // Only the default form writes a sign; a given pattern shows the bare length. -90000 ms
    // becomes "-00:01:30", and 25 hours becomes "1.01:00:00".
    if (format.empty()) {
        return (span.milliseconds < 0 ? "-" : "") +
               SpanText(length, length.Days() ? R"(d\.hh\:mm\:ss)" : R"(hh\:mm\:ss)");
    }
    const Pattern pattern = ReadPattern(format, "dhmsf");
    std::string text;
    for (size_t at = 0; at < pattern.size();) {
        const auto [symbol, literal] = pattern[at++];
        size_t width = 1;
        // A run of one symbol is a single field whose length is its least width; literals are
        // taken one by one.
        for (; !literal && at < pattern.size() && !pattern[at].literal && pattern[at].symbol == symbol; ++at) ++width;
        const int value = symbol == 'd'   ? length.Days()
                          : symbol == 'h' ? length.Hours()
                          : symbol == 'm' ? length.Minutes()
                                          : length.Seconds();

        // Fractions are cut, not rounded: 45 ms is laid out as "0450000", of which "ff" takes
        // "04". Runs longer than seven still give seven digits.
        if (literal)
            text += symbol;
        else if (symbol == 'f')
            text += fmt::format("{:03}0000", length.milliseconds % 1000).substr(0, width);
        else
            text += fmt::format("{:0{}}", value, width);
    }
    return text;
}

std::string FillHole(std::string_view hole, std::span<const FormatArgument> arguments, const NumberMarks& marks) {
    const size_t colon = std::min(hole.find(':'), hole.size());
    // The comma is sought only before the colon, so that in "0:#,##0" it belongs to the format and
    // not to a width.
    const size_t comma = std::min(hole.find(','), colon);
    const auto index = ParseInteger<size_t>(hole.substr(0, comma));
    // A hole without a width gets 0, while a width that does not parse is left empty and throws
    // below.
    const auto width = comma < colon ? ParseInteger<int16_t>(hole.substr(comma + 1, colon - comma - 1)) : 0;
    if (!index || !width) throw FormatError();
    if (*index >= arguments.size()) throw FormatError("The text has a hole for an argument that was not given.");

    const std::string text = arguments[*index].Text(hole.substr(std::min(colon + 1, hole.size())), marks);
    if (*width == 0) return text;
    // Width counts UTF-16 units and never shortens the text. "{0,5}" puts three spaces before 42,
    // and "{0,-5}" puts them after it.
    const std::string padding(std::max(std::abs(*width) - Utf16Length(text), 0), ' ');
    return *width < 0 ? text + padding : padding + text;
}

}

// Vectors and quaternions become text on construction, with invariant marks; a format in their
// hole has no effect later.
FormatArgument::FormatArgument(Vector2 v) : _value(Format("({0:F2}, {1:F2})", v.x, v.y)) {}
FormatArgument::FormatArgument(Vector3 v) : _value(Format("({0:F2}, {1:F2}, {2:F2})", v.x, v.y, v.z)) {}
FormatArgument::FormatArgument(Quaternion q) : _value(Format("({0:F5}, {1:F5}, {2:F5}, {3:F5})", q.x, q.y, q.z, q.w)) {}

const NumberMarks& NumberMarks::Invariant() {
    static const NumberMarks marks;
    return marks;
}

std::string FormatArgument::Text(std::string_view format, const NumberMarks& marks) const {
    if (const auto* text = std::get_if<std::string>(&_value)) return *text;
    if (const auto* real = std::get_if<float>(&_value)) return RealText(*real, format, marks);
    if (const auto* real = std::get_if<double>(&_value)) return RealText(*real, format, marks);
    if (const auto* span = std::get_if<TimeSpan>(&_value)) return SpanText(*span, format);

    const Integer& integer = std::get<Integer>(_value);
    // Named enumerations give their name only for no format or exactly "G"; any other format
    // writes the number.
    if (integer.names && (format.empty() || format == "G"))
        return integer.names->Name(static_cast<int64_t>(integer.bits));

    const Decimal number =
        integer.isSigned ? Decimal::Of(static_cast<int64_t>(integer.bits)) : Decimal::Of(integer.bits);
    const char kind = !format.empty() && IsStandard(format) ? format[0] : 0;
    const int width = kind ? std::max(ParseInteger(format.substr(1)).value_or(1), 1) : 1;
    // Negative values were sign-extended to 64 bits when stored. The mask cuts them back to their
    // own size, so an int8_t of -1 is "FF" and not sixteen F's.
    const uint64_t ownBits = integer.bits & (~uint64_t{0} >> (64 - 8 * integer.bytes));
    if (kind == 'X') return fmt::format("{:0{}X}", ownBits, width);
    if (kind == 'x') return fmt::format("{:0{}x}", ownBits, width);
    if (kind == 'D' || kind == 'd') return number.Plain(width, 0, marks);
    // Twenty digits hold the largest 64-bit integer, so integers do not turn to exponents.
    return NumberText(number, format, 20, marks);
}

std::string FormatList(std::string_view text, std::span<const FormatArgument> arguments, const NumberMarks& marks) {
    std::string result;
    for (size_t brace; (brace = text.find_first_of("{}")) != text.npos;) {
        result += text.substr(0, brace);
        text.remove_prefix(brace);
        const bool doubled = text.size() > 1 && text[1] == text[0];
        const size_t end = doubled ? 1 : text.find('}');
        // A lone "}" is found at place 0 and an unclosed "{" finds no end; both are malformed. A
        // hole ends at its first "}", so its format cannot contain one.
        if (end == 0 || end == text.npos) throw FormatError();
        result += doubled ? std::string(1, text[0]) : FillHole(text.substr(1, end - 1), arguments, marks);
        text.remove_prefix(end + 1);
    }
    return result.append(text);
}

}
