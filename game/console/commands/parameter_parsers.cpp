#include "game/console/commands/parameter_parsers.h"

#include "game/core/logging/debug_log.h"
#include "platform/base/format.h"
#include "platform/base/text.h"

namespace GameCore::GameConsole::Commands {

template <class T>
bool ParameterParserBase<T>::TryParse(const ParameterMatch& match, T& parsedValue) const {
    if (match.Short == _shortName || match.Long == _longName) {
        if (match.Value && TryParseValue(*match.Value, parsedValue)) return true;
        Logging::DebugLog::ErrorFormat(
            Logging::LogCtg::Console,
            "Failed parse argument value from {0}\nShort group: {1} Long group: {2} Group value: {3}", match.Text,
            match.Short.value_or(""), match.Long.value_or(""), match.Value.value_or(""));
    }
    parsedValue = _defaultValue;
    return _isOptional;
}

template <class T>
std::string ParameterParserBase<T>::ToString() const {
    return Engine::Format("[-{0}|--{1}: {2}, optional {3}]", _shortName, _longName, TypeName(), _isOptional);
}

template class ParameterParserBase<bool>;
template class ParameterParserBase<int>;
template class ParameterParserBase<float>;
template class ParameterParserBase<std::string>;

bool BoolParameterParser::TryParseValue(const std::string& value, bool& result) const {
    result = Engine::EqualsIgnoringCase(Engine::Trim(value), "true");
    return result || Engine::EqualsIgnoringCase(Engine::Trim(value), "false");
}

bool IntParameterParser::TryParseValue(const std::string& value, int& result) const {
    const std::optional<int> number = Engine::ParseInteger(value);
    result = number.value_or(0);
    return number.has_value();
}

bool FloatParameterParser::TryParseValue(const std::string& value, float& result) const {
    const std::optional<float> number = Engine::ParseFloat(value);
    result = number.value_or(0);
    return number.has_value();
}

bool StringParameterParser::TryParseValue(const std::string& value, std::string& result) const {
    result = value;
    return true;
}

}
