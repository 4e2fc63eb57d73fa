// Opens the console when the last taps spell the access code. The screen is an invisible pad for it:
//
//     12 13 14
//      9 10 11
//      6  7  8
//      3  4  5
//      0  1  2
#pragma once

#include <array>

#include "game/console/i_developer_mode_provider.h"
#include "game/core/config/config.h"
#include "game/ui/routes/presenters/ui_manager.h"
#include "platform/base/stored.h"

namespace GameCore::GameConsole {

class DeveloperConsoleConfig final : public Configuration::GameConfigBase {
public:
    STORED_FIELDS(_accessCode)

    const std::array<unsigned, 10>& AccessCode() const { return _accessCode; }

private:
    std::array<unsigned, 10> _accessCode{};
};

class DeveloperManager final : public Engine::Tracked,
                               public Di::IInitializable,
                               public Di::ITickable,
                               public IDeveloperModeProvider {
public:
    static constexpr const char* GameConsoleKey = "game_console";
    static constexpr float HiddenButtonTimerLimitTime = 10;
    static constexpr int HiddenButtonClickLimitCount = 10;
    static constexpr float SecretCombinationTimerLimitTime = 10;
    static constexpr int HiddenButtonHorizontalCount = 3;
    static constexpr int HiddenButtonVerticalCount = 5;

    // The position is in pixels from the bottom left.
    static unsigned CellAt(Engine::Vector2 position);

    DeveloperManager(UserInterfaceFramework::Managers::IUiManager& uiManager,
                     Configuration::Config<DeveloperConsoleConfig> config)
        : _uiManager(uiManager), _config(config) {}

    void Initialize() override;
    void Tick() override;

    bool ConsoleEnabled() const override { return _consoleEnabled; }
    int SecretCodePlaceCount() const override { return static_cast<int>(_validSecrets.size()); }
    void OnSecretButtonClick() override;
    void OnSecretCodeClick(unsigned number) override;

private:
    void OpenDevConsole();

    UserInterfaceFramework::Managers::IUiManager& _uiManager;
    Configuration::Config<DeveloperConsoleConfig> _config;
    UserInterfaceFramework::RouteManagement::Scenes::UiScenePtr _developerUiScene;
    bool _consoleEnabled = true;
    int _hiddenButtonClickCount = 0;
    // The game times at which the two counting windows end.
    float _hiddenButtonTimerTime = 0, _secretCombinationTimerTime = 0;
    std::vector<unsigned> _validSecrets, _inputSecrets;
};

}
