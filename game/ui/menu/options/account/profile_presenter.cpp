/*
 * Runs the profile tab: its buttons lead to the account screens, reopen the choice of region or
 * link a Google account. Linking runs behind the loader; success hides it, and a failure either
 * hides it or opens a popup whose buttons retry, force the link, sign in to the other account or
 * give up. Signing in drops the session, the connection and the loaded data, then starts again
 * from the preloader scene. What the tab displays is read afresh on each show, and one
 * subscription lasts only while it is shown.
 */
#include "game/ui/menu/options/account/profile_presenter.h"

#include "game/data/root_data_context.h"
#include "platform/base/text.h"
#include "platform/device/device.h"

namespace GameLayer::UserInterface::Panels::Options::Account {

using GameCore::DataContexts::LinkGoogleAccountFailedReason;

void OptionsMenuProfilePresenter::OnInit() {
    // Gives each button the same click sound before its own action. The action is copied into the
    // handler, since this helper and its arguments are gone by the time of the click.
    const auto button = [this](const char* signal, auto action) {
        Context().Signal(signal, this, [this, action] {
            _uiAudioManager.SimpleClick();
            action();
        });
    };
    button("ServerSelection", [this] { SelectServer(); });
    button("ExportClick", [this] { Route()->RouteTo("options_menu_account_export_view", true); });
    button("ImportClick", [this] { Route()->RouteTo("options_menu_account_import_view", true); });
    button("SecurityClick", [this] { Route()->RouteTo("options_menu_account_security_view", true); });
    // The first attempt is not forced; force is passed as true only from the warning that the
    // account is linked elsewhere.
    button("GoogleClick", [this] { TryLinkGoogleAccount(false); });
    Context().Bind("LinkEnabled", _linkEnabled, RelationType::TwoWay);
    Context().Bind("HiddenButtonInteraction", _hiddenButtonInteraction, RelationType::TwoWay);
    Context().TextData("HiddenAppVersion", _appVersion);
    Context().TextData("Region", _regionName);
    // Bound without the helper, so pressing the hidden button makes no click sound.
    Context().Signal("HiddenButtonClick", this, [this] { _developerModeProvider.OnSecretButtonClick(); });
}

void OptionsMenuProfilePresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    _analytics.WindowOpen(ViewKey());
    _linkEnabled.SetValue(!_authDataCtx.LoggedInByGoogle());
    _appVersion.SetValue("Strandvoll_" + Engine::ApplicationVersion());
    // The hidden button works while the console is off, so both this value and the one in the
    // subscription are inverted.
    _hiddenButtonInteraction.SetValue(!_developerModeProvider.ConsoleEnabled());
    _whileShown.Add(_developerModeProvider.SecretKeyEnabled.Add(
        this, [this](bool enabled) { _hiddenButtonInteraction.SetValue(!enabled); }));
    _regionName.SetValue(RegionLine());
}

void OptionsMenuProfilePresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    // Ends the subscription made in OnShow; without this, each further show would add another one.
    _whileShown.Clear();
}

std::string OptionsMenuProfilePresenter::RegionLine() const {
    const std::string stored = _gameSettingsManager.NetworkConnectionRegion();
    // A stored region wins even when automatic selection is on. With automatic selection, nothing
    // stored, the label "Region" and the network on "eu", the line reads "Region: Auto (eu)"; with
    // "us" stored it reads "Region: us (eu)".
    const bool isAuto = _gameSettingsManager.AutoSelectRegion() && Engine::IsBlank(stored);
    return Localize(RegionPath) + ": " + (isAuto ? AutoRegKey : stored) + " (" + _netManager.Region() + ")";
}

std::string OptionsMenuProfilePresenter::Localize(std::string_view key) const {
    std::string text;
    _languageManager.TryLocalize(key, text);
    return text;
}

// Without automatic selection, the preloader offers the list of regions.
void OptionsMenuProfilePresenter::SelectServer() {
    _gameSettingsManager.SetRegionAutoSelection(false, true);
    _sceneLoader.LoadScene("Preloader");
}

void OptionsMenuProfilePresenter::TryLinkGoogleAccount(bool force) {
    // A retry from a popup arrives with the loader still up, so it is shown only when it is not
    // there yet.
    if (!_loaderManager.IsShown()) _loaderManager.Show();
    _authDataCtx.LinkGoogleAccount(force, {this, &OptionsMenuProfilePresenter::OnLinked},
                                   {this, &OptionsMenuProfilePresenter::OnLinkFailed});
}

void OptionsMenuProfilePresenter::OnLinked() {
    _authDataCtx.ResetGuestAccountState();
    _loaderManager.Hide();
}

// The blind stays up behind the two popups, until one of their buttons ends the attempt.
void OptionsMenuProfilePresenter::OnLinkFailed(LinkGoogleAccountFailedReason reason) {
    // Giving up has to hide the loader itself, as the popup closes without touching it.
    const PopupButton close{Localize("MENU/MESSAGE_CLOSE"), {this, [this] { _loaderManager.Hide(); }}};
    // Builds a button that starts another attempt. The text is looked up now, while force is
    // copied and used at the click.
    const auto link = [this](const char* term, bool force) {
        return PopupButton{Localize(term), {this, [this, force] { TryLinkGoogleAccount(force); }}};
    };

    if (reason == LinkGoogleAccountFailedReason::PlayServicesIsUnavailable) {
        _popupManager.ShowPopup(Localize("MENU/MESSAGE_ERROR"), Localize("MENU/GOOGLE_UNAVAILABLE_MESSAGE"), false, {},
                                {link("MENU/MESSAGE_RETRY", false), close});
    } else if (reason == LinkGoogleAccountFailedReason::AccountLinkedToAnotherId) {
        const PopupButton signIn{Localize("MENU/MESSAGE_SIGNIN"),
                                 {this, &OptionsMenuProfilePresenter::SignInToLinkedAccount}};
        // Three ways out: move the link to this account by force, switch to the account that has
        // it, or close. No close button is shown, so the loader cannot be left up by a popup
        // closed without an answer.
        _popupManager.ShowPopup(Localize("MENU/MESSAGE_WARNING"), Localize("MENU/GOOGLE_RELINK_ACCOUNT"), false, {},
                                {link("MENU/MESSAGE_LINK_ACCOUNT", true), signIn, close});
    } else {
        // Other reasons end the attempt without a message.
        _loaderManager.Hide();
    }
}

void OptionsMenuProfilePresenter::SignInToLinkedAccount() {
    _loaderManager.Hide();
    _authDataCtx.ResetGuestAccountState();
    ReLogin();
}

void OptionsMenuProfilePresenter::ReLogin() {
    _authDataCtx.ClearUserSession();
    // Skips the call when the connection is already down or on its way down.
    if (!_netManager.IsDisconnecting() && !_netManager.IsDisconnected()) _netManager.Disconnect();
    _dataCtx.Reset();
    _authDataCtx.LogOut();
    // Comes last, so the preloader starts after the session, the connection and the data context
    // have been cleared.
    _sceneLoader.LoadScene("Preloader");
}

}
