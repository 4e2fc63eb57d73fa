// A JSON document as a tree. Objects keep their members in insertion order.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/errors.h"

namespace Json {

// Malformed text, or a value of another kind than the one asked for.
class Error : public Engine::FormatError {
public:
    using Engine::FormatError::FormatError;
    const char* Kind() const override { return "JsonError"; }
};

enum class Kind : uint8_t { Null, Boolean, Integer, Float, String, Array, Object };

struct Style {
    bool Indented = false;
    bool EscapeNonAscii = false;
};

struct Member;

class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool value) : _data(value) {}
    template <std::integral T>
    Value(T value) : _data(static_cast<int64_t>(value)) {}
    Value(float value);  // Keeps the short decimal form: 0.1f prints as 0.1.
    Value(double value) : _data(value) {}
    Value(std::string value) : _data(std::move(value)) {}
    Value(std::string_view value) : _data(std::string(value)) {}
    Value(const char* value) : _data(std::string(value)) {}
    Value(const void*) = delete;  // A pointer would silently become a Boolean.

    static Value Array(std::vector<Value> items = {});
    static Value Object();
    static Value Object(std::initializer_list<Member> members);

    // Of members with one name, the last value stays, in the place of the first.
    static Value Parse(std::string_view text);
    static Value ParseObject(std::string_view text);
    std::string ToString(Style style = {}) const;

    Kind Type() const { return static_cast<Kind>(_data.index()); }
    bool IsNull() const { return Type() == Kind::Null; }
    bool IsBool() const { return Type() == Kind::Boolean; }
    bool IsInteger() const { return Type() == Kind::Integer; }
    bool IsNumber() const { return Type() == Kind::Integer || Type() == Kind::Float; }
    bool IsString() const { return Type() == Kind::String; }
    bool IsArray() const { return Type() == Kind::Array; }
    bool IsObject() const { return Type() == Kind::Object; }

    // Numbers convert to each other (to the nearest integer, ties to even) and from text that spells one.
    // Null, other kinds and numbers out of range throw.
    bool AsBool() const;
    int AsInt() const { return static_cast<int>(AsInteger(INT32_MIN, INT32_MAX)); }
    int64_t AsInt64() const { return AsInteger(INT64_MIN, INT64_MAX); }
    int64_t AsInteger(int64_t min, int64_t max) const;
    float AsFloat() const;
    double AsDouble() const;
    const std::string& AsString() const;
    // Text as it is, null as "", anything else as compact JSON.
    std::string AsText() const;

    // Reading null gives an empty container; writing to null makes it one.
    const std::vector<Value>& Items() const;
    std::vector<Value>& Items();
    const std::vector<Member>& Members() const;
    std::vector<Member>& Members();
    size_t Size() const;

    Value& Add(Value item);

    const Value* Find(std::string_view name) const;
    Value* Find(std::string_view name);
    const Value* FindIgnoringCase(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    const Value& At(std::string_view name) const;          // Throws when absent.
    const Value& operator[](std::string_view name) const;  // Null when absent.
    Value& operator[](std::string_view name);              // Adds a null member when absent.
    bool Remove(std::string_view name);

    // Objects merge by exact name, arrays as a union by value, a received null keeps what is there, and
    // anything else replaces it.
    void Merge(const Value& received);

    // The order of an object's members does not count.
    bool operator==(const Value& other) const;

private:
    [[noreturn]] void ThrowExpected(std::string_view expected) const;

    std::variant<std::monostate, bool, int64_t, double, std::string, std::vector<Value>, std::vector<Member>> _data;
};

struct Member {
    std::string Name;
    Json::Value Value;
};

}
