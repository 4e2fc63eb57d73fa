// The console screen: the log since start-up, the selected line in full, and a command line with a history.
#pragma once

#include "game/console/commands/commands_manager.h"
#include "game/console/screen/command_history.h"
#include "game/console/screen/console_data_contexts.h"
#include "game/ui/routes/presenters/presenter_base.h"

namespace GameCore::GameConsole::Presenters {

class DeveloperConsolePresenter final : public UserInterfaceFramework::Presenter::PresenterBase {
public:
    static constexpr float TimeBetweenDetailClicks = 0.3f;
    static constexpr int DetailClicksForCopy = 2;

    // Shared by all consoles, and filled from InitializeLogging on whether one is open or not.
    static Rx::ReactiveCollection<std::shared_ptr<ConsoleMessageDataContext>>& MessagesCollection();
    static Engine::Event<ConsoleMessageDataContext&>& MessageSelected();
    // A second call changes nothing.
    static void InitializeLogging();

    explicit DeveloperConsolePresenter(Commands::ICommandsManager& commandsManager)
        : _commandsManager(commandsManager) {}

    std::string ViewKey() const override { return "game_console"; }

private:
    void OnInit() override;
    void OnShowed() override { _focusInputFieldProperty.Execute(); }
    void OnClose() override;

    void BindMessages();
    void BindCommandLine();
    void RegisterCommands();
    void EnableVessinLog(bool enabled);
    void Deselect();

    void OnMessageSelect(ConsoleMessageDataContext& message);
    void OnDetailsClick();
    void OnSubmit(std::string input);
    void ReadArrowKeys();
    // 1 is the next older line and -1 the next newer.
    void TryApplyCachedCommand(int step);

    Commands::ICommandsManager& _commandsManager;
    Rx::ReactiveProperty<std::string> _commandLineInput, _detailedText;
    Rx::ReactiveCommand<> _focusInputFieldProperty, _clipboardNotifyProperty, _cursorPositionCommand;
    Rx::ReactiveCommand<Engine::Vector2> _scrollBarValueProperty;
    Rx::CompositeDisposable _disposable;

    CommandHistory _commandHistory;
    // The history slot in the command line; -1 for none.
    int _cacheUse = -1;
    bool _inputFieldFocused = false;
    // Kept for the preference's sake: the log is collected either way.
    bool _handleVessinLogs = false;

    // Shared, because the details pane goes on showing a message that was cleared from the list.
    std::shared_ptr<ConsoleMessageDataContext> _selectedMessageCtx;
    float _lastDetailClickTime = 0;
    int _detailClicksCount = 0;
};

}
