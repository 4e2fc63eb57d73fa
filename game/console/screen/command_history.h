// The last command lines that ran, newest first, kept in the preferences.
#pragma once

#include <string>
#include <vector>

namespace GameCore::GameConsole {

namespace DeveloperConsolePrefKeys {
constexpr const char* HandleVessinLogs = "_DebugConsole_HandleVessinLogs";
constexpr const char* HistoryLimit = "_DebugConsole_HistoryLimit";
constexpr const char* History = "_DebugConsole_History";
}

class CommandHistory {
public:
    static constexpr int DefaultLimit = 5;
    static constexpr int LargestLimit = 1000;

    // A stored history that cannot be read counts as empty.
    void Load();
    void SetHistoryLimit(int limit);
    // A line that is there already moves to the front.
    void SaveToCommandCache(const std::string& line);
    void Clear();

    // As many as the limit; an unused one is empty.
    const std::vector<std::string>& Slots() const { return _slots; }

private:
    void Store() const;

    std::vector<std::string> _slots;
};

}
