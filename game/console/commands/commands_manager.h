// The table of console commands, by name. It starts with "help".
#pragma once

#include "game/console/commands/command_group.h"
#include "platform/base/ordered_map.h"

namespace GameCore::GameConsole::Commands {

// For commands that want to fail in the console's own terms. The console itself reports through results and the log.
ENGINE_ERROR_KIND(ConsoleException, Engine::Error, "The console command failed.");
ENGINE_ERROR_KIND(ConsoleParserException, ConsoleException, "The command line could not be parsed.");
ENGINE_ERROR_KIND(ConsoleValueParseException, ConsoleParserException, "The value could not be parsed.");

class ICommandRegistry {
public:
    virtual ~ICommandRegistry() = default;

    // Adds the name when it is new. Groups are never removed.
    virtual ICommandGroup& GetGroup(const std::string& commandName) = 0;
};

class ICommandsManager : public ICommandRegistry {
public:
    // True when a variant accepted the line and ran.
    virtual bool ExecuteCommand(const std::string& command) = 0;
};

class CommandsManager final : public Engine::Tracked, public ICommandsManager {
public:
    CommandsManager();

    ICommandGroup& GetGroup(const std::string& commandName) override;
    bool ExecuteCommand(const std::string& command) override;

private:
    void Help() const;

    Engine::OrderedMap<std::string, std::unique_ptr<CommandGroup>> _groups;
};

}
