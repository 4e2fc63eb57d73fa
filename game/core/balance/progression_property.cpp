/*
 * Reads a progression rule from JSON, where it is either a bare number or an object, and prints
 * one as text. A number sets the base alone, while an object goes through DeserializeFuncProperty
 * member by member. Both directions share the name tables below, so a name that ToString prints is
 * also one that the reader accepts.
 */
#include "game/core/balance/progression_property.h"

#include <algorithm>
#include <span>

#include "platform/base/errors.h"
#include "platform/base/format.h"
#include "platform/base/json/reader.h"
#include "platform/base/log.h"

namespace Utility::Balance {
namespace {

using Names = std::span<const std::string_view>;

// The position in each table is the enum's number, so the order must follow the enum's own: "Exp"
// stands for 1 here, and "Floor" for 2 in the next table.
constexpr std::string_view FuncNames[] = {"Geo", "Exp"};
constexpr std::string_view ReductionNames[] = {"Floating", "Ceil", "Floor", "Round"};

// A value outside the table is printed as its number, so 7 with two names gives "7". A negative
// one becomes a huge index and takes the same way.
template <class Enum>
std::string NameIn(Names names, Enum value) {
    const auto index = static_cast<size_t>(value);
    return index < names.size() ? std::string(names[index]) : std::to_string(static_cast<int>(value));
}

// A number is taken as it is, even one without a name.
template <class Enum>
Enum ReadNameOrNumber(const Json::Value& value, Names names) {
    if (!value.IsString()) return static_cast<Enum>(value.AsInt());
    const auto name = std::find(names.begin(), names.end(), value.AsString());
    // The match is exact, case included: "geo" ends here although "Geo" is known.
    if (name == names.end()) throw Engine::ArgumentError("Requested value '" + value.AsString() + "' was not found.");
    return static_cast<Enum>(name - names.begin());
}

}

std::string ProgressionProperty::ToString() const {
    return Engine::Format(
        "PropertyName: {0}, BaseValue: {1}, Progression: {2}, Reduction: {3}, ProgressionValue: {4}, "
        "ProgressionCoef: {5}",
        _propertyName, BaseValue(), NameIn(FuncNames, Progression()), NameIn(ReductionNames, Reduction()),
        ProgressionValue(), ProgressionCoef());
}

ProgressionProperty ProgressionPropertyUtils::DeserializeValueProperty(std::string propertyName, Json::Reader& reader) {
    Rules::Progression rule;
    switch (reader.TokenType()) {
        case Json::Token::StartObject:
            // The fields go in by reference, so a member that the object leaves out keeps the
            // default of Rules::Progression.
            DeserializeFuncProperty(reader, rule.Base, rule.Func, rule.Reduction, rule.Value, rule.Coef);
            break;
        case Json::Token::Integer:
        case Json::Token::Float: rule.Base = reader.Value().AsFloat(); break;
        default:
            // Passes over the whole value first, an array with all its elements for instance, so
            // that a caller who catches the error does not find the reader in the middle of it.
            reader.Skip();
            throw Engine::InvalidOperationError(
                Engine::Format("Unsupported data type: \nPath:{0} \nTokenType:{1} \nValue:{2}", reader.Path(),
                               Json::ToString(reader.TokenType()), reader.Value().AsText()));
    }
    return {std::move(propertyName), rule.Base, rule.Func, rule.Reduction, rule.Value, rule.Coef};
}

void ProgressionPropertyUtils::DeserializeFuncProperty(Json::Reader& reader, float& baseValue,
                                                       Rules::ProgressionFunc& progression,
                                                       Rules::ProgressionReduction& reduction, float& progressionValue,
                                                       float& progressionCoef) {
    reader.ForEachMember([&](const std::string& key) {
        const Json::Value& value = reader.Value();
        if (key == "Base") {
            baseValue = value.AsFloat();
        } else if (key == "Func") {
            progression = ReadNameOrNumber<Rules::ProgressionFunc>(value, FuncNames);
        } else if (key == "Reduction") {
            reduction = ReadNameOrNumber<Rules::ProgressionReduction>(value, ReductionNames);
        } else if (key == "Value") {
            progressionValue = value.AsFloat();
        } else if (key == "Coef") {
            progressionCoef = value.AsFloat();
        } else {
            // An unknown name is logged and does not stop the load. Names are case-sensitive, so
            // "base" lands here and the base value stays as it was.
            Engine::Log::Warning("Incorrect data format, unidentified field name " + key);
        }
    });
}

}
