/*
 * Turns a message key into a popup. The public methods pick the box type and pair labels with
 * callbacks, then go through Show, which finds the entry in the popup table, localises its texts
 * and passes them to the popup manager. Initialize has to run first, as it loads that table and
 * the labels.
 */
#include "game/ui/menu/messages/msg_box_manager.h"

#include "platform/base/text.h"

namespace GameLayer::UserInterface::Panels::Messages {

using Common::PopupsData::MsgBoxType;

void MsgBoxManager::Initialize() {
    _popupData = _resources.GetData<Common::PopupsData::PopupData>();
    _languageChanges = _languageManager.OnLocalizationUpdate.Add(this, &MsgBoxManager::LocalizeButtons);
    // The subscription brings later changes only; this call sets the labels for the language in
    // use now.
    LocalizeButtons();
}

void MsgBoxManager::ShowOkMsg(const std::string& messageKey, Engine::Callback<> closedCallback,
                              Engine::Callback<> onOkPressed, bool showCloseButton,
                              const std::vector<std::string>& bodyArguments) {
    Show(MsgBoxType::Ok, messageKey, showCloseButton, closedCallback, {{_ok, onOkPressed}}, bodyArguments);
}

void MsgBoxManager::ShowYesNoMsg(const std::string& messageKey, Engine::Callback<> closedCallback,
                                 Engine::Callback<> onNoPressed, Engine::Callback<> onYesPressed,
                                 bool showCloseButton) {
    Show(MsgBoxType::YesNo, messageKey, showCloseButton, closedCallback, {{_no, onNoPressed}, {_yes, onYesPressed}});
}

void MsgBoxManager::ShowCloseMsg(const std::string& messageKey, Engine::Callback<> closedCallback,
                                 Engine::Callback<> onOkPressed, Engine::Callback<> onCancelPressed,
                                 bool showCloseButton) {
    Show(MsgBoxType::OkCancel, messageKey, showCloseButton, closedCallback,
         {{_ok, onOkPressed}, {_cancel, onCancelPressed}});
}

// Each label is its own fallback, so a missing translation keeps the previous text, at first the
// English default.
void MsgBoxManager::LocalizeButtons() {
    _ok = TryLocalize("POPUPS/OK_BUTTON", _ok);
    _yes = TryLocalize("POPUPS/YES_BUTTON", _yes);
    _no = TryLocalize("POPUPS/NO_BUTTON", _no);
    _cancel = TryLocalize("POPUPS/CANCEL_BUTTON", _cancel);
}

std::string MsgBoxManager::TryLocalize(const std::string& key, const std::string& fallback) const {
    std::string text;
    // An empty key skips the lookup and goes straight to the fallback.
    return !key.empty() && _languageManager.TryLocalize(key, text) ? text : fallback;
}

void MsgBoxManager::Show(MsgBoxType type, const std::string& messageKey, bool showCloseButton,
                         Engine::Callback<> closedCallback, std::vector<PopupButton> buttons,
                         const std::vector<std::string>& bodyArguments) {
    const Common::PopupsData::PopupInfo* info = nullptr;
    if (!_popupData->TryGetInfo(type, messageKey, info))
        throw MsgBoxManagerException(
            Engine::Format("Could not found message box type {0} with key {1}.", type, messageKey));
    std::string body = TryLocalize(info->BodyLocalizeKey(), info->BodyText());
    // Arguments fill the places by index: with 5 and 7, "{0} of {1}" becomes "5 of 7". A place
    // without an argument stays as written, and an argument without a place is ignored.
    for (std::size_t i = 0; i < bodyArguments.size(); ++i)
        body = Engine::ReplaceAll(body, "{" + std::to_string(i) + "}", bodyArguments[i]);
    _popupManager.ShowPopup(TryLocalize(info->HeaderLocalizeKey(), info->HeaderText()), body, showCloseButton,
                            std::move(closedCallback), std::move(buttons));
}

}
