// Turns records into JSON and back. A record lists its members once:
//
//     struct Reward {
//         int Amount = 0;
//         std::optional<std::string> Item;
//         void JsonFields(auto& field) { field("Amount", Amount); field("Item", Item); }
//     };
//
// A type with a form of its own has `Json::Value ToJson() const` and `void FromJson(const Json::Value&)` instead.
// Reading is lenient: names match ignoring case, unknown members are ignored, absent ones keep their defaults. What the
// program wrote itself, where anything else is damage, is read `Reading::Strict`: every member that a record lists
// must be there by its own name, and text must be text.
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <type_traits>

#include "platform/base/enum_names.h"
#include "platform/base/json/value.h"

namespace Json {

namespace Detail {

struct AnyField {
    void operator()(std::string_view, auto&) const {}
};

template <class T>
concept Record = requires(T record, AnyField field) {
    record.JsonFields(field);
};

template <class T>
concept Nullable = requires(T holder) {
    holder.reset();
    *holder;
};

template <class T>
concept Map = requires {
    typename T::mapped_type;
};

template <class T>
std::optional<T> EnumByName(const Value& value) {
    if constexpr (Engine::NamedEnumeration<T>) {
        if (value.IsString()) return Engine::ParseEnum<T>(value.AsString());
    }
    return std::nullopt;
}

}

template <class T>
Value ToValue(const T& source) {
    if constexpr (requires { source.ToJson(); }) {
        return source.ToJson();
    } else if constexpr (std::is_enum_v<T>) {
        return Value(static_cast<int64_t>(source));
    } else if constexpr (Detail::Record<T>) {
        Value object = Value::Object();
        auto write = [&](std::string_view name, const auto& member) { object[name] = ToValue(member); };
        const_cast<T&>(source).JsonFields(write);
        return object;
    } else if constexpr (Detail::Nullable<T>) {
        return source ? ToValue(*source) : Value();
    } else if constexpr (std::is_constructible_v<Value, const T&>) {
        return Value(source);
    } else if constexpr (Detail::Map<T>) {
        Value object = Value::Object();
        for (const auto& [key, item] : source) object[ToValue(key).AsText()] = ToValue(item);
        return object;
    } else {
        Value array = Value::Array();
        for (const auto& item : source) array.Add(ToValue(item));
        return array;
    }
}

enum class Reading : uint8_t { Lenient, Strict };

template <class T>
T FromValue(const Value& value, Reading reading = Reading::Lenient);

// Reads over `target`. Null empties text, containers and optional values, leaves a record as it is, and is an
// error for a number.
template <class T>
void Populate(const Value& value, T& target, Reading reading = Reading::Lenient) {
    const bool strict = reading == Reading::Strict;
    if constexpr (std::is_same_v<T, Value>) {
        target = value;
    } else if constexpr (requires { target.FromJson(value); }) {
        target.FromJson(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        target = value.AsBool();
    } else if constexpr (std::is_enum_v<T>) {
        const std::optional<T> named = Detail::EnumByName<T>(value);
        target = named ? *named : static_cast<T>(FromValue<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        constexpr int64_t max = sizeof(T) < 8 ? static_cast<int64_t>(std::numeric_limits<T>::max()) : INT64_MAX;
        target = static_cast<T>(value.AsInteger(std::numeric_limits<T>::min(), max));
    } else if constexpr (std::is_same_v<T, float>) {
        target = value.AsFloat();
    } else if constexpr (std::is_same_v<T, double>) {
        target = value.AsDouble();
    } else if constexpr (std::is_same_v<T, std::string>) {
        target = strict || value.IsArray() || value.IsObject() ? value.AsString() : value.AsText();
    } else if constexpr (Detail::Record<T>) {
        if (value.Members().empty() && !strict) return;
        auto read = [&](std::string_view name, auto& member) {
            const Value* found = strict ? value.Find(name) : value.FindIgnoringCase(name);
            if (found) return Populate(*found, member, reading);
            if (strict) throw Error("There is no member " + std::string(name));
        };
        target.JsonFields(read);
    } else if constexpr (Detail::Nullable<T>) {
        using Held = std::remove_cvref_t<decltype(*target)>;
        target.reset();
        if (value.IsNull()) return;
        if constexpr (requires { target.emplace(); }) {
            target.emplace();
        } else {
            target = std::make_unique<Held>();
        }
        Populate(value, *target, reading);
    } else if constexpr (Detail::Map<T>) {
        target = T();
        for (const auto& [name, item] : value.Members()) {
            Populate(item, target[FromValue<typename T::key_type>(name, reading)], reading);
        }
    } else {
        target = T();
        for (const Value& item : value.Items()) {
            target.insert(target.end(), FromValue<typename T::value_type>(item, reading));
        }
    }
}

template <class T>
T FromValue(const Value& value, Reading reading) {
    T result{};
    Populate(value, result, reading);
    return result;
}

template <class T>
std::string Serialize(const T& source, Style style = {}) {
    return ToValue(source).ToString(style);
}

// Nothing for the document `null` and for empty text.
template <class T>
std::optional<T> Deserialize(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
    return FromValue<std::optional<T>>(Value::Parse(text));
}

}
