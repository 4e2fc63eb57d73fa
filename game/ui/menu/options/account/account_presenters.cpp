/*
 * Drives four account screens: showing the device's serial, signing in with another one, asking
 * for the password and changing it. When a password is set, the export and security screens open
 * the password screen over themselves once they are shown; export also gives it a callback that
 * reveals the serial. Import looks the typed code up, asks the player in a popup, and after a yes
 * stores the code and changes the user. The input screens empty their fields on each show, so text
 * typed on an earlier visit does not come back.
 */
#include "game/ui/menu/options/account/account_presenters.h"

#include "game/core/logging/debug_log.h"
#include "platform/base/format.h"
#include "platform/base/text.h"
#include "platform/canvas/text/rich_text.h"
#include "platform/input/input.h"
#include "platform/localisation/localisation.h"

namespace GameLayer::UserInterface::Panels::Options::Account {

using GameCore::DataContexts::SecurityRequestState;

namespace {

// Used by the export, import and security screens. The password screen binds its own close
// handler, because it has to close two screens. The lambda keeps references, so the screen and the
// audio manager have to outlive the binding.
void BindCloseButton(BindContext& context, PresenterBase& screen, AudioSystem::UiAudioManager& audio) {
    context.Signal("CloseClick", &screen, [&screen, &audio] {
        audio.SimpleClick();
        screen.Route()->RouteBack();
    });
}

// Returns null for a state without a message of its own, which OnComplete takes as a sign to show
// nothing.
const char* MessageOf(SecurityRequestState state) {
    switch (state) {
        case SecurityRequestState::Successful: return "security_pass_success";
        case SecurityRequestState::OldPasswordFailed: return "security_pass_old_failed";
        case SecurityRequestState::NewPasswordFailed: return "security_pass_new_failed";
        case SecurityRequestState::IncorrectLengthFailed: return "security_pass_incorrect_length_failed";
        default: return nullptr;
    }
}

}

void OptionsMenuAccountExportPresenter::OnInit() {
    Context().TextData("SerialNumber", _serialNumberProperty);
    BindCloseButton(Context(), *this, _audioManager);
    Context().Signal("CopyCode", this, &OptionsMenuAccountExportPresenter::OnCopyClick);
    _copiedNotice.Bind(Context());
}

void OptionsMenuAccountExportPresenter::OnShow(Engine::Callback<> onShowed) {
    _copiedNotice.SwitchOff();
    // Emptied on each show, so a serial revealed on an earlier visit is not readable behind the
    // password screen.
    _serialNumberProperty.SetValue("");
    // With no password there is nothing to wait for, and the serial is there from the start of the
    // show.
    if (!_securityDataContext.HasActuallyPassword()) RevealSerial();
    _audioManager.WindowAction();
    // Last, since a view without an animation reports OnShowed from within.
    PresenterBase::OnShow(std::move(onShowed));
}

void OptionsMenuAccountExportPresenter::OnShowed() {
    // Without a password this sets the same serial a second time. With one, the gate opens here
    // and not in OnShow, so it comes up over a screen that has finished showing.
    if (!_securityDataContext.HasActuallyPassword()) return RevealSerial();
    const RoutePtr gate = Route()->RouteTo(OptionsMenuAccountPasswordPresenter::RouteKey, true);
    // The gate calls this back from its OnApplyClick after the right password; until then the
    // serial stays empty.
    BindModelExtensions::UseModel(gate->Presenter(),
                                  Engine::Callback<>(this, &OptionsMenuAccountExportPresenter::RevealSerial));
}

void OptionsMenuAccountExportPresenter::RevealSerial() { _serialNumberProperty.SetValue(_authorizationCtx.SerialId()); }

void OptionsMenuAccountExportPresenter::OnCopyClick() {
    // An empty serial means the gate has not been passed: nothing is copied, and no notice claims
    // that it was.
    if (_serialNumberProperty.Value().empty()) return;
    Engine::Clipboard::SetText(_serialNumberProperty.Value());
    _copiedNotice.Play();
}

void OptionsMenuAccountImportPresenter::OnInit() {
    // Typing goes through OnInput rather than straight into the property, so that the first change
    // also takes the warning away.
    Context().Bind("SerialInputField", _inputSerial, this, &OptionsMenuAccountImportPresenter::OnInput);
    Context().Bind("NotificationActivation", _notificationActivation, RelationType::OneWay);
    BindCloseButton(Context(), *this, _audioManager);
    Context().Signal("ApplyClick", this, &OptionsMenuAccountImportPresenter::OnApplyClick);
}

void OptionsMenuAccountImportPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    // Goes through OnInput as well, so a warning left from the last visit disappears together with
    // the text.
    SetDefaultValue();
    _audioManager.WindowAction();
}

void OptionsMenuAccountImportPresenter::OnInput(const std::string& serial) {
    _inputSerial.SetValue(serial);
    _notificationActivation.SetValue(false);
}

void OptionsMenuAccountImportPresenter::OnApplyClick() {
    _audioManager.ConfirmClick();
    // A blank field raises the warning at once, and the backend is not asked.
    if (Engine::IsBlank(_inputSerial.Value())) return _notificationActivation.SetValue(true);
    // The code is copied now, because the field can change while the search runs. What is imported
    // later is then the code that was looked up, not whatever the field holds by that time.
    const auto found = [this, code = _inputSerial.Value()](const Online::FoundAccount& account) {
        OnFound(code, account);
    };
    _backendSearchingProvider.FindAccountSerial(_inputSerial.Value(), {this, found},
                                                {this, &OptionsMenuAccountImportPresenter::OnFailed});
}

// The device signs in with the code that was typed; the id found only tells whose account it opens.
void OptionsMenuAccountImportPresenter::OnFound(const std::string& code, const Online::FoundAccount& account) {
    // The field is emptied on both paths below; the code lives on in the argument.
    SetDefaultValue();
    const GameCore::Backend::Account::IAccountInfo& own = *_userCtx.AccountInfo();
    // The accounts are compared by id. If the code opens the account already in use, a message
    // says so and nothing is changed.
    if (account.PlayerId == own.IdStg()) return _msgBoxManager.ShowOkMsg("import_identical_account", {}, {}, true);

    // Both names are escaped, so that markup in a player's name is shown as text and does not
    // format the message. The arguments run in the order found name, found level, own name, own
    // level.
    const std::string message =
        Localisation::Format(Localize("SETTINGS/IMPORT_REPLACES_MESSAGE"), Engine::RichText::Escape(account.Name),
                             account.Level, Engine::RichText::Escape(own.Name()), _userCtx.Level());
    // There is no close button, so the player has to choose one of the two buttons. Import
    // captures its own copy of the code, which it needs after this method returns; cancel carries
    // no action and just closes the popup.
    _popupManager.ShowPopup(Localize("SETTINGS/IMPORT_REPLACES_TITLE"), message, false, {},
                            {{Localize("SETTINGS/IMPORT"), {this, [this, code] { TakeAccount(code); }}},
                             {Localize("POPUPS/CANCEL_BUTTON"), {}}});
}

void OptionsMenuAccountImportPresenter::TakeAccount(const std::string& code) {
    // The serial is stored first, since ChangeUser is given no code of its own.
    _authorizationCtx.SetSerialId(code);
    _authorizationCtx.ChangeUser();
}

// The result of the lookup is ignored: if the key is not found, the caller gets what the lookup
// left in the text, which starts out empty.
std::string OptionsMenuAccountImportPresenter::Localize(std::string_view key) const {
    std::string text;
    _languageManager.TryLocalize(key, text);
    return text;
}

void OptionsMenuAccountImportPresenter::OnFailed(GameCore::Backend::BackendResponseType responseType,
                                                 Online::BackendError errorCode) {
    using namespace GameCore::Logging;
    // These two errors are blamed on the typed code and raise the warning. Other errors are just
    // logged, and in both cases the text stays in the field to be corrected.
    if (errorCode == Online::BackendError::InvalidRequest || errorCode == Online::BackendError::AccountNotFound)
        _notificationActivation.SetValue(true);
    DebugLog::ErrorFormat(LogCtg::BackEnd, "{0} || {1}", responseType, errorCode);
}

void OptionsMenuAccountPasswordPresenter::OnInit() {
    Context().Bind("NotificationActivation", _notificationActivation, RelationType::OneWay);
    Context().Bind("SerialPassInputField", _inputSerialPass, this, &OptionsMenuAccountPasswordPresenter::OnInput);
    Context().Signal("CloseClick", this, &OptionsMenuAccountPasswordPresenter::OnCloseClick);
    Context().Signal("ApplyClick", this, &OptionsMenuAccountPasswordPresenter::OnApplyClick);
}

void OptionsMenuAccountPasswordPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    SetDefaultValue();
    _audioManager.WindowAction();
}

void OptionsMenuAccountPasswordPresenter::OnInput(const std::string& password) {
    _inputSerialPass.SetValue(password);
    _notificationActivation.SetValue(false);
}

void OptionsMenuAccountPasswordPresenter::OnApplyClick() {
    _audioManager.ConfirmClick();
    if (!_securityVerificationProvider.TrySetPassword(_inputSerialPass.Value())) {
        // Has to come before the warning is raised: clearing goes through OnInput, which sets the
        // notification to false and would wipe it out again.
        SetDefaultValue();
        return _notificationActivation.SetValue(true);
    }
    // The callback runs before the gate leaves, so the export screen already has its serial when
    // it is uncovered.
    _onPassed();
    Route()->RouteBack();
}

void OptionsMenuAccountPasswordPresenter::OnCloseClick() {
    _audioManager.SimpleClick();
    // The first RouteBack yields the route beneath, the guarded screen, and that is sent back too.
    // Otherwise closing the gate would leave the guarded screen open without a password.
    if (const RoutePtr guarded = Route()->RouteBack()) guarded->RouteBack();
}

void OptionsMenuAccountSecurityPresenter::OnInit() {
    // The property is captured by reference, which holds because both fields passed in are members
    // of this presenter.
    const auto field = [this](const char* key, Rx::ReactiveProperty<std::string>& text) {
        Context().Bind(key, text, this, [&text](const std::string& typed) { text.SetValue(typed); });
    };
    field("NewPassInputField", _inputNewSerialPass);
    field("RepeatPassInputField", _inputRepeatSerialPass);
    BindCloseButton(Context(), *this, _audioManager);
    Context().Signal("ApplyClick", this, &OptionsMenuAccountSecurityPresenter::OnApplyClick);
}

void OptionsMenuAccountSecurityPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    ResetFields();
    _audioManager.WindowAction();
}

void OptionsMenuAccountSecurityPresenter::OnShowed() {
    // No model is passed, as this screen has nothing to reveal; the gate just has to be passed or
    // closed.
    if (_securityDataContext.HasActuallyPassword())
        Route()->RouteTo(OptionsMenuAccountPasswordPresenter::RouteKey, true);
}

void OptionsMenuAccountSecurityPresenter::OnApplyClick() {
    _audioManager.ConfirmClick();
    // Copies: a refusal empties the fields before the request returns.
    const std::string newPass = _inputNewSerialPass.Value();
    const std::string repeatPass = _inputRepeatSerialPass.Value();
    _securityDataContext.SecurityApplyRequest(newPass, repeatPass,
                                              {this, &OptionsMenuAccountSecurityPresenter::OnComplete});
    // OnComplete empties the fields too, but it may come later; doing it here keeps the passwords
    // from standing on the screen while the request is under way.
    ResetFields();
}

// Success and refusal are handled alike: a message if the state has one, then empty fields, so a
// refused password has to be typed again in full.
void OptionsMenuAccountSecurityPresenter::OnComplete(SecurityRequestState state) {
    if (const char* message = MessageOf(state)) _msgBoxManager.ShowOkMsg(message, {}, {}, true);
    ResetFields();
}

void OptionsMenuAccountSecurityPresenter::ResetFields() {
    _inputNewSerialPass.SetValue("");
    _inputRepeatSerialPass.SetValue("");
}

}
