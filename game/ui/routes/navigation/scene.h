// One navigation space: a tree of nodes, the stack of its open screens and every route that is still running.
#pragma once

#include <vector>

#include "game/ui/routes/navigation/route_base.h"

namespace GameCore::UserInterfaceFramework::Managers {
class IUiManager;
}

namespace GameCore::UserInterfaceFramework::RouteManagement::Scenes {

// The side of a scene that its routes and nodes use.
class ISceneController : public Engine::Tracked, public IUiSceneController {
public:
    virtual std::shared_ptr<Routes::RouteBase> Peek() const = 0;
    virtual std::shared_ptr<Routes::RouteBase> Pop() = 0;
    virtual void Push(std::shared_ptr<Routes::RouteBase> route) = 0;
    virtual std::shared_ptr<Presenter::PresenterBase> CreatePresenter(const Presenter::PresenterType& type,
                                                                      const std::string& viewKey) = 0;

    // The scene owns a route from its start to its end: one that is fading out has neither parent nor stack entry.
    virtual void Adopt(std::shared_ptr<Routes::RouteBase> route) = 0;
    virtual void Release(Routes::RouteBase& route) = 0;
};

class Scene final : public ISceneController {
public:
    using IUiSceneController::RouteBack;

    Scene(std::string sceneTag, Managers::IUiManager& uiManager, Engine::Callback<Scene&> endCallback);

    const std::string& SceneTag() const override { return _rootNode->NodeKey(); }
    int Depth() const override { return static_cast<int>(_routesStack.size()); }
    Routes::RoutePtr CurrentRoute() const { return PeekRoute(); }
    Routes::RoutePtr PeekRoute() const override { return Peek(); }
    bool TryPeekRoute(Routes::RoutePtr& route) const override;
    void ForceEnd() override;

    Nodes::INode& AddPresenterNode(const std::string& routeKey, Presenter::PresenterType presenter) override;

    Routes::RoutePtr RouteTo(const std::string& key, bool show) override;
    bool TryRouteTo(const std::string& key, Routes::RoutePtr& transition) override;
    bool RouteBack(bool force, bool autoActivate, Routes::RoutePtr& previousRoute) override;
    Routes::RoutePtr RouteBackRoot(bool force) override;

    std::shared_ptr<Routes::RouteBase> Peek() const override;
    std::shared_ptr<Routes::RouteBase> Pop() override;
    void Push(std::shared_ptr<Routes::RouteBase> route) override;
    std::shared_ptr<Presenter::PresenterBase> CreatePresenter(const Presenter::PresenterType& type,
                                                              const std::string& viewKey) override;
    void Adopt(std::shared_ptr<Routes::RouteBase> route) override;
    void Release(Routes::RouteBase& route) override;

private:
    void OnUiManagerCleaned();

    Engine::Ref<Managers::IUiManager> _uiManager;
    Engine::Callback<Scene&> _endCallback;
    std::shared_ptr<Nodes::NodeBase> _rootNode;
    std::shared_ptr<Routes::RouteBase> _startRoute;
    std::vector<std::shared_ptr<Routes::RouteBase>> _routesStack;
    std::vector<std::shared_ptr<Routes::RouteBase>> _running;
};

}  // namespace GameCore::UserInterfaceFramework::RouteManagement::Scenes
