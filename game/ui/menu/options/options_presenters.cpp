/*
 * Runs the option shells: a click on a tab recolours the buttons and lets OptionsTabs swap the
 * sub-route shown over the shell. The menu's shell also drives the backdrop, triggering its change
 * on show and lifting the door once the options state is entered. On the way out the door comes
 * first and the route goes back in its callback. The shell of a match reuses the game tab and adds
 * a way back and a way out of the match.
 */
#include "game/ui/menu/options/options_presenters.h"

namespace GameLayer::UserInterface::Panels::Options {

using SceneComposition::CompositionState;
using SceneComposition::CompositionTrigger;

void MenuOptionsPresenter::OnInit() {
    // Fetched once, and OnShow uses it without a check, so a composition has to be current by the
    // time this runs.
    _compositionController = _compositionManager.Current();

    const auto selects = [this](const char* signal, void (MenuOptionsPresenter::*toTab)()) {
        Context().Signal(signal, this, [this, toTab] {
            Click();
            (this->*toTab)();
        });
    };
    Context().Bind("GameColor", _gameColorProperty, RelationType::OneWay);
    Context().Bind("SoundColor", _soundColorProperty, RelationType::OneWay);
    Context().Bind("ProfileColor", _profileColorProperty, RelationType::OneWay);
    selects("GameClick", &MenuOptionsPresenter::ToGame);
    selects("SoundClick", &MenuOptionsPresenter::ToSound);
    selects("ProfileClick", &MenuOptionsPresenter::ToProfile);
    Context().Signal("BackClick", this, &MenuOptionsPresenter::OnBackClick);
}

void MenuOptionsPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    ToGame();
    // Subscribed before the trigger is set below, so an entry reported during SetTrigger is not
    // missed. Entries by other triggers leave the door alone.
    _whileShown.Add(_compositionController->LayerStateEntered.Add(this, [this](auto, auto, CompositionTrigger trigger) {
        if (trigger == CompositionTrigger::ToOptions) _uiDoorManager.Hide();
    }));
    if (!_compositionController->IsInComposition(CompositionState::Options))
        _compositionController->SetTrigger(CompositionTrigger::ToOptions);
}

void MenuOptionsPresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    // Ends the subscription, so a later change of the backdrop cannot lift the door on behalf of a
    // hidden shell.
    _whileShown.Clear();
}

void MenuOptionsPresenter::OnClose() {
    _whileShown.Clear();
    _gameSettingsManager.SaveSettings();
    _audioMixerProvider.SaveVolume();
}

// The buttons are told apart by address, so `selected` must be one of the three members and not a
// copy. Choosing sound gives _soundColorProperty the _unActiveColor and the other two the
// _activeColor.
void MenuOptionsPresenter::Select(const std::string& routeKey, const Rx::ReactiveProperty<Engine::Color>& selected) {
    _tabs.ToSubOptions(*Route(), routeKey);
    for (auto* color : {&_gameColorProperty, &_soundColorProperty, &_profileColorProperty})
        color->SetValue(color == &selected ? _unActiveColor : _activeColor);
}

void MenuOptionsPresenter::OnBackClick() {
    Click();
    // The callback runs later, so the route is checked there and not before. The tab closes first
    // because it is a sub-route lying over this shell.
    _uiDoorManager.Show({this, [this] {
                             _tabs.Close();
                             if (Route()) Route()->RouteBack();
                         }});
}

void MenuOptionsGamePresenter::OnInit() {
    Context().Bind("GeneralInteraction", _generalInteractionProperty, RelationType::OneWay);
    Context().Bind("ControlInteraction", _controlInteractionProperty, RelationType::OneWay);
    Context().Bind("GeneralColor", _generalColorProperty, RelationType::OneWay);
    Context().Bind("ControlColor", _controlColorProperty, RelationType::OneWay);
    Context().Signal("GeneralClick", this, [this] { OnTabClick(Tab::General); });
    Context().Signal("ControlClick", this, [this] { OnTabClick(Tab::Control); });
}

void MenuOptionsGamePresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    Select(Tab::General);
}

void MenuOptionsGamePresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    // Leaves no tab selected, so the next OnShow opens General afresh instead of returning early
    // in ToSubOptions.
    _tabs.Close();
}

void MenuOptionsGamePresenter::OnTabClick(Tab tab) {
    _uiAudioManager.SimpleClick();
    Select(tab);
}

// The open tab's button is locked and the other one freed. For General,
// _generalInteractionProperty becomes false and _controlInteractionProperty true, with the colours
// following the same split.
void MenuOptionsGamePresenter::Select(Tab tab) {
    const bool isGeneral = tab == Tab::General;
    _generalInteractionProperty.SetValue(!isGeneral);
    _controlInteractionProperty.SetValue(isGeneral);
    _generalColorProperty.SetValue(isGeneral ? _unActiveColor : _activeColor);
    _controlColorProperty.SetValue(isGeneral ? _activeColor : _unActiveColor);
    _tabs.ToSubOptions(*Route(), isGeneral ? "options_general_view" : "options_control_view");
}

void GameOptionsPresenter::OnInit() {
    // The tab buttons are bound in the base, and without this call they would do nothing in a
    // match.
    MenuOptionsGamePresenter::OnInit();
    Context().Signal("Home", this, &GameOptionsPresenter::OnHomeClick);
    Context().Signal("Back", this, [this] {
        _uiAudioManager.SimpleClick();
        Back();
    });
}

void GameOptionsPresenter::OnHomeClick() {
    _uiAudioManager.SimpleClick();
    // Both answers leave this page: one callback just goes back to the match, the other goes back
    // and then ends it.
    _msgBoxManager.ShowYesNoMsg("leave_game", {}, {this, &GameOptionsPresenter::Back},
                                {this, &GameOptionsPresenter::LeaveGame}, false);
}

// The options close first, while the match still stands; then the game ends, and the room is left
// last.
void GameOptionsPresenter::LeaveGame() {
    Back();
    _gameManager.EndGame();
    _networkLobby.LeaveRoom();
}

// The open tab needs no closing here, since the base does that in OnHide and OnClose.
void GameOptionsPresenter::Back() {
    if (Route()) Route()->RouteBack();
}

}
