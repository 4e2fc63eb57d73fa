#include "game/console/developer_manager.h"

#include "game/console/screen/developer_console_presenter.h"
#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

namespace GameCore::GameConsole {

REGISTER_TYPE(DeveloperConsoleConfig)

unsigned DeveloperManager::CellAt(Engine::Vector2 position) {
    // The pixels left over by the division make a column 3 and a row 5, which no code uses. A screen narrower than
    // the grid counts as one pixel per field rather than dividing by zero.
    const auto field = [](float pixel, int length, int count) {
        return Engine::ToInteger<unsigned>(pixel / static_cast<float>(std::max(1, length / count)));
    };
    const unsigned row = field(position.y, Engine::Screen::Height(), HiddenButtonVerticalCount);
    const unsigned column = field(position.x, Engine::Screen::Width(), HiddenButtonHorizontalCount);
    return row * HiddenButtonHorizontalCount + column;
}

void DeveloperManager::Initialize() {
    _validSecrets.assign(_config->AccessCode().begin(), _config->AccessCode().end());
    _developerUiScene = _uiManager.CreateUiScene("DeveloperUiScene");
    _developerUiScene->AddRoute<Presenters::DeveloperConsolePresenter>(GameConsoleKey);
}

void DeveloperManager::Tick() {
    namespace Input = Engine::Input;
    if (!_consoleEnabled) return;
    for (const Engine::Pointer& touch : Input::Touches()) {
        if (touch.Began) OnSecretCodeClick(CellAt(touch.PressPosition));
    }
    if (Input::Touches().empty() && Input::Pressed(Engine::Key::MouseLeft))
        OnSecretCodeClick(CellAt(Input::MousePosition()));
}

void DeveloperManager::OnSecretButtonClick() {
    if (_consoleEnabled) return;
    if (Engine::Time::Now() > _hiddenButtonTimerTime) {
        _hiddenButtonClickCount = 1;
        _hiddenButtonTimerTime = Engine::Time::Now() + HiddenButtonTimerLimitTime;
    } else if (++_hiddenButtonClickCount >= HiddenButtonClickLimitCount) {
        _hiddenButtonTimerTime = 0;
        _consoleEnabled = true;
        SecretKeyEnabled(true);
    }
}

void DeveloperManager::OnSecretCodeClick(unsigned number) {
    if (!_consoleEnabled) return;
    if (Engine::Time::Now() > _secretCombinationTimerTime) {
        _secretCombinationTimerTime = Engine::Time::Now() + SecretCombinationTimerLimitTime;
        _inputSecrets.clear();
    }
    _inputSecrets.push_back(number);
    if (_inputSecrets.size() > _validSecrets.size()) _inputSecrets.erase(_inputSecrets.begin());
    if (_inputSecrets.empty() || _inputSecrets != _validSecrets) return;

    _inputSecrets.clear();
    _secretCombinationTimerTime = 0;
    OpenDevConsole();
}

void DeveloperManager::OpenDevConsole() {
    UserInterfaceFramework::RouteManagement::Routes::RoutePtr route;
    if (_developerUiScene->TryPeekRoute(route) && route->IsRoot()) route->RouteTo(GameConsoleKey, true);
}

}
