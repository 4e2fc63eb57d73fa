/*
 * Binds the default logger to its interface and sets up a listener that turns each engine log line
 * into an event.
 */
#include "game/core/logging/debugger_installer.h"

#include "game/core/logging/log_debugger.h"
#include "platform/assets/registry.h"
#include "platform/di/container.h"

namespace GameCore::Logging {

REGISTER_TYPE(DebuggerInstaller)

DebugConsoleListener::DebugConsoleListener() { Engine::Log::Received().Add(this, &DebugConsoleListener::OnLogMessage); }

void DebugConsoleListener::OnLogMessage(const std::string& message, const std::string& stacktrace,
                                        Engine::LogType type) {
    // The strings are copied into a message only when somebody listens.
    if (OnConsoleMessageReceivedEvent.HasHandlers()) OnConsoleMessageReceivedEvent({message, stacktrace, type});
}

void DebuggerInstaller::InstallBindings(Di::Container& container) {
    // Makes the logger if there is none yet, so missing settings already fail here.
    container.BindInstance(LogDebugger::DefaultLogger()).As<ILogDebugger>();
    container.Bind<DebugConsoleListener>().AtOnce();
}

}
