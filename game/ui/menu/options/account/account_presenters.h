// Moving an account between devices, and the password that guards it. The account's serial is all that another device
// needs to sign in, so it is treated as a secret.
#pragma once

#include "game/backend/account_providers.h"
#include "game/data/account/authorization_data_context.h"
#include "game/data/account/security_data_context.h"
#include "game/data/account/user_data_context.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/settings/local/language_manager.h"
#include "game/ui/menu/options/options_tabs.h"

namespace GameLayer::UserInterface::Panels::Options::Account {

using GameCore::DataContexts::ISecurityDataContext;
using GameCore::DataContexts::IUserDataContext;

// Shows the serial and copies it to the clipboard. The serial property doubles as the state of the
// screen: empty means locked, and OnCopyClick then does nothing.
class OptionsMenuAccountExportPresenter final : public PresenterBase {
public:
    // The serial shown is the device's own sign-in code, which the authorization context gives: the account's id is
    // public, and imports nothing.
    OptionsMenuAccountExportPresenter(ISecurityDataContext& securityDataContext,
                                      GameCore::DataContexts::IAuthorizationDataContext& authorizationCtx,
                                      AudioSystem::UiAudioManager& audioManager)
        : _securityDataContext(securityDataContext), _authorizationCtx(authorizationCtx), _audioManager(audioManager) {}

    std::string ViewKey() const override { return "options_menu_account_export_view"; }

private:
    void OnInit() override;
    // Resets the screen and, if no password is set, reveals the serial.
    void OnShow(Engine::Callback<> onShowed) override;
    // Opens the gate when a password is set.
    void OnShowed() override;

    // Reached from OnShow and OnShowed when there is no password, and from the gate's callback
    // when there is one. A new caller has to keep to that condition.
    void RevealSerial();
    void OnCopyClick();

    ISecurityDataContext& _securityDataContext;
    GameCore::DataContexts::IAuthorizationDataContext& _authorizationCtx;
    AudioSystem::UiAudioManager& _audioManager;
    // Empty until the gate, if there is one, has been passed.
    Rx::ReactiveProperty<std::string> _serialNumberProperty;
    // Played after a copy and switched off on each show, so it does not carry over from one visit
    // to the next.
    FadingNotice _copiedNotice{2};
};

// Signs the device in with a typed serial. The steps run through callbacks: OnApplyClick starts
// the search, OnFound asks in a popup, and TakeAccount makes the change. OnFailed ends the search
// without changing the account.
class OptionsMenuAccountImportPresenter final : public PresenterBase {
public:
    // Before the device changes accounts, the player is asked, and told which account takes the place of which.
    OptionsMenuAccountImportPresenter(GameCore::DataContexts::IAuthorizationDataContext& authorizationCtx,
                                      GameCore::Backend::Account::IBackendSearchingProvider& backendSearchingProvider,
                                      IUserDataContext& userCtx, IMsgBoxManager& msgBoxManager,
                                      AudioSystem::UiAudioManager& audioManager, IPopupManager& popupManager,
                                      GameCore::LanguageSystem::ILanguageManager& languageManager)
        : _authorizationCtx(authorizationCtx),
          _backendSearchingProvider(backendSearchingProvider),
          _userCtx(userCtx),
          _msgBoxManager(msgBoxManager),
          _audioManager(audioManager),
          _popupManager(popupManager),
          _languageManager(languageManager) {}

    std::string ViewKey() const override { return "options_menu_account_import_view"; }

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;

    // Sends an empty text through OnInput, so the field and the warning are reset together. A
    // caller that wants the warning on has to raise it afterwards.
    void SetDefaultValue() { OnInput(""); }
    void OnInput(const std::string& serial);
    void OnApplyClick();
    // Takes the code next to the account because the search result is used for the comparison and
    // the question, while the sign-in needs the code itself.
    void OnFound(const std::string& code, const Online::FoundAccount& account);
    // The one method here that changes the account, called from the import button of the popup
    // that OnFound opens.
    void TakeAccount(const std::string& code);
    void OnFailed(GameCore::Backend::BackendResponseType responseType, Online::BackendError errorCode);
    // Looks a key up for the popup's texts, which ShowPopup takes ready made.
    std::string Localize(std::string_view key) const;

    GameCore::DataContexts::IAuthorizationDataContext& _authorizationCtx;
    GameCore::Backend::Account::IBackendSearchingProvider& _backendSearchingProvider;
    IUserDataContext& _userCtx;
    IMsgBoxManager& _msgBoxManager;
    AudioSystem::UiAudioManager& _audioManager;
    IPopupManager& _popupManager;
    GameCore::LanguageSystem::ILanguageManager& _languageManager;
    // What is typed at the moment; a search works on a copy of it.
    Rx::ReactiveProperty<std::string> _inputSerial;
    // True while the warning is shown: after a blank field, a request the backend calls invalid,
    // or an account not found. Typing sets it back to false.
    Rx::ReactiveProperty<bool> _notificationActivation;
};

// The gate over the export and security screens. Closing it closes the screen beneath too. Its optional model is
// called when the right password has been given.
class OptionsMenuAccountPasswordPresenter final : public PresenterBase, public IModelContract<Engine::Callback<>> {
public:
    // Both the route and the view go by this one key, and the guarded screens open the gate with
    // it, so it cannot be changed for one of them alone.
    static constexpr const char* RouteKey = "options_menu_account_password_view";

    OptionsMenuAccountPasswordPresenter(
        GameCore::DataContexts::ISecurityVerificationProvider& securityVerificationProvider,
        AudioSystem::UiAudioManager& audioManager)
        : _securityVerificationProvider(securityVerificationProvider), _audioManager(audioManager) {}

    std::string ViewKey() const override { return RouteKey; }
    // Keeps its own copy. The export screen calls this right after opening the route, before the
    // player can have answered.
    void UseModel(const Engine::Callback<>& onPassed) override { _onPassed = onPassed; }

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;

    // Also takes the warning away, which is why OnApplyClick clears first and warns second.
    void SetDefaultValue() { OnInput(""); }
    void OnInput(const std::string& password);
    void OnApplyClick();
    // Leaves by two steps, the gate and then the screen under it, unlike the plain close of the
    // other account screens.
    void OnCloseClick();

    GameCore::DataContexts::ISecurityVerificationProvider& _securityVerificationProvider;
    AudioSystem::UiAudioManager& _audioManager;
    Rx::ReactiveProperty<std::string> _inputSerialPass;
    Rx::ReactiveProperty<bool> _notificationActivation;
    // Called once the password is accepted, before the gate routes back. The security screen
    // supplies none.
    Engine::Callback<> _onPassed;
};

// Changes the account's password. The presenter does not compare or measure the two entries
// itself: it hands both to the security data context and turns the state that comes back into a
// message.
class OptionsMenuAccountSecurityPresenter final : public PresenterBase {
public:
    OptionsMenuAccountSecurityPresenter(ISecurityDataContext& securityDataContext, IMsgBoxManager& msgBoxManager,
                                        AudioSystem::UiAudioManager& audioManager)
        : _securityDataContext(securityDataContext), _msgBoxManager(msgBoxManager), _audioManager(audioManager) {}

    std::string ViewKey() const override { return "options_menu_account_security_view"; }

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    // Puts the gate in front if a password is already set, so the old one is asked for before a
    // new one can be entered.
    void OnShowed() override;

    void OnApplyClick();
    // Receives the outcome of the request; states without a message pass silently.
    void OnComplete(GameCore::DataContexts::SecurityRequestState state);
    // Used on show, after a request is sent and when it completes.
    void ResetFields();

    ISecurityDataContext& _securityDataContext;
    IMsgBoxManager& _msgBoxManager;
    AudioSystem::UiAudioManager& _audioManager;
    // Copied before a request, since the properties may be emptied while it is still running.
    Rx::ReactiveProperty<std::string> _inputNewSerialPass, _inputRepeatSerialPass;
};

}
