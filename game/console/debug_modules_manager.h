// Lets services add console commands without knowing the console: bind one as IDebugEntry.
#pragma once

#include <vector>

#include "platform/di/life_cycle.h"

namespace GameCore::GameConsole {

namespace Commands {
class ICommandsManager;
}

class IDebugEntry {
public:
    virtual ~IDebugEntry() = default;
    virtual void Register(Commands::ICommandsManager& commandsManager) = 0;
};

class IDebugModulesManager {
public:
    virtual ~IDebugModulesManager() = default;
    // For entries that come after the container's start.
    virtual void RegisterEntry(IDebugEntry& entry) = 0;
};

class DebugModulesManager final : public IDebugModulesManager, public Di::IInitializable {
public:
    DebugModulesManager(Commands::ICommandsManager& commandsManager, std::vector<IDebugEntry*> entries)
        : _commandsManager(commandsManager), _entries(std::move(entries)) {}

    void Initialize() override {
        for (IDebugEntry* entry : _entries) RegisterEntry(*entry);
    }
    void RegisterEntry(IDebugEntry& entry) override { entry.Register(_commandsManager); }

private:
    Commands::ICommandsManager& _commandsManager;
    std::vector<IDebugEntry*> _entries;
};

}
