/*
 * Splits the text of an enumeration's list into names, pairs each with its value and searches
 * those pairs in order. Where two names share a value, Name gives the one listed first.
 */
#include "platform/base/enum_names.h"

#include <algorithm>

#include "platform/base/text.h"

namespace Engine {

std::string_view TakeListedName(std::string_view& names) {
    const size_t end = std::min(names.find(','), names.size());
    const std::string_view name = Trim(names.substr(0, end));
    // Takes the comma along: "Red, Blue" leaves " Blue", whose space the next Trim removes. After
    // the last name, nothing is left.
    names.remove_prefix(std::min(end + 1, names.size()));
    return name;
}

void EnumTable::Add(std::string_view& names, int64_t value) { _entries.push_back({TakeListedName(names), value}); }

bool EnumTable::Has(int64_t value) const { return std::ranges::find(_entries, value, &Entry::value) != _entries.end(); }

std::string EnumTable::Name(int64_t value) const {
    const auto entry = std::ranges::find(_entries, value, &Entry::value);
    return entry == _entries.end() ? std::to_string(value) : std::string(entry->name);
}

std::optional<int64_t> EnumTable::Find(std::string_view name, bool ignoreCase) const {
    for (const Entry& entry : _entries) {
        if (ignoreCase ? EqualsIgnoringCase(entry.name, name) : entry.name == name) return entry.value;
    }
    return std::nullopt;
}

}
