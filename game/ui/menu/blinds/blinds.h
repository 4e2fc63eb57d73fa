// The five blinds: the door over scene changes, the wait indicator over requests, and three blurred backgrounds.
#pragma once

#include "game/app/scene_loading/i_scene_loader.h"
#include "game/ui/menu/blinds/ui_blind_manager_base.h"

namespace GameLayer::AudioSystem {
class UiAudioManager;
}

namespace GameLayer::UserInterface {

class ILoadProcess {
public:
    virtual ~ILoadProcess() = default;
    // From 0 to 1.
    Engine::Event<float> LoadingProcess;
};

// Passes the scene loader's progress on to the door.
class LoaderScreenController final : public Engine::Tracked,
                                     public GameCore::SceneControllers::ISceneLoaderListener,
                                     public ILoadProcess,
                                     public Di::IDisposable {
public:
    // Registers on construction and stays registered until Dispose. The event belongs to a base
    // class and so exists before the registration is made.
    explicit LoaderScreenController(GameCore::SceneControllers::ISceneLoader& sceneLoader)
        : _registration(sceneLoader.Report(this)) {}

    // Start and end are of no use here, because the door follows the loader's SceneUnload and
    // SceneLoaded events instead.
    void StartSceneLoading(const std::string&) override {}
    void EndSceneLoading(const std::string&) override {}
    // The scene's name is dropped, so listeners get one stream of progress whichever scene it
    // belongs to.
    void SceneLoadingProgress(const std::string&, float progress) override { LoadingProcess(progress); }
    void Dispose() override { _registration.Dispose(); }

private:
    Engine::Subscription _registration;
};

namespace Panels::Loaders {

// Listens to progress from OnShow to OnHide only; reports outside that span do not reach the view.
class LoadingPresenter final : public PresenterBase {
public:
    explicit LoadingPresenter(ILoadProcess& loadProcess) : _loadProcess(loadProcess) {}
    std::string ViewKey() const override { return "loading"; }

private:
    // Binds the property rather than a value, so later calls of SetValue are enough to change the
    // text.
    void OnInit() override { Context().BindText("Progress", _progress); }
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;

    ILoadProcess& _loadProcess;
    Rx::ReactiveProperty<float> _progress;
    Engine::Subscription _progressChanges;
};

// Closes by itself when a scene is unloaded, and opens when the next has loaded.
class UiDoorManager final : public UiBlindManagerBase<LoadingPresenter, IUiDoorManager> {
public:
    UiDoorManager(IUiManager& uiManager, GameCore::SceneControllers::ISceneLoader& sceneLoader,
                  AudioSystem::UiAudioManager& audio)
        : UiBlindManagerBase(uiManager), _sceneLoader(sceneLoader), _audio(audio) {}

private:
    // Both keys are read in UiBlindManagerBase::Initialize and not in its constructor, where these
    // overrides could not be reached yet.
    std::string RouteKey() const override { return "scene_door"; }
    std::string SceneKey() const override { return "DoorUiScene"; }
    // Runs after the base has opened the route. A scene event that came earlier would find no
    // route, and its request would be dropped.
    void OnInitialize() override;
    // Comes before the route is closed, so scene events stop first.
    void OnDispose() override { _sceneChanges.Dispose(); }
    // Follows the start of a transition, so a second unload while the door is already closing does
    // not play the sound again.
    void OnShow() override;
    void OnHide() override;

    GameCore::SceneControllers::ISceneLoader& _sceneLoader;
    AudioSystem::UiAudioManager& _audio;
    Rx::CompositeDisposable _sceneChanges;
};

// Binds no data: the view is the same for whatever is being waited for.
class LoaderPresenter final : public PresenterBase {
public:
    std::string ViewKey() const override { return "scene_loader_view"; }
};

// Has no triggers of its own and depends on its callers. Requests are not counted: after two calls
// of Show, a single Hide takes the indicator down, even if the other caller is still waiting.
class UiLoaderManager final : public UiBlindManagerBase<LoaderPresenter, IUiLoaderManager> {
public:
    explicit UiLoaderManager(IUiManager& uiManager) : UiBlindManagerBase(uiManager) {}

private:
    // The base uses this key both to add the presenter's node and to route to it, so the two
    // cannot drift apart.
    std::string RouteKey() const override { return "scene_loader"; }
    std::string SceneKey() const override { return "LoaderUiScene"; }
};

}

namespace Panels::BlurBackground {

// Only a shorter name for the same template, which is why the constructors below can still name
// UiBlindManagerBase as their base.
template <class TPresenter, class TContract>
using BlurBackControllerBase = Loaders::UiBlindManagerBase<TPresenter, TContract>;

class BlurBackSimplePresenter final : public PresenterBase {
public:
    std::string ViewKey() const override { return "blur_back_simple_view"; }
};

// The three backgrounds differ in keys, presenter and contract. The separate contracts let a
// screen depend on exactly one of them.
class BlurBackSimpleController final
    : public BlurBackControllerBase<BlurBackSimplePresenter, IBlurBackSimpleController> {
public:
    explicit BlurBackSimpleController(IUiManager& uiManager) : UiBlindManagerBase(uiManager) {}

private:
    std::string RouteKey() const override { return "blur_back_simple_route"; }
    std::string SceneKey() const override { return "blur_back_simple_scene"; }
};

class BlurBackLongPresenter final : public PresenterBase {
public:
    std::string ViewKey() const override { return "blur_back_long_view"; }
};

// Has a scene and a route of its own, so showing or hiding it leaves the state of the simple
// background untouched.
class BlurBackLongController final : public BlurBackControllerBase<BlurBackLongPresenter, IBlurBackLongController> {
public:
    explicit BlurBackLongController(IUiManager& uiManager) : UiBlindManagerBase(uiManager) {}

private:
    std::string RouteKey() const override { return "blur_back_long_route"; }
    std::string SceneKey() const override { return "blur_back_long_scene"; }
};

class BlurBackPopupPresenter final : public PresenterBase {
public:
    std::string ViewKey() const override { return "blur_back_popup_view"; }
};

// Its pending callbacks and last request are its own too, so a popup can raise it while another
// background is up.
class BlurBackPopupController final : public BlurBackControllerBase<BlurBackPopupPresenter, IBlurBackPopupController> {
public:
    explicit BlurBackPopupController(IUiManager& uiManager) : UiBlindManagerBase(uiManager) {}

private:
    std::string RouteKey() const override { return "blur_back_popup_route"; }
    std::string SceneKey() const override { return "blur_back_popup_scene"; }
};

}

}
