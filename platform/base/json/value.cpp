/*
 * Implements a JSON tree whose nodes each hold one variant, and the reading, conversion, merging
 * and comparing of such nodes. Accessors look at the kind held first and end in `ThrowExpected`
 * where it does not convert. Text comes in through `Reader` and goes out through `Writer`. Null
 * doubles as an empty container: const access sees it as empty and leaves it null, while mutable
 * access turns it into an array or object, so a tree can be grown from a default value. Member
 * lookup is a linear scan in insertion order.
 */
#include "platform/base/json/value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/base/json/reader.h"
#include "platform/base/json/writer.h"

namespace Json {

namespace {

// Looked up by the variant's index, so the order must match both the alternatives of `_data` and
// the enumerators of `Kind`.
constexpr std::string_view KindNames[] = {"null", "a Boolean", "an integer", "a number",
                                          "text", "an array",  "an object"};

// The number must fill the text: "12" is read, while "", "12 " and "+12" give nothing, and so does
// a number that the type cannot hold.
template <class Number>
std::optional<Number> ParseWhole(std::string_view text) {
    Number number{};
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// Going through the shortest decimal text avoids both the noise of widening and the double rounding of narrowing.
template <class To, class From>
To ConvertAsDecimal(From number) {
    // The shortest form of a double takes at most 24 characters, so the result of `to_chars` needs
    // no check. 0.1f becomes "0.1" and then the double 0.1, where a plain cast would give
    // 0.10000000149011612.
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, number).ptr;
    return ParseWhole<To>(std::string_view(text, end)).value_or(static_cast<To>(number));
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

}

Value::Value(float value) : _data(ConvertAsDecimal<double>(value)) {}

Value Value::Array(std::vector<Value> items) {
    Value array;
    array._data = std::move(items);
    return array;
}

Value Value::Object() {
    Value object;
    object._data = std::vector<Member>();
    return object;
}

Value Value::Object(std::initializer_list<Member> members) {
    Value object = Object();
    // Going through `operator[]` keeps names unique: a: 1, b: 2, a: 3 gives a: 3, b: 2.
    for (const Member& member : members) object[member.Name] = member.Value;
    return object;
}

Value Value::Parse(std::string_view text) {
    Reader reader(text);
    Value document = reader.ReadValue();
    reader.Read();  // Throws if anything follows the document.
    return document;
}

Value Value::ParseObject(std::string_view text) {
    Value document = Parse(text);
    if (!document.IsObject()) document.ThrowExpected("an object");
    return document;
}

std::string Value::ToString(Style style) const {
    Writer writer(style);
    writer.WriteValue(*this);
    return writer.Text();
}

void Value::ThrowExpected(std::string_view expected) const {
    throw Error("Expected " + std::string(expected) + " but found " + std::string(KindNames[_data.index()]));
}

bool Value::AsBool() const {
    if (IsBool()) return std::get<bool>(_data);
    if (IsNumber()) return AsDouble() != 0;
    // Only the two words count as text: "TRUE" is true, but "1" throws although the number 1 is
    // true.
    if (IsString() && SameIgnoringAsciiCase(AsString(), "true")) return true;
    if (IsString() && SameIgnoringAsciiCase(AsString(), "false")) return false;
    ThrowExpected("a Boolean");
}

int64_t Value::AsInteger(int64_t min, int64_t max) const {
    std::optional<int64_t> number;
    if (IsInteger()) {
        number = std::get<int64_t>(_data);
    } else if (IsNumber()) {
        const double rounded = std::nearbyint(AsDouble());
        // 2^63 is the first double past the integer range, so the upper bound is strict, while
        // -2^63 still fits. NaN fails both comparisons. Casting such numbers would be undefined,
        // so `number` stays empty and the range error below reports them.
        if (rounded >= -0x1p63 && rounded < 0x1p63) number = static_cast<int64_t>(rounded);
    } else {
        // Text must spell an integer: "2.5" throws here, although the number 2.5 rounds to 2.
        if (IsString()) number = ParseWhole<int64_t>(AsString());
        if (!number) ThrowExpected("an integer");
    }
    if (!number || *number < min || *number > max) throw Error("The number " + AsText() + " is out of range");
    return *number;
}

float Value::AsFloat() const { return ConvertAsDecimal<float>(AsDouble()); }

double Value::AsDouble() const {
    if (IsInteger()) return static_cast<double>(std::get<int64_t>(_data));
    if (IsNumber()) return std::get<double>(_data);
    if (IsString()) {
        if (const auto number = ParseWhole<double>(AsString())) return *number;
    }
    ThrowExpected("a number");
}

const std::string& Value::AsString() const {
    if (!IsString()) ThrowExpected("text");
    return std::get<std::string>(_data);
}

std::string Value::AsText() const {
    if (IsNull()) return {};
    return IsString() ? AsString() : ToString();
}

const std::vector<Value>& Value::Items() const {
    // The result is a reference, so the empty list has to outlive the call.
    static const std::vector<Value> none;
    if (IsNull()) return none;
    if (!IsArray()) ThrowExpected("an array");
    return std::get<std::vector<Value>>(_data);
}

std::vector<Value>& Value::Items() {
    if (IsNull()) *this = Array();
    if (!IsArray()) ThrowExpected("an array");
    return std::get<std::vector<Value>>(_data);
}

const std::vector<Member>& Value::Members() const {
    static const std::vector<Member> none;
    if (IsNull()) return none;
    if (!IsObject()) ThrowExpected("an object");
    return std::get<std::vector<Member>>(_data);
}

std::vector<Member>& Value::Members() {
    if (IsNull()) *this = Object();
    if (!IsObject()) ThrowExpected("an object");
    return std::get<std::vector<Member>>(_data);
}

// Null goes through `Items` and counts as 0; scalars throw.
size_t Value::Size() const { return IsObject() ? Members().size() : Items().size(); }

// The returned reference holds only until the array grows again, since growth may move the items.
Value& Value::Add(Value item) { return Items().emplace_back(std::move(item)); }

const Value* Value::Find(std::string_view name) const {
    const auto found = std::ranges::find(Members(), name, &Member::Name);
    return found == Members().end() ? nullptr : &found->Value;
}

// `as_const` picks the const overload, which avoids endless recursion and keeps a mere search from
// turning null into an object.
Value* Value::Find(std::string_view name) { return const_cast<Value*>(std::as_const(*this).Find(name)); }

const Value* Value::FindIgnoringCase(std::string_view name) const {
    // An exact match wins even over an earlier member that differs in case: with "ID" before "id",
    // asking for "id" gives the second.
    if (const Value* exact = Find(name)) return exact;
    for (const Member& member : Members()) {
        if (SameIgnoringAsciiCase(member.Name, name)) return &member.Value;
    }
    return nullptr;
}

const Value& Value::At(std::string_view name) const {
    const Value* found = Find(name);
    if (!found) throw Error("The member '" + std::string(name) + "' is missing");
    return *found;
}

const Value& Value::operator[](std::string_view name) const {
    static const Value null;
    const Value* found = Find(name);
    return found ? *found : null;
}

Value& Value::operator[](std::string_view name) {
    if (Value* found = Find(name)) return *found;
    // Reached only on a miss, and only here does null become an object. Adding another member may
    // invalidate references handed out before.
    return Members().emplace_back(Member{std::string(name), {}}).Value;
}

bool Value::Remove(std::string_view name) {
    return std::erase_if(Members(), [&](const Member& member) { return member.Name == name; }) > 0;
}

void Value::Merge(const Value& received) {
    if (IsObject() && received.IsObject()) {
        // A name not yet here is first added as null, which the nested merge then replaces. {a: 1,
        // b: [1, 2]} receiving {a: null, b: [2, 3], c: 4} becomes {a: 1, b: [1, 2, 3], c: 4}.
        for (const Member& member : received.Members()) (*this)[member.Name].Merge(member.Value);
    } else if (IsArray() && received.IsArray()) {
        for (const Value& item : received.Items()) {
            // The search covers items added by this same loop, so [1] receiving [2, 2] becomes [1,
            // 2].
            if (std::ranges::find(Items(), item) == Items().end()) Add(item);
        }
    } else if (!received.IsNull()) {
        *this = received;
    }
}

bool Value::operator==(const Value& other) const {
    // Of differing kinds, only an integer and a float can be equal: 1 equals 1.0, but not "1" or
    // true.
    if (Type() != other.Type()) return IsNumber() && other.IsNumber() && AsDouble() == other.AsDouble();
    switch (Type()) {
        case Kind::Null: return true;
        case Kind::Boolean: return AsBool() == other.AsBool();
        case Kind::Integer: return AsInt64() == other.AsInt64();
        case Kind::Float: return AsDouble() == other.AsDouble();
        case Kind::String: return AsString() == other.AsString();
        case Kind::Array: return Items() == other.Items();
        case Kind::Object: break;
    }
    // With equal sizes and unique names, checking one direction is enough: no member of the other
    // object can be left over.
    return Size() == other.Size() && std::ranges::all_of(Members(), [&](const Member& member) {
               const Value* counterpart = other.Find(member.Name);
               return counterpart && *counterpart == member.Value;
           });
}

}
