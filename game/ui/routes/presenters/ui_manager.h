// The UI manager of one service container: it makes that container's UI scenes and presenters, and ends them all when
// it is disposed. The main UI manager, one for the whole run, gives each presenter its view.
#pragma once

#include <map>
#include <vector>

#include "game/core/objects/disposable_object.h"
#include "game/ui/routes/navigation/route.h"
#include "platform/base/maths.h"

namespace GameCore::UserInterfaceFramework {

namespace Views {
class ViewBase;
}

namespace Managers {

// Serves many containers, so the container is passed with each request. UiManager forwards its
// own.
class IMainUiManager {
public:
    virtual ~IMainUiManager() = default;

    // In canvas units.
    virtual Engine::Rect CanvasRect() const = 0;

    // A blank view key stands for the presenter's own.
    template <class T, class... Args>
    std::shared_ptr<T> Create(Di::Container& container, const std::string& viewKey = {}, Args... args) {
        // The cast isn't checked at run time. It holds because the type token is built from the
        // same T, so CreatePresenter has to return exactly what the token describes.
        return std::static_pointer_cast<T>(
            CreatePresenter(container, Presenter::PresenterType::Of<T>(args...), viewKey));
    }
    virtual std::shared_ptr<Presenter::PresenterBase> CreatePresenter(Di::Container& container,
                                                                      const Presenter::PresenterType& type,
                                                                      const std::string& viewKey) = 0;

    // A rented view is handed back through ReturnView; a presenter does so when it is disposed,
    // after dropping the view's context.
    virtual Views::ViewBase& RentView(const std::string& viewKey) = 0;
    virtual void ReturnView(Views::ViewBase& view) = 0;
};

// What code inside one container uses; the container is fixed, so no call names it.
class IUiManager {
public:
    virtual ~IUiManager() = default;

    // The arguments follow the view key, so a caller that passes some has to give a key too, blank
    // for the presenter's own.
    template <class T, class... Args>
    std::shared_ptr<T> Create(const std::string& view = {}, Args... args) {
        return std::static_pointer_cast<T>(CreatePresenter(Presenter::PresenterType::Of<T>(args...), view));
    }
    virtual std::shared_ptr<Presenter::PresenterBase> CreatePresenter(const Presenter::PresenterType& type,
                                                                      const std::string& view) = 0;

    // Throws ArgumentError for a blank key and for one whose scene hasn't ended yet.
    virtual RouteManagement::Scenes::UiScenePtr CreateUiScene(const std::string& sceneKey) = 0;
    // On a miss it returns false and sets `uiScene` to null, overwriting what was there.
    virtual bool TryGetScene(const std::string& sceneKey, RouteManagement::Scenes::UiScenePtr& uiScene) const = 0;

    // Raised when the manager is disposed.
    Engine::Event<> Cleaning;
};

class UiManager final : public Utility::Objects::DisposableObject, public IUiManager {
public:
    UiManager(Di::Container& container, IMainUiManager& mainUiManager)
        : _container(container), _mainUiManager(mainUiManager) {}

    std::shared_ptr<Presenter::PresenterBase> CreatePresenter(const Presenter::PresenterType& type,
                                                              const std::string& view) override;
    RouteManagement::Scenes::UiScenePtr CreateUiScene(const std::string& sceneKey) override;
    bool TryGetScene(const std::string& sceneKey, RouteManagement::Scenes::UiScenePtr& uiScene) const override;

private:
    void OnDispose() override;
    void ForgetScene(const std::string& sceneKey);
    void ForgetDisposedPresenters();

    // Both references are borrowed, so the container and the main manager have to outlive this
    // object.
    Di::Container& _container;
    IMainUiManager& _mainUiManager;
    // Shares ownership, so a presenter lives on when its caller lets go. Disposed ones stay until
    // the next CreatePresenter sweeps them out.
    std::vector<std::shared_ptr<Presenter::PresenterBase>> _createdPresenters;
    // By scene tag. An entry goes when its scene ends or the manager is disposed.
    std::map<std::string, RouteManagement::Scenes::UiScenePtr> _uiScenes;
};

}
}
