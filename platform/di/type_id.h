// The identity and name of a type, as the container keys its bindings. Works for types that are only forward-declared.
#pragma once

#include <string_view>
#include <type_traits>

namespace Di {

struct TypeInfo {
    std::string_view Name;
};

using TypeId = const TypeInfo*;

namespace Detail {

// The compiler writes a function's template argument as "... [with T = Name]".
constexpr std::string_view ArgumentIn(std::string_view signature) {
    signature.remove_prefix(signature.find("= ") + 2);
    signature.remove_suffix(1);
    return signature;
}

template <class T>
constexpr const char* Signature() {
    return __PRETTY_FUNCTION__;
}

template <class T>
inline constexpr TypeInfo InfoOf{ArgumentIn(Signature<T>())};

// Stands for a whole class template, whatever its argument.
template <template <class> class Generic>
struct Family;

}  // namespace Detail

template <class T>
inline constexpr TypeId TypeOf = &Detail::InfoOf<std::remove_cv_t<T>>;

}  // namespace Di
