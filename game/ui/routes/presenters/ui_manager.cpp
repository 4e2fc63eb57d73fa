/*
 * Keeps the scenes and presenters that were made for one container, so that they can be ended
 * together. Presenters are built by the main manager and recorded here; scenes are built here and
 * leave the map through the callback they are given. Whatever is dropped goes to the loop until
 * the frame's end, since the call that drops it may have come from the object itself.
 */
#include "game/ui/routes/presenters/ui_manager.h"

#include "game/ui/routes/navigation/scene.h"
#include "game/ui/routes/presenters/presenter_base.h"
#include "platform/base/loop.h"
#include "platform/base/text.h"

namespace GameCore::UserInterfaceFramework::Managers {

using RouteManagement::Scenes::Scene;
using RouteManagement::Scenes::UiScenePtr;

std::shared_ptr<Presenter::PresenterBase> UiManager::CreatePresenter(const Presenter::PresenterType& type,
                                                                     const std::string& view) {
    ForgetDisposedPresenters();
    auto presenter = _mainUiManager.CreatePresenter(_container, type, view);
    _createdPresenters.push_back(presenter);
    return presenter;
}

UiScenePtr UiManager::CreateUiScene(const std::string& sceneKey) {
    if (Engine::IsBlank(sceneKey)) throw Engine::ArgumentError("Scene key can't be null or empty", "sceneKey");
    if (_uiScenes.contains(sceneKey))
        throw Engine::ArgumentError("Scene already exist with key " + sceneKey, "sceneKey");
    const Engine::Callback<Scene&> forget(this, [this](Scene& ended) { ForgetScene(ended.SceneTag()); });
    // The right side is evaluated first, so a constructor that throws leaves no null entry under
    // the key.
    return _uiScenes[sceneKey] = std::make_shared<Scene>(sceneKey, *this, forget);
}

bool UiManager::TryGetScene(const std::string& sceneKey, UiScenePtr& uiScene) const {
    const auto found = _uiScenes.find(sceneKey);
    uiScene = found == _uiScenes.end() ? nullptr : found->second;
    return uiScene != nullptr;
}

void UiManager::OnDispose() {
    // Listeners run first, while TryGetScene still finds the scenes.
    Cleaning();
    for (auto& [key, scene] : std::exchange(_uiScenes, {})) Engine::Loop::ReleaseAtFrameEnd(std::move(scene));
    // The list is emptied before the walk, so a Dispose that reaches back into this manager can't
    // disturb the iteration.
    for (const auto& presenter : std::exchange(_createdPresenters, {})) {
        Engine::Loop::ReleaseAtFrameEnd(presenter);
        presenter->Dispose();
    }
}

void UiManager::ForgetScene(const std::string& sceneKey) {
    // An unknown key extracts an empty node, so forgetting a scene twice does nothing.
    if (const auto scene = _uiScenes.extract(sceneKey)) Engine::Loop::ReleaseAtFrameEnd(scene.mapped());
}

// The project's manager lives for the whole run, and would otherwise keep every popup ever shown.
void UiManager::ForgetDisposedPresenters() {
    std::erase_if(_createdPresenters, [](const auto& presenter) {
        if (presenter->IsDisposed()) Engine::Loop::ReleaseAtFrameEnd(presenter);
        return presenter->IsDisposed();
    });
}

}
