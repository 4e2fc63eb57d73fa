// The console commands of the performance overlay. Without an overlay they do nothing.
#pragma once

#include "game/console/debug_modules_manager.h"

namespace GameLayer::Utils {

class MeterlyCommandsRegistrator final : public Engine::Tracked, public GameCore::GameConsole::IDebugEntry {
public:
    void Register(GameCore::GameConsole::Commands::ICommandsManager& commandsManager) override;
};

}
