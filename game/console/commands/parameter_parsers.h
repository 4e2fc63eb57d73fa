// A parser knows the two names of a command's parameter and turns the typed value into the parameter's type.
#pragma once

#include "game/console/commands/command_line.h"

namespace GameCore::GameConsole::Commands {

template <class T>
class IParameterParser {
public:
    virtual ~IParameterParser() = default;

    virtual bool IsOptional() const = 0;
    virtual T DefaultValue() const = 0;
    virtual bool TryParse(const ParameterMatch& match, T& parsedValue) const = 0;
    // What "help" says of the parameter.
    virtual std::string ToString() const = 0;
};

template <class T>
class ParameterParserBase : public IParameterParser<T> {
public:
    ParameterParserBase(std::string shortName, std::string longName, bool isOptional = false, T defaultValue = {})
        : _shortName(std::move(shortName)),
          _longName(std::move(longName)),
          _isOptional(isOptional),
          _defaultValue(std::move(defaultValue)) {}

    bool IsOptional() const override { return _isOptional; }
    T DefaultValue() const override { return _defaultValue; }
    // A token of another name counts as an absent parameter; so does a bad value, which is logged.
    bool TryParse(const ParameterMatch& match, T& parsedValue) const override;
    std::string ToString() const override;

protected:
    virtual bool TryParseValue(const std::string& value, T& result) const = 0;
    virtual std::string_view TypeName() const = 0;

private:
    std::string _shortName, _longName;
    bool _isOptional;
    T _defaultValue;
};

class BoolParameterParser final : public ParameterParserBase<bool> {
    using ParameterParserBase::ParameterParserBase;
    bool TryParseValue(const std::string& value, bool& result) const override;
    std::string_view TypeName() const override { return "bool"; }
};

class IntParameterParser final : public ParameterParserBase<int> {
    using ParameterParserBase::ParameterParserBase;
    bool TryParseValue(const std::string& value, int& result) const override;
    std::string_view TypeName() const override { return "int"; }
};

class FloatParameterParser final : public ParameterParserBase<float> {
    using ParameterParserBase::ParameterParserBase;
    bool TryParseValue(const std::string& value, float& result) const override;
    std::string_view TypeName() const override { return "float"; }
};

class StringParameterParser final : public ParameterParserBase<std::string> {
    using ParameterParserBase::ParameterParserBase;
    bool TryParseValue(const std::string& value, std::string& result) const override;
    std::string_view TypeName() const override { return "string"; }
};

}
