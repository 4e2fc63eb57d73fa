/*
 * Listens to the engine's log from construction on and sorts each line by its type into one of
 * three public lists. Whatever is neither a plain message nor a warning counts as an error. Tests
 * read the lists directly or search them.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/log.h"

namespace Testing {

// Collects the lines logged while it lives. It also serves as the owner of a test's callbacks.
class LogCapture : public Engine::Tracked {
public:
    LogCapture() {
        // The handler holds this object's address, so the object must stay where it was built.
        Engine::Log::Received().Add(this, [this](const std::string& text, const std::string&, Engine::LogType type) {
            (type == Engine::LogType::Log       ? Messages
             : type == Engine::LogType::Warning ? Warnings
                                                : Errors)
                .push_back(text);
        });
    }

    bool HasError(std::string_view part) const { return Holds(Errors, part); }
    bool HasWarning(std::string_view part) const { return Holds(Warnings, part); }
    bool HasMessage(std::string_view part) const { return Holds(Messages, part); }

    std::vector<std::string> Errors;  // Assertions and exceptions too.
    std::vector<std::string> Warnings;
    std::vector<std::string> Messages;

private:
    // Finds the part anywhere in a line, with case counted.
    static bool Holds(const std::vector<std::string>& lines, std::string_view part) {
        return std::ranges::any_of(lines, [&](const std::string& line) { return line.find(part) != line.npos; });
    }
};

}
