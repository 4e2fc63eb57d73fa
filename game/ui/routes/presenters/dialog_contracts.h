// What screens ask for modal feedback: message boxes by key, free-form popups, and the full-screen blinds. The menu
// shell implements them. Every callback may be empty.
#pragma once

#include <string>
#include <vector>

#include "game/ui/routes/navigation/route.h"

namespace GameCore::UserInterfaceFramework {

namespace MessageBoxes {

// `messageKey` names an entry of the popup table under the box's kind. `closedCallback` runs for the close button only.
// A body that names what only the caller knows, such as the server's address, holds {0}, {1}... for `bodyArguments`.
class IMsgBoxManager {
public:
    virtual ~IMsgBoxManager() = default;

    virtual void ShowOkMsg(const std::string& messageKey, Engine::Callback<> closedCallback = {},
                           Engine::Callback<> onOkPressed = {}, bool showCloseButton = false,
                           const std::vector<std::string>& bodyArguments = {}) = 0;
    virtual void ShowYesNoMsg(const std::string& messageKey, Engine::Callback<> closedCallback,
                              Engine::Callback<> onNoPressed, Engine::Callback<> onYesPressed,
                              bool showCloseButton) = 0;
    virtual void ShowCloseMsg(const std::string& messageKey, Engine::Callback<> closedCallback,
                              Engine::Callback<> onOkPressed, Engine::Callback<> onCancelPressed,
                              bool showCloseButton) = 0;
};

struct PopupButton {
    std::string Label;
    Engine::Callback<> Action;
};

class IPopupManager {
public:
    virtual ~IPopupManager() = default;

    // The texts are shown as they stand. It may open on top of a popup that is already shown.
    virtual void ShowPopup(const std::string& headerText, const std::string& bodyText, bool showCloseButton,
                           Engine::Callback<> closeCallback, std::vector<PopupButton> buttonParams) = 0;
};

}

namespace WaitLoader {

// A blind. Requests that overlap join the transition under way; one Hide lowers it however many Shows raised it.
class IUiBackgroundManager {
public:
    virtual ~IUiBackgroundManager() = default;

    virtual bool IsShown() const = 0;
    // False before the blind has been set up.
    virtual bool IsInState(RouteManagement::Routes::RouteState state) const = 0;
    // The callback runs once the blind is in that state: at once when it already is.
    virtual void Show(Engine::Callback<> onShowed = {}) = 0;
    virtual void Hide(Engine::Callback<> onHidden = {}) = 0;
};

// The contract that a caller asks for selects the blind.
class IBlurBackController : public IUiBackgroundManager {};
// Behind the menu's overlay screens.
class IBlurBackSimpleController : public IBlurBackController {};
// Behind the round-end and result screens.
class IBlurBackLongController : public IBlurBackController {};
class IBlurBackPopupController : public IBlurBackController {};
// The curtain over scene changes.
class IUiDoorManager : public IUiBackgroundManager {};
// The indicator over a request in progress.
class IUiLoaderManager : public IUiBackgroundManager {};

}
}
