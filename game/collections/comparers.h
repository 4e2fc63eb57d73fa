// Equality, hashing and ordering of the keys and elements of the collections.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

namespace Utility::Collections {

// A type's own equality and hash: its `Equals` and `GetHashCode` where it has them, else `==` and `std::hash`.
// Integers and enumerations hash to their own value.
template <class T>
struct DefaultEqualityComparer {
    bool Equals(const T& x, const T& y) const {
        if constexpr (requires { x.Equals(y); }) {
            return x.Equals(y);
        } else {
            return x == y;
        }
    }

    int GetHashCode(const T& key) const {
        if constexpr (requires { key.GetHashCode(); }) {
            return static_cast<int>(key.GetHashCode());
        } else if constexpr ((std::is_integral_v<T> || std::is_enum_v<T>)&&sizeof(T) <= sizeof(int)) {
            return static_cast<int>(key);
        } else {
            const uint64_t wide = std::hash<T>{}(key);
            return static_cast<int>(wide ^ (wide >> 32));
        }
    }
};

// Key equality chosen at run time.
template <class T>
class IEqualityComparer {
public:
    virtual ~IEqualityComparer() = default;
    virtual bool Equals(const T& x, const T& y) const = 0;
    virtual int GetHashCode(const T& key) const = 0;
};

// The comparer of a dictionary that names none: the object it was given, or else the key type's own equality.
template <class T>
class EqualityComparer {
public:
    EqualityComparer() = default;
    EqualityComparer(std::nullptr_t) {}

    template <std::derived_from<IEqualityComparer<T>> TObject>
    EqualityComparer(std::shared_ptr<TObject> object) : _object(std::move(object)) {}

    bool Equals(const T& x, const T& y) const {
        return _object ? _object->Equals(x, y) : DefaultEqualityComparer<T>{}.Equals(x, y);
    }
    int GetHashCode(const T& key) const {
        return _object ? _object->GetHashCode(key) : DefaultEqualityComparer<T>{}.GetHashCode(key);
    }

private:
    std::shared_ptr<const IEqualityComparer<T>> _object;
};

// A type's own order: its `CompareTo` where it has one, else `<`.
template <class T>
struct ComparerDefault {
    int Compare(const T& x, const T& y) const {
        if constexpr (requires { x.CompareTo(y); }) {
            return x.CompareTo(y);
        } else {
            return x < y ? -1 : y < x ? 1 : 0;
        }
    }
};

template <class TComparer, class T>
concept ComparerOf = requires(const TComparer& comparer, const T& x) {
    { comparer.Compare(x, x) } -> std::convertible_to<int>;
};

// Pointers and handles, which can refer to nothing. Text compares with a null pointer too, but is never absent.
template <class T>
concept Nullable = !std::convertible_to<const T&, std::string_view> && requires(const T& value) {
    { value == nullptr } -> std::same_as<bool>;
};

}
