#include "game/console/developer_console_installer.h"

#include "game/console/commands/commands_manager.h"
#include "game/console/debug_modules_manager.h"
#include "game/console/developer_manager.h"
#include "game/console/screen/developer_console_presenter.h"

namespace GameCore::GameConsole {

void DeveloperConsoleInstaller::InstallBindings(Di::Container& container) {
    Presenters::DeveloperConsolePresenter::InitializeLogging();
    container.Bind<Commands::CommandsManager>().As<Commands::ICommandsManager>();
    container.Bind<DeveloperManager>().As<Di::IInitializable, Di::ITickable, IDeveloperModeProvider>();
    container.Bind<DebugModulesManager>().As<IDebugModulesManager, Di::IInitializable>().AtOnce();
}

}
