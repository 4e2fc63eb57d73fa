// A line template with named placeholders, such as "[$CATEGORY$] $MESSAGE$", parsed once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/ordered_map.h"

namespace GameCore::Logging {

using LogSources = Engine::OrderedMap<std::string_view, std::string_view>;

class ILogFormat {
public:
    virtual ~ILogFormat() = default;
    virtual std::string Format(const LogSources& sources) const = 0;
};

class LoggerFormat final : public ILogFormat {
public:
    static constexpr const char* RegExPattern = R"((?:\$)(\w+?)(?:\$))";

    explicit LoggerFormat(const std::string& format);

    // Names are compared with their case; one without a source renders as "Miss".
    std::string Format(const LogSources& sources) const override;

private:
    // Literal text and placeholder names, alternating, starting with text.
    std::vector<std::string> _splitFormat;
};

}
