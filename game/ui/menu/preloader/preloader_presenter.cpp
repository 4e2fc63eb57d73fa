/*
 * Turns loading steps into one line of text and times the preloader's entrance to the music. The
 * provider localizes a context key and a step and raises an event with both texts, which the
 * presenter joins into the message bound to the view. UseModel makes that subscription, so a
 * status reaches the screen only after it has run, and OnClose removes it. Showing starts a
 * routine that waits for the music; hiding stops it.
 */
#include "game/ui/menu/preloader/preloader_presenter.h"

#include "game/core/logging/debug_log.h"

namespace GameLayer::UserInterface::Panels::Preloader {

using GameCore::DataContexts::StatusStep;

namespace {

// By StatusStep.
constexpr std::array StepTextKeys = {"LOADING/LOADING_STATUS_START", "LOADING/LOADING_STATUS_IN_PROCESS",
                                     "LOADING/LOADING_STATUS_FINISH", "LOADING/LOADING_STATUS_CONNECTING",
                                     "LOADING/LOADING_STATUS_CONNECTED"};

}

void PreloaderStatusInfoProvider::PushStatus(const std::string& contextKey, StatusStep statusStep) {
    const std::string part = Localize(contextKey, "Can`t localize context key ");
    // at() throws for a step beyond the last key, so a new StatusStep value needs its key here, in
    // the same position.
    const std::string step = Localize(StepTextKeys.at(static_cast<size_t>(statusStep)), "Can`t localize status ");
    OnPreloaderStatusChanged(part, step);
}

std::string PreloaderStatusInfoProvider::Localize(const std::string& key, const char* warning) const {
    if (std::string text; _languageManager.TryLocalize(key, text)) return text;
    // A missing text does not stop the message: the key is logged and "Undefined" takes its place.
    GameCore::Logging::DebugLog::Warning(warning + key);
    return "Undefined";
}

void PreloaderPresenter::UseModel(PreloaderStatusInfoProvider* const& provider) {
    _provider = provider;
    _provider->OnPreloaderStatusChanged.Add(this, &PreloaderPresenter::OnPreloaderStatusChanged);
    // Pushed after subscribing, so that this opening status is received too.
    _provider->PushStatus(NetworkKey, StatusStep::Process);
}

void PreloaderPresenter::OnInit() {
    Context().TextData("Message", _message);
    Context().Trigger("ShowKey", _show);
    Context().Trigger("HideKey", _hide);
}

void PreloaderPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(onShowed);
    for (IUiBackgroundManager* blind :
         std::initializer_list<IUiBackgroundManager*>{&_simpleBlur, &_longBlur, &_loader}) {
        if (blind->IsShown()) blind->Hide();
    }
    _waiting = Engine::Start(this, WaitForSound());
}

void PreloaderPresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(onHidden);
    // Ends a wait still in progress, or the music could start the entrance of a view that is
    // already hidden.
    _waiting.Dispose();
    _hide.Execute(false);
}

void PreloaderPresenter::OnClose() {
    if (_provider) _provider->OnPreloaderStatusChanged.RemoveAll(this);
}

// The title comes in together with its music.
Engine::Routine PreloaderPresenter::WaitForSound() {
    while (!_music.Initialized()) co_await Engine::NextFrame();
    ExecuteView();
}

// With the data already initialized the flag is true and the view appears without its animation.
void PreloaderPresenter::ExecuteView() { _show.Execute(_dataContext.IsInitialized()); }

void PreloaderPresenter::OnPreloaderStatusChanged(const std::string& part, const std::string& step) {
    _message.SetValue(part + " : " + step);
}

}
