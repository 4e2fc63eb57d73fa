// The items of the console's lists: a line of the log, and a cell of a visible code pad.
#pragma once

#include "game/ui/binding/bind_context.h"
#include "platform/base/log.h"

namespace GameCore::GameConsole::Presenters {

using UserInterfaceFramework::DataBinding::BindContext;
using UserInterfaceFramework::DataBinding::IDataContext;

class ConsoleMessageDataContext final : public Engine::Tracked,
                                        public IDataContext,
                                        public std::enable_shared_from_this<ConsoleMessageDataContext> {
public:
    using SelectCallback = Engine::Callback<ConsoleMessageDataContext&>;

    ConsoleMessageDataContext(std::string message, std::string stackTrace, Engine::LogType logType, int frame,
                              float seconds, SelectCallback selectCallback);

    // The whole message; the row shows its first line.
    const std::string& ShortMessage() const { return _message; }
    const std::string& StackTraceMessage() const { return _detailMessage.Value(); }
    const std::string& RowText() const { return _shortMessage.Value(); }

    void SetSelected(bool selected);
    void Bind(BindContext& context) override;

private:
    std::string _message;
    Engine::LogType _messageLogType;
    SelectCallback _selectCallback;
    Rx::ReactiveProperty<std::string> _shortMessage, _detailMessage;
    Rx::ReactiveProperty<Engine::Color> _backgroundColor, _foregroundColor, _pointColor;
};

class SecretCodeElementDataContext final : public Engine::Tracked, public IDataContext {
public:
    SecretCodeElementDataContext(unsigned index, Engine::Callback<unsigned> onPress)
        : _index(index), _onPress(std::move(onPress)) {}

    void Bind(BindContext& context) override;

private:
    Rx::ReactiveProperty<unsigned> _index;
    Engine::Callback<unsigned> _onPress;
};

}
