#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Gives an enumeration its name table. It stands after the enumeration (or after the class that holds it), in the
// same namespace:  ENUM_NAMES(Team, None, Red, Blue)
#define ENUM_NAMES(Enum, ...)                                                                                \
    [[maybe_unused]] inline const ::Engine::EnumTable& EnumTableOf(Enum) {                                   \
        using NamedEnum = Enum;                                                                              \
        using enum Enum;                                                                                     \
        static const ::Engine::EnumTable table(#__VA_ARGS__, std::initializer_list<NamedEnum>{__VA_ARGS__}); \
        return table;                                                                                        \
    }

namespace Engine {

// Takes the first name off a list such as "Red, Blue".
std::string_view TakeListedName(std::string_view& names);

// The names and values of one enumeration, in declaration order.
class EnumTable {
public:
    struct Entry {
        std::string_view name;
        int64_t value;
    };

    template <class E>
    EnumTable(std::string_view names, std::initializer_list<E> values) {
        for (const E value : values) Add(names, static_cast<int64_t>(value));
    }

    const std::vector<Entry>& Entries() const { return _entries; }
    bool Has(int64_t value) const;
    // The number, when the value has no name.
    std::string Name(int64_t value) const;
    std::optional<int64_t> Find(std::string_view name, bool ignoreCase = false) const;

private:
    void Add(std::string_view& names, int64_t value);

    std::vector<Entry> _entries;
};

template <class E>
concept NamedEnumeration = requires(E value) {
    EnumTableOf(value);
};

template <NamedEnumeration E>
std::string EnumName(E value) {
    return EnumTableOf(value).Name(static_cast<int64_t>(value));
}

template <NamedEnumeration E>
std::optional<E> ParseEnum(std::string_view name, bool ignoreCase = false) {
    const auto value = EnumTableOf(E{}).Find(name, ignoreCase);
    return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

template <NamedEnumeration E>
bool IsDefined(E value) {
    return EnumTableOf(value).Has(static_cast<int64_t>(value));
}

template <NamedEnumeration E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const auto& entry : EnumTableOf(E{}).Entries()) values.push_back(static_cast<E>(entry.value));
    return values;
}

}
