#include "game/console/meterly_commands_registrator.h"

#include "game/console/commands/commands_manager.h"
#include "platform/canvas/gui/performance_overlay.h"

namespace GameLayer::Utils {

void MeterlyCommandsRegistrator::Register(GameCore::GameConsole::Commands::ICommandsManager& commandsManager) {
    using namespace GameCore::GameConsole::Commands;
    const auto enable = [](bool enabled) {
        if (const auto overlay = Engine::PerformanceOverlay::Instance()) overlay->SetEnabled(enabled);
    };
    const auto setPreset = [](int preset) {
        if (const auto overlay = Engine::PerformanceOverlay::Instance()) overlay->SetPreset(preset);
    };
    commandsManager.GetGroup("meterly.enabled")
        .BindAction<bool>({this, enable}, std::make_shared<BoolParameterParser>("e", "enabled"));
    commandsManager.GetGroup("meterly.mode")
        .BindAction<int>({this, setPreset}, std::make_shared<IntParameterParser>("p", "preset"));
}

}
