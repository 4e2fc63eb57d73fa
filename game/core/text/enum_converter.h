// Converts between an enumeration and plain integers. A conversion that could lose an enumerator is refused;
// an integer is not range-checked, and only the bytes that fit become the value.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/base/errors.h"
#include "platform/base/format.h"

namespace Utility {

// The public methods differ only in integer type; the work and the check are in To and From.
// Whether a conversion is allowed depends on the two types alone, so it succeeds or throws alike
// for every value of the enumeration.
template <class TEnum>
requires std::is_enum_v<TEnum>
class EnumConverter {
    template <class T>
    using Maybe = std::optional<T>;

public:
    static uint8_t EnumToByte(TEnum value) { return To<uint8_t>(value); }
    static int16_t EnumToInt16(TEnum value) { return To<int16_t>(value); }
    static int32_t EnumToInt32(TEnum value) { return To<int32_t>(value); }
    static int64_t EnumToInt64(TEnum value) { return To<int64_t>(value); }
    static uint64_t EnumToUInt64(TEnum value) { return To<uint64_t>(value); }

    static TEnum ByteToEnum(uint8_t value) { return From(value); }
    static TEnum Int16ToEnum(int16_t value) { return From(value); }
    static TEnum Int32ToEnum(int32_t value) { return From(value); }
    static TEnum Int64ToEnum(int64_t value) { return From(value); }
    static TEnum UInt64ToEnum(uint64_t value) { return From(value); }

    // Only this form keeps an absent value absent; the others turn it into zero.
    static Maybe<uint8_t> EnumToByteNullable(Maybe<TEnum> value) {
        return value ? Maybe<uint8_t>(EnumToByte(*value)) : std::nullopt;
    }
    // The result has a value even for an absent input: the plain zero is wrapped in the optional
    // on return.
    static Maybe<int16_t> EnumToInt16Nullable(Maybe<TEnum> value) { return value ? EnumToInt16(*value) : int16_t{0}; }
    static Maybe<int32_t> EnumToInt32Nullable(Maybe<TEnum> value) { return value ? EnumToInt32(*value) : 0; }
    static Maybe<int64_t> EnumToInt64Nullable(Maybe<TEnum> value) { return value ? EnumToInt64(*value) : 0; }
    static Maybe<uint64_t> EnumToUInt64Nullable(Maybe<TEnum> value) { return value ? EnumToUInt64(*value) : 0; }

    // TEnum{} is the value 0, whether or not the enumeration names an enumerator for it.
    static Maybe<TEnum> ByteToEnumNullable(Maybe<uint8_t> value) { return value ? From(*value) : TEnum{}; }
    static Maybe<TEnum> Int16ToEnumNullable(Maybe<int16_t> value) { return value ? From(*value) : TEnum{}; }
    static Maybe<TEnum> Int32ToEnumNullable(Maybe<int32_t> value) { return value ? From(*value) : TEnum{}; }
    static Maybe<TEnum> Int64ToEnumNullable(Maybe<int64_t> value) { return value ? From(*value) : TEnum{}; }
    static Maybe<TEnum> UInt64ToEnumNullable(Maybe<uint64_t> value) { return value ? From(*value) : TEnum{}; }

private:
    using Underlying = std::underlying_type_t<TEnum>;

    // Judges the full range of the underlying type, not the enumerators declared. An enumeration
    // over int32_t with only the values 0 to 3 still fits neither a byte nor an int16_t, and not a
    // uint64_t either, as its lowest possible value is negative. One over uint8_t fits all five
    // integer types.
    template <class TInteger>
    static constexpr bool Holds = std::in_range<TInteger>(std::numeric_limits<Underlying>::min()) &&
                                  std::in_range<TInteger>(std::numeric_limits<Underlying>::max());

    // The check is a compile-time constant, but a refused conversion still compiles and throws
    // when it is called.
    template <class TInteger>
    static TInteger To(TEnum value) {
        if (!Holds<TInteger>) ThrowNotSupportedConversion<TInteger>();
        return static_cast<TInteger>(value);
    }

    // The same test as in To, so a pair of types is accepted or refused in both directions. A
    // wider integer is cut down by the cast: 300 given to an enumeration over uint8_t becomes 44.
    template <class TInteger>
    static TEnum From(TInteger value) {
        if (!Holds<TInteger>) ThrowNotSupportedConversion<TInteger>();
        return static_cast<TEnum>(static_cast<Underlying>(value));
    }

    // The name is built from size and signedness, so different C++ types of the same width share
    // one: int32_t gives "Int32", uint8_t gives "Byte".
    template <class TInteger>
    static std::string IntegerName() {
        if (sizeof(TInteger) == 1) return std::is_signed_v<TInteger> ? "SByte" : "Byte";
        return (std::is_signed_v<TInteger> ? "Int" : "UInt") + std::to_string(sizeof(TInteger) * 8);
    }

    // Both directions use this message, with the integer type first and the underlying type
    // second, even when the integer was the source.
    template <class TTarget>
    [[noreturn]] static void ThrowNotSupportedConversion() {
        throw Engine::InvalidCastError(Engine::Format("Can't convert enum to {0} UnderlyingType {1}",
                                                      IntegerName<TTarget>(), IntegerName<Underlying>()));
    }
};

}
