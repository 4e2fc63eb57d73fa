#include "game/console/screen/developer_console_presenter.h"

#include "game/core/logging/debug_log.h"
#include "platform/base/loop.h"
#include "platform/base/preferences.h"
#include "platform/base/text.h"
#include "platform/canvas/events/pointer_event.h"
#include "platform/input/input.h"
#include "platform/rx/sources.h"

namespace GameCore::GameConsole::Presenters {
namespace {

using UserInterfaceFramework::DataBinding::CollectionMargeOption;
using UserInterfaceFramework::DataBinding::RelationType;

struct CollectedLog final : Engine::Tracked {
    void Append(const std::string& text, const std::string& stackTrace, Engine::LogType type) {
        const ConsoleMessageDataContext::SelectCallback select(
            this, [this](ConsoleMessageDataContext& message) { Selected(message); });
        Messages.Add(std::make_shared<ConsoleMessageDataContext>(text, stackTrace, type, Engine::Time::FrameCount(),
                                                                 Engine::Time::UnscaledNow(), select));
    }

    Rx::ReactiveCollection<std::shared_ptr<ConsoleMessageDataContext>> Messages;
    Engine::Event<ConsoleMessageDataContext&> Selected;
};

std::unique_ptr<CollectedLog> collectedLog;
const Engine::ResetHook resetCollectedLog([] { collectedLog.reset(); });

CollectedLog& TheLog() {
    if (!collectedLog) collectedLog = std::make_unique<CollectedLog>();
    return *collectedLog;
}

void WarnInList(const std::string& text) { TheLog().Append(text, "", Engine::LogType::Warning); }

std::string DetailSection(std::string_view header, std::string_view text) {
    constexpr Engine::Color HeaderColor{0.33f, 0.33f, 0.33f};
    return Engine::Format("<color=#{0}><size=110%>[{1}]</size></color>\n{2}\n", HeaderColor.ToHexRgb(), header, text);
}

}

Rx::ReactiveCollection<std::shared_ptr<ConsoleMessageDataContext>>& DeveloperConsolePresenter::MessagesCollection() {
    return TheLog().Messages;
}

Engine::Event<ConsoleMessageDataContext&>& DeveloperConsolePresenter::MessageSelected() { return TheLog().Selected; }

void DeveloperConsolePresenter::InitializeLogging() {
    Engine::Log::Received().Remove(&TheLog(), &CollectedLog::Append);
    Engine::Log::Received().Add(&TheLog(), &CollectedLog::Append);
}

void DeveloperConsolePresenter::OnInit() {
    _handleVessinLogs = Engine::Preferences::GetInt(DeveloperConsolePrefKeys::HandleVessinLogs) != 0;
    _commandHistory.Load();

    BindMessages();
    BindCommandLine();
    Context().Signal("Close", this, [this] { Route()->RouteBack(); });
    RegisterCommands();
    _disposable.Add(MessageSelected().Add(this, &DeveloperConsolePresenter::OnMessageSelect));
    _disposable.Add(Rx::EveryUpdate().Subscribe(this, &DeveloperConsolePresenter::ReadArrowKeys));
}

void DeveloperConsolePresenter::OnClose() {
    Deselect();
    _disposable.Dispose();
}

void DeveloperConsolePresenter::BindMessages() {
    _disposable.Add(Context().BindCollection("Messages", MessagesCollection(), CollectionMargeOption::ReplaceScope));
    Context().CollectionToSubContextContract<ConsoleMessageDataContext>("Messages");
    Context().Signal("Clear", this, [] { MessagesCollection().Clear(); });
    Context().Trigger("ScrollbarValue", _scrollBarValueProperty);
    Context().TextData("DetailedText", _detailedText);
    Context().Signal<Engine::PointerEvent>("DetailsClick", this, &DeveloperConsolePresenter::OnDetailsClick);
    Context().Trigger("ShowNotify", _clipboardNotifyProperty);
}

void DeveloperConsolePresenter::BindCommandLine() {
    Context().Bind("CommandLineInput", _commandLineInput, RelationType::TwoWay);
    Context().Signal("Submit", this, [this] { OnSubmit(_commandLineInput.Value()); });
    Context().Signal<std::string>("Submit", this, &DeveloperConsolePresenter::OnSubmit);
    for (const char* key : {"NextCommand", "UseHistoryNext"})
        Context().Signal(key, this, [this] { TryApplyCachedCommand(-1); });
    for (const char* key : {"PreviousCommand", "UseHistoryPrevious"})
        Context().Signal(key, this, [this] { TryApplyCachedCommand(1); });
    Context().Signal<bool>("InputFocused", this, [this](bool focused) { _inputFieldFocused = focused; });
    Context().Trigger("FocusInputField", _focusInputFieldProperty);
    Context().Trigger("InputMoveToEnd", _cursorPositionCommand);
}

void DeveloperConsolePresenter::RegisterCommands() {
    const auto group = [this](const char* name) -> auto& { return _commandsManager.GetGroup(name); };
    const auto setLimit = [this](int limit) { _commandHistory.SetHistoryLimit(limit); };
    const auto clearMessages = [this] {
        Deselect();
        MessagesCollection().Clear();
    };
    _disposable.Add(group("console.vessin_logs")
                        .BindAction<bool>({this, &DeveloperConsolePresenter::EnableVessinLog},
                                          std::make_shared<Commands::BoolParameterParser>("e", "enabled")));
    _disposable.Add(
        group("console.history.limit")
            .BindAction<int>({this, setLimit}, std::make_shared<Commands::IntParameterParser>("l", "limit")));
    _disposable.Add(group("console.history.clear").BindAction({this, [this] { _commandHistory.Clear(); }}));
    _disposable.Add(group("console.clear").BindAction({this, clearMessages}));
}

void DeveloperConsolePresenter::EnableVessinLog(bool enabled) {
    Engine::Log::Message(Engine::Format("Handle vessin logs set to: {0}", enabled));
    _handleVessinLogs = enabled;
    Engine::Preferences::SetInt(DeveloperConsolePrefKeys::HandleVessinLogs, enabled ? 1 : 0);
}

void DeveloperConsolePresenter::Deselect() {
    if (const auto message = std::exchange(_selectedMessageCtx, nullptr)) message->SetSelected(false);
}

void DeveloperConsolePresenter::OnMessageSelect(ConsoleMessageDataContext& message) {
    std::string details = DetailSection("Message", message.ShortMessage());
    if (!Engine::IsBlank(message.StackTraceMessage()))
        details += DetailSection("StackTrace", message.StackTraceMessage());
    _detailedText.SetValue(std::move(details));

    Deselect();
    _selectedMessageCtx = message.shared_from_this();
    message.SetSelected(true);
}

void DeveloperConsolePresenter::OnDetailsClick() {
    if (!_selectedMessageCtx) return;
    const float sinceLast = Engine::Time::Now() - std::exchange(_lastDetailClickTime, Engine::Time::Now());
    _detailClicksCount = sinceLast > TimeBetweenDetailClicks ? 1 : _detailClicksCount + 1;
    if (_detailClicksCount < DetailClicksForCopy) return;

    Engine::Clipboard::SetText(_selectedMessageCtx->ShortMessage() + _selectedMessageCtx->StackTraceMessage() + "\n");
    _detailClicksCount = 0;
    _clipboardNotifyProperty.Execute();
}

void DeveloperConsolePresenter::OnSubmit(std::string input) {
    if (Engine::IsBlank(input)) return WarnInList("Command line can`t be empty");
    // A command that refuses its value throws; the list shows why, and the line is ready for the next one.
    try {
        if (_commandsManager.ExecuteCommand(input))
            _commandHistory.SaveToCommandCache(input);
        else
            WarnInList("Unknown command " + input);
    } catch (const std::exception& error) {
        Logging::DebugLog::LogException(error);
    }

    _cacheUse = -1;
    _commandLineInput.SetValue("");
    _focusInputFieldProperty.Execute();
    _scrollBarValueProperty.Execute({0, 0});
}

void DeveloperConsolePresenter::ReadArrowKeys() {
    if (!_inputFieldFocused) return;
    if (Engine::Input::Pressed(Engine::Key::Up)) TryApplyCachedCommand(1);
    if (Engine::Input::Pressed(Engine::Key::Down)) TryApplyCachedCommand(-1);
}

void DeveloperConsolePresenter::TryApplyCachedCommand(int step) {
    const std::vector<std::string>& slots = _commandHistory.Slots();
    const int candidate = _cacheUse + step;
    if (candidate < 0 || candidate >= std::ssize(slots) || Engine::IsBlank(slots[candidate])) return;
    _cacheUse = candidate;
    _commandLineInput.SetValue(slots[candidate]);
    _cursorPositionCommand.Execute();
}

}
