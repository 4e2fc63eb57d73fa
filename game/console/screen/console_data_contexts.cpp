#include "game/console/screen/console_data_contexts.h"

namespace GameCore::GameConsole::Presenters {
namespace {

struct RowColors {
    Engine::Color Background, Text, Point;
};

constexpr Engine::Color LightText{0.8f, 0.8f, 0.8f};
constexpr Engine::Color SelectedBackground{0.19f, 0.4f, 0.7f};

// In the order of LogType.
constexpr RowColors ColorsByType[] = {
    {{0.77f, 0.21f, 0.21f}, LightText, {0.8f, 0, 0}},
    {{0.77f, 0.49f, 0.21f}, LightText, {0.8f, 0.4f, 0}},
    {{0.68f, 0.61f, 0.22f}, Engine::Color::Black(), {0.8f, 0.67f, 0.02f}},
    {{0.7f, 0.7f, 0.7f}, Engine::Color::Black(), {0.8f, 0.8f, 0.8f}},
    {{0.55f, 0.21f, 0.77f}, LightText, {0.49f, 0, 0.8f}},
};

std::string ComposeRow(std::string_view message, int frame, Engine::TimeSpan time) {
    const int hours = static_cast<int>(time.TotalHours());
    return Engine::Format("[{0}, {1}{2}] {3}", frame, hours > 0 ? Engine::Format("{0}:", hours) : "",
                          Engine::ToText(time, "mm\\:ss"), message.substr(0, message.find_first_of("\r\n")));
}

}

ConsoleMessageDataContext::ConsoleMessageDataContext(std::string message, std::string stackTrace,
                                                     Engine::LogType logType, int frame, float seconds,
                                                     SelectCallback selectCallback)
    : _message(std::move(message)),
      _messageLogType(logType),
      _selectCallback(std::move(selectCallback)),
      _shortMessage(ComposeRow(_message, frame, Engine::TimeSpan::FromSeconds(seconds))),
      _detailMessage(std::move(stackTrace)) {
    SetSelected(false);
}

void ConsoleMessageDataContext::SetSelected(bool selected) {
    const RowColors& colors = ColorsByType[static_cast<int>(_messageLogType)];
    _backgroundColor.SetValue(selected ? SelectedBackground : colors.Background);
    _foregroundColor.SetValue(selected ? LightText : colors.Text);
    _pointColor.SetValue(colors.Point);
}

// The colours go one way only: a two-way bind would end them with the screen, which the messages outlive.
void ConsoleMessageDataContext::Bind(BindContext& context) {
    context.TextData("ShortMessage", _shortMessage);
    context.TextData("MessageDetails", _detailMessage);
    context.Bind("BackgroundColor", _backgroundColor);
    context.Bind("ForegroundColor", _foregroundColor);
    context.Bind("PointColor", _pointColor);
    context.Signal("Select", this, [this] { _selectCallback(*this); });
}

void SecretCodeElementDataContext::Bind(BindContext& context) {
    context.TextData("Index", _index);
    context.Signal("Press", this, [this] { _onPress(_index.Value()); });
}

}
