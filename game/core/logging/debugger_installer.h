// Gives the container the logger that DebugLog uses, and a listener that passes on every line of the engine's log.
#pragma once

#include <string>

#include "platform/assets/asset.h"
#include "platform/base/event.h"
#include "platform/base/log.h"
#include "platform/di/installer.h"

namespace GameCore::Logging {

struct DebugConsoleMessage {
    std::string Message;
    std::string Stacktrace;
    Engine::LogType LogType = Engine::LogType::Log;
};

class DebugConsoleListener final : public Engine::Tracked {
public:
    DebugConsoleListener();

    Engine::Event<const DebugConsoleMessage&> OnConsoleMessageReceivedEvent;

private:
    void OnLogMessage(const std::string& message, const std::string& stacktrace, Engine::LogType type);
};

class DebuggerInstaller final : public Engine::Asset, public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override;
};

}
