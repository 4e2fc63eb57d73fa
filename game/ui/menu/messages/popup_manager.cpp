/*
 * Turns a header, a text and a list of buttons into a popup on one of two scenes, chosen by the
 * number of buttons. ShowPopup packs its arguments into a model and raises the blur; the blur's
 * callback then opens the route and hands the model to its presenter. The presenter copies the
 * model into bound properties, and the first click, on a footer button or on close, answers the
 * popup and routes back. When the popup leaves its visible state, the blur goes down. Initialize
 * has to run before the first popup, because RunPopup routes on the scenes it creates.
 */
#include "game/ui/menu/messages/popup_manager.h"

#include "game/presentation/audio/ui_audio_manager.h"

namespace GameLayer::UserInterface::Panels::Messages {

void MessageBoxButtonContext::Bind(BindContext& context) {
    context.BindText("ButtonText", _label);
    context.Signal("ButtonClick", this, &MessageBoxButtonContext::OnButtonClick);
}

void PopupPresenterBase::UseModel(const PopupModel& model) {
    _header.SetValue(model.HeaderText);
    _message.SetValue(model.BodyText);
    _showCloseButton.SetValue(model.ShowCloseButton);
    _closeCallback = model.CloseCallback;
    _footerButtons.Clear();
    for (const PopupButton& button : model.Buttons) {
        // The action is copied into the lambda, since the click comes long after this loop's
        // reference into the model has ended.
        const Engine::Callback<> onClick(this, [this, action = button.Action] { OnButtonClicked(action); });
        _footerButtons.Add(std::make_shared<MessageBoxButtonContext>(button.Label, onClick));
    }
}

void PopupPresenterBase::OnInit() {
    Context().Signal("Close", this, &PopupPresenterBase::OnCloseClicked);
    Context().Bind("CloseButtonEnabled", _showCloseButton);
    Context().BindText("Header", _header);
    Context().BindText("Message", _message);
    Context().BindItems("FooterButtons", _footerButtons);
}

void PopupPresenterBase::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    _audio.WindowAction();
}

void PopupPresenterBase::OnButtonClicked(const Engine::Callback<>& action) {
    // The exchange returns the old flag: the first click reads false and goes on, a second reads
    // true and stops. The close button shares the flag, so one popup cannot both confirm and
    // close.
    if (std::exchange(_isAnswered, true)) return;
    _audio.ConfirmClick();
    // The popup starts to leave before the action runs, so an action that opens another popup does
    // so after this one was sent back.
    Route()->RouteBack();
    action();
}

void PopupPresenterBase::OnCloseClicked() {
    if (std::exchange(_isAnswered, true)) return;
    _audio.SimpleClick();
    _closeCallback();
    // The callback has run by now and may have changed the routing, so the route is tested before
    // it is used.
    if (Route()) Route()->RouteBack();
}

void PopupManager::Initialize() {
    _simpleScene = _uiManager.CreateUiScene("simple_popups");
    _simpleScene->AddRoute<SimplePopupPresenter>(SimpleKey).MakeRecursive();
    _doubleScene = _uiManager.CreateUiScene("double_popups");
    _doubleScene->AddRoute<DoublePopupPresenter>(DoubleKey).MakeRecursive();
}

void PopupManager::Dispose() {
    _watching.Dispose();
    for (const UiScenePtr& scene : {_simpleScene, _doubleScene}) {
        if (scene) scene->ForceEnd();
    }
}

void PopupManager::ShowPopup(const std::string& headerText, const std::string& bodyText, bool showCloseButton,
                             Engine::Callback<> closeCallback, std::vector<PopupButton> buttonParams) {
    // Lets go of the previous popup first; otherwise its closing would hide the blur that is being
    // raised for this one.
    _watching.Clear();
    const PopupModel model{headerText, bodyText, showCloseButton, std::move(closeCallback), std::move(buttonParams)};
    // The model is captured by value because the callback may run after this method has returned.
    _blur.Show({this, [this, model] { RunPopup(model); }});
}

void PopupManager::RunPopup(const PopupModel& model) {
    const RoutePtr route =
        model.Buttons.size() > 1 ? _doubleScene->RouteTo(DoubleKey, false) : _simpleScene->RouteTo(SimpleKey, false);
    // The model goes in before RouteShow, so the popup already has its texts and buttons when it
    // begins to appear.
    BindModelExtensions::UseModel(route->Presenter(), model);
    route->RouteShow();
    _watching.Add(route->WhenStateEntered(RouteState::Shown).Subscribe(this, &PopupManager::OnActivated));
    _watching.Add(route->WhenStateExited(RouteState::Visible).Subscribe(this, &PopupManager::OnDeactivated));
}

// A popup that has come up needs nothing further; the blur was raised before it.
void PopupManager::OnActivated() {}

void PopupManager::OnDeactivated() {
    if (_blur.IsShown()) _blur.Hide();
}

}
