#include "game/console/screen/command_history.h"

#include <algorithm>

#include "platform/base/json/value.h"
#include "platform/base/preferences.h"
#include "platform/base/text.h"

namespace GameCore::GameConsole {
namespace {

std::vector<std::string> StoredLines() {
    std::vector<std::string> lines;
    try {
        const Json::Value stored =
            Json::Value::Parse(Engine::Preferences::GetString(DeveloperConsolePrefKeys::History, "null"));
        for (const Json::Value& line : stored.Items()) lines.push_back(line.IsNull() ? "" : line.AsString());
    } catch (const Json::Error&) {
        return {};
    }
    return lines;
}

}

void CommandHistory::Load() {
    const int limit = Engine::Preferences::GetInt(DeveloperConsolePrefKeys::HistoryLimit, DefaultLimit);
    _slots = StoredLines();
    _slots.resize(limit >= 0 && limit <= LargestLimit ? limit : DefaultLimit);
}

void CommandHistory::SetHistoryLimit(int limit) {
    if (limit < 0) throw Engine::ArgumentOutOfRangeError("Command limit must be grater than zero", "limit");
    if (limit > LargestLimit)
        throw Engine::ArgumentOutOfRangeError("Command limit must be at most " + std::to_string(LargestLimit), "limit");
    if (limit == std::ssize(_slots)) return;

    _slots.resize(limit);
    Engine::Preferences::SetInt(DeveloperConsolePrefKeys::HistoryLimit, limit);
    Store();
}

void CommandHistory::SaveToCommandCache(const std::string& line) {
    if (_slots.empty() || Engine::IsBlank(line)) return;
    // A new line takes the place of the oldest.
    const auto slot = std::find(_slots.begin(), _slots.end() - 1, line);
    *slot = line;
    std::rotate(_slots.begin(), slot, slot + 1);
    Store();
}

void CommandHistory::Clear() {
    std::ranges::fill(_slots, "");
    Store();
}

void CommandHistory::Store() const {
    Json::Value lines = Json::Value::Array();
    for (const std::string& line : _slots) lines.Add(line.empty() ? Json::Value() : Json::Value(line));
    Engine::Preferences::SetString(DeveloperConsolePrefKeys::History, lines.ToString());
}

}
