// The syntax of a console line: a name, then parameters such as `-l = 3`, `--limit=3` or `--name = "two words"`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GameCore::GameConsole::Commands {

// One parameter as it was typed. It has either a short or a long name.
struct ParameterMatch {
    std::string Text;
    std::optional<std::string> Short, Long, Value;
};

using ParameterMatches = std::vector<ParameterMatch>;

struct CommandLine {
    // None unless the line begins with a name. Text that forms no parameter is passed over.
    static std::optional<CommandLine> Parse(std::string_view line);

    std::string Command;
    ParameterMatches Parameters;
};

}
