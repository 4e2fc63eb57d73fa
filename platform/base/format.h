#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/base/enum_names.h"
#include "platform/base/maths.h"

// The one formatter. Halves round away from zero, and "-0" is never written.
//   numbers     none or G (shortest), F2, N0, D3, P1, X8, x; patterns of 0 # . , % with literals and up to three
//               sections, as in "+0.###;-0.###"
//   time spans  patterns of d h m s f with \-escaped or quoted literals, as in "hh\:mm\:ss"
// A malformed template or format throws FormatError.
//
// In a format, "." and "," only say where the decimal mark and the groups go. Without marks given, a number is written
// with the invariant "." and ",", the same in every language: that is the form for whatever is stored, sent, logged or
// hashed. Only text for the player takes a language's marks, through Localisation::Format.
namespace Engine {

// What a number is written with: the decimal mark and the mark between groups of three digits.
struct NumberMarks {
    std::string Decimal = ".";
    std::string Group = ",";

    static const NumberMarks& Invariant();
};

struct TimeSpan {
    int64_t milliseconds = 0;

    static TimeSpan FromSeconds(double seconds) { return {ToInteger<int64_t>(std::round(seconds * 1000))}; }
    static TimeSpan FromMinutes(double minutes) { return FromSeconds(minutes * 60); }
    double TotalSeconds() const { return static_cast<double>(milliseconds) / 1000; }
    double TotalHours() const { return TotalSeconds() / 3600; }
    int Days() const { return static_cast<int>(milliseconds / 86'400'000); }
    int Hours() const { return static_cast<int>(milliseconds / 3'600'000 % 24); }
    int Minutes() const { return static_cast<int>(milliseconds / 60'000 % 60); }
    int Seconds() const { return static_cast<int>(milliseconds / 1000 % 60); }
    auto operator<=>(const TimeSpan&) const = default;
};

// Any value that can fill a hole: numbers, text, enumerations, vectors, time spans, and whatever has ToString().
class FormatArgument {
public:
    FormatArgument(std::string text) : _value(std::move(text)) {}
    FormatArgument(std::string_view text) : _value(std::string(text)) {}
    FormatArgument(const char* text) : _value(std::string(text)) {}
    FormatArgument(float value) : _value(value) {}
    FormatArgument(double value) : _value(value) {}
    FormatArgument(TimeSpan value) : _value(value) {}
    FormatArgument(Vector2 value);
    FormatArgument(Vector3 value);
    FormatArgument(Quaternion value);

    template <std::integral T>
    FormatArgument(T value) {
        if constexpr (std::is_same_v<T, bool>)
            _value = std::string(value ? "True" : "False");
        else if constexpr (std::is_same_v<T, char>)
            _value = std::string(1, value);
        else
            _value = Integer{static_cast<uint64_t>(value), sizeof(T), std::is_signed_v<T>};
    }

    template <class E>
    requires std::is_enum_v<E> FormatArgument(E value) : FormatArgument(static_cast<std::underlying_type_t<E>>(value)) {
        if constexpr (NamedEnumeration<E>) std::get<Integer>(_value).names = &EnumTableOf(value);
    }

    template <class T>
    requires requires(const T& value) { value.ToString(); }
    FormatArgument(const T& value) : _value(std::string(value.ToString())) {}

    std::string Text(std::string_view format = {}) const { return Text(format, NumberMarks::Invariant()); }
    std::string Text(std::string_view format, const NumberMarks& marks) const;

private:
    struct Integer {
        uint64_t bits;
        size_t bytes;
        bool isSigned;
        const EnumTable* names = nullptr;
    };

    std::variant<std::string, Integer, float, double, TimeSpan> _value;
};

// Fills "{0}", "{1:F2}" and "{2,-8}"; "{{" and "}}" stand for braces.
std::string FormatList(std::string_view text, std::span<const FormatArgument> arguments,
                       const NumberMarks& marks = NumberMarks::Invariant());

template <class... Args>
std::string Format(std::string_view text, const Args&... arguments) {
    const std::initializer_list<FormatArgument> list{FormatArgument(arguments)...};
    return FormatList(text, {list.begin(), list.size()});
}

inline std::string ToText(const FormatArgument& value, std::string_view format = {}) { return value.Text(format); }

}
