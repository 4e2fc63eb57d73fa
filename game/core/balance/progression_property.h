// A balance value that grows with a level: an item's damage, an upgrade's price, the experience a level needs.
#pragma once

#include <string>

#include "server/rules/progression.h"

namespace Json {
class Reader;
}

namespace Utility::Balance {

class ProgressionProperty {
public:
    using ProgressionFunc = Rules::ProgressionFunc;
    using ProgressionReduction = Rules::ProgressionReduction;

    ProgressionProperty() = default;
    ProgressionProperty(std::string propertyName, float baseValue, ProgressionFunc progression,
                        ProgressionReduction reduction, float progressionValue, float progressionCoef)
        : _propertyName(std::move(propertyName)),
          _rule{baseValue, progression, reduction, progressionValue, progressionCoef} {}

    const std::string& PropertyName() const { return _propertyName; }
    float BaseValue() const { return _rule.Base; }
    ProgressionFunc Progression() const { return _rule.Func; }
    ProgressionReduction Reduction() const { return _rule.Reduction; }
    float ProgressionValue() const { return _rule.Value; }
    float ProgressionCoef() const { return _rule.Coef; }

    // Levels start at 1.
    float GetValue(int level) const { return _rule.At(level); }
    std::string ToString() const;

private:
    std::string _propertyName;
    Rules::Progression _rule;
};

class ProgressionPropertyUtils {
public:
    // The reader stands on the value, a plain number or an object, and is left on its last token.
    static ProgressionProperty DeserializeValueProperty(std::string propertyName, Json::Reader& reader);
    // Overwrites only what the object names.
    static void DeserializeFuncProperty(Json::Reader& reader, float& baseValue,
                                        ProgressionProperty::ProgressionFunc& progression,
                                        ProgressionProperty::ProgressionReduction& reduction, float& progressionValue,
                                        float& progressionCoef);
};

}
