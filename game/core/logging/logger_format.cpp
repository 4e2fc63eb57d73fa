/*
 * Splits a template once into literal text and placeholder names, then builds each line by joining
 * the text with the values looked up for the names.
 */
#include "game/core/logging/logger_format.h"

#include <regex>

namespace GameCore::Logging {

LoggerFormat::LoggerFormat(const std::string& format) {
    const std::regex placeholder(RegExPattern);
    // Index -1 yields the text before a match, even if empty, and 1 the captured name: "$A$ x"
    // becomes "", "A", " x".
    _splitFormat.assign(std::sregex_token_iterator(format.begin(), format.end(), placeholder, {-1, 1}), {});
}

std::string LoggerFormat::Format(const LogSources& sources) const {
    std::string line;
    for (size_t i = 0; i < _splitFormat.size(); ++i) {
        if (i % 2 == 0) {
            line += _splitFormat[i];
        } else {
            const std::string_view* source = sources.Find(_splitFormat[i]);
            line += source ? *source : "Miss";
        }
    }
    return line;
}

}
