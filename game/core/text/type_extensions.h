// Questions about types, answered by the compiler.
#pragma once

#include <optional>
#include <type_traits>

namespace Utility::TypeExtensions {

// The type is an instance of the template.
template <class Given, template <class...> class Generic>
inline constexpr bool MapsToGenericTypeDefinition = false;
template <class... Arguments, template <class...> class Generic>
inline constexpr bool MapsToGenericTypeDefinition<Generic<Arguments...>, Generic> = true;

// The type is, or derives from, one instance of the template.
template <class Given, template <class...> class Generic>
inline constexpr bool IsAssignableToGenericType = requires(const Given* given) {
    []<class... Arguments>(const Generic<Arguments...>*) {}(given);
};

// An interface is a base class like any other.
template <class Given, template <class...> class Generic>
inline constexpr bool HasInterfaceThatMapsToGenericTypeDefinition =
    IsAssignableToGenericType<Given, Generic> && !MapsToGenericTypeDefinition<Given, Generic>;

// An integer or a float, possibly optional; not a truth value or a character.
template <class T>
inline constexpr bool IsNumericType =
    std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> &&
    !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;
template <class T>
inline constexpr bool IsNumericType<std::optional<T>> = IsNumericType<T>;

}
