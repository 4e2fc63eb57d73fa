#include "game/console/commands/command_line.h"

#include <algorithm>
#include <cctype>

namespace GameCore::GameConsole::Commands {
namespace {

// Everything beyond ASCII counts as a letter.
bool IsWord(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }
bool IsNamePart(unsigned char c) { return IsWord(c) || c == '.'; }
bool IsValuePart(unsigned char c) { return IsNamePart(c) || c == '+' || c == ',' || c == '-'; }
bool IsSpace(unsigned char c) { return std::isspace(c); }

std::string_view TakeWhile(std::string_view& text, bool (*accepts)(unsigned char)) {
    const std::string_view run(text.begin(), std::ranges::find_if_not(text, accepts));
    text.remove_prefix(run.size());
    return run;
}

bool TakeCharacter(std::string_view& text, char wanted) {
    if (!text.starts_with(wanted)) return false;
    text.remove_prefix(1);
    return true;
}

// The functions below leave the text as it was when they find nothing.
std::optional<std::string> TakeValue(std::string_view& text) {
    std::string_view rest = text;
    TakeWhile(rest, IsSpace);
    if (!TakeCharacter(rest, '=')) return {};
    TakeWhile(rest, IsSpace);

    const bool quoted = TakeCharacter(rest, '"');
    const std::string_view value =
        quoted ? TakeWhile(rest, [](unsigned char c) { return c != '"'; }) : TakeWhile(rest, IsValuePart);
    if (value.empty() || (quoted && !TakeCharacter(rest, '"'))) return {};
    text = rest;
    return std::string(value);
}

std::optional<ParameterMatch> TakeParameter(std::string_view& text) {
    std::string_view rest = text;
    if (!TakeCharacter(rest, '-')) return {};
    const bool isLong = TakeCharacter(rest, '-');
    const std::string_view name = TakeWhile(rest, IsWord);
    const auto letters = std::ranges::count_if(name, [](char c) { return (c & 0xC0) != 0x80; });
    if (isLong ? letters == 0 : letters != 1) return {};

    ParameterMatch match;
    (isLong ? match.Long : match.Short) = name;
    match.Value = TakeValue(rest);
    match.Text = text.substr(0, text.size() - rest.size());
    text = rest;
    return match;
}

}

std::optional<CommandLine> CommandLine::Parse(std::string_view line) {
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (line.find('\n') != line.npos) return {};

    std::string_view name = TakeWhile(line, IsNamePart);
    while (name.ends_with('.')) name.remove_suffix(1);
    if (name.empty()) return {};

    CommandLine parsed{.Command = std::string(name), .Parameters = {}};
    while (!line.empty()) {
        if (auto parameter = TakeParameter(line))
            parsed.Parameters.push_back(std::move(*parameter));
        else
            line.remove_prefix(1);
    }
    return parsed;
}

}
