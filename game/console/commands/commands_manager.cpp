#include "game/console/commands/commands_manager.h"

#include "platform/base/format.h"
#include "platform/base/log.h"

namespace GameCore::GameConsole::Commands {

CommandsManager::CommandsManager() { GetGroup("help").BindAction({this, &CommandsManager::Help}); }

ICommandGroup& CommandsManager::GetGroup(const std::string& commandName) {
    std::unique_ptr<CommandGroup>& group = _groups[commandName];
    if (!group) group = std::make_unique<CommandGroup>();
    return *group;
}

bool CommandsManager::ExecuteCommand(const std::string& command) {
    const std::optional<CommandLine> line = CommandLine::Parse(command);
    if (!line) return false;
    // A name that nothing registered joins the table, and "help" lists it from then on.
    return GetGroup(line->Command).Execute(line->Parameters);
}

void CommandsManager::Help() const {
    std::string text =
        "HELP: See all information in detail view\n"
        "Command example:\n"
        "Argument format: short form \"-a = value\" long form \"--arg = value\"\n"
        "\tgroup.subgroup.command -a = value\n"
        "\tcommand --arg = value\n"
        "\tcommand --arg = \"value\"\n"
        "\n"
        "Command list: \n";
    for (const auto& [name, group] : _groups) text += Engine::Format("\t{0} {1}\n", name, group->ToString());
    Engine::Log::Message(text);
}

}
