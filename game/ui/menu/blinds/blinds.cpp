/*
 * Ties the door to scene loading: an unload shows it, a finished load hides it, a sound goes with
 * each, and the presenter passes load progress to the view while the door is up.
 */
#include "game/ui/menu/blinds/blinds.h"

#include "game/presentation/audio/ui_audio_manager.h"

namespace GameLayer::UserInterface::Panels::Loaders {

void LoadingPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(std::move(onShowed));
    // Clears the value left from the previous load before new reports arrive.
    _progress.SetValue(0);
    _progressChanges = _loadProcess.LoadingProcess.Add(this, [this](float progress) { _progress.SetValue(progress); });
}

void LoadingPresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(std::move(onHidden));
    _progressChanges.Dispose();
}

void UiDoorManager::OnInitialize() {
    _sceneChanges.Add(_sceneLoader.SceneUnload.Add(this, [this](auto&, auto&) { Show(); }));
    _sceneChanges.Add(_sceneLoader.SceneLoaded.Add(this, [this](auto&, auto&) { Hide(); }));
}

void UiDoorManager::OnShow() { _audio.CloseDoor(); }

void UiDoorManager::OnHide() { _audio.OpenDoor(); }

}
