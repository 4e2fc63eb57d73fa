/*
 * Keeps the open screens of one navigation space and passes navigation requests to the route on
 * top. The start route lies at the bottom of the stack from construction on and is never popped.
 * Routes call back into the scene to push and pop themselves, to get presenters, and to be owned
 * from Adopt until Release.
 */
#include "game/ui/routes/navigation/scene.h"

#include "game/ui/routes/presenters/ui_manager.h"
#include "platform/base/loop.h"

namespace GameCore::UserInterfaceFramework::RouteManagement::Scenes {

Scene::Scene(std::string sceneTag, Managers::IUiManager& uiManager, Engine::Callback<Scene&> endCallback)
    : _uiManager(&uiManager),
      _endCallback(std::move(endCallback)),
      _rootNode(std::make_shared<Nodes::RootNode>(std::move(sceneTag), *this)),
      _startRoute(_rootNode->CreateRoute()),
      _routesStack{_startRoute} {
    uiManager.Cleaning.Add(this, &Scene::OnUiManagerCleaned);
    // Initialize calls Adopt on this scene, so it has to wait until all members exist. The start
    // route has no view to report back and stays in Showing until a child's change triggers its
    // check.
    _startRoute->Initialize(true);
}

void Scene::ForceEnd() {
    OnUiManagerCleaned();
    _endCallback(*this);
}

void Scene::OnUiManagerCleaned() {
    // Unsubscribing first keeps a later cleaning from closing the start route again, which would
    // throw.
    if (_uiManager) _uiManager->Cleaning.Remove(this, &Scene::OnUiManagerCleaned);
    _startRoute->Close(true);
}

Nodes::INode& Scene::AddPresenterNode(const std::string& routeKey, Presenter::PresenterType presenter) {
    return _rootNode->AddPresenterNode(routeKey, std::move(presenter));
}

bool Scene::TryPeekRoute(Routes::RoutePtr& route) const {
    route = _routesStack.empty() ? nullptr : Peek();
    return route != nullptr;
}

Routes::RoutePtr Scene::RouteTo(const std::string& key, bool show) { return Peek()->RouteTo(key, show); }

bool Scene::TryRouteTo(const std::string& key, Routes::RoutePtr& transition) {
    return Peek()->TryRouteTo(key, transition);
}

bool Scene::RouteBack(bool force, bool autoActivate, Routes::RoutePtr& previousRoute) {
    return Peek()->RouteBack(force, autoActivate, previousRoute);
}

Routes::RoutePtr Scene::RouteBackRoot(bool force) { return Peek()->RouteBackRoot(force); }

std::shared_ptr<Routes::RouteBase> Scene::Peek() const {
    if (_routesStack.empty()) throw Exceptions::RouteException("Ui scene stack is empty");
    return _routesStack.back();
}

std::shared_ptr<Routes::RouteBase> Scene::Pop() {
    // The callers peek right after popping and rely on a route being left. With two screens open
    // the depth is 3, so two pops succeed and a third throws.
    if (Depth() == 1) throw Engine::InvalidOperationError("Can't remove root route");
    auto top = Peek();
    _routesStack.pop_back();
    return top;
}

void Scene::Push(std::shared_ptr<Routes::RouteBase> route) { _routesStack.push_back(std::move(route)); }

std::shared_ptr<Presenter::PresenterBase> Scene::CreatePresenter(const Presenter::PresenterType& type,
                                                                 const std::string& viewKey) {
    return _uiManager->CreatePresenter(type, viewKey);
}

void Scene::Adopt(std::shared_ptr<Routes::RouteBase> route) { _running.push_back(std::move(route)); }

void Scene::Release(Routes::RouteBase& route) {
    // The list may hold the last reference, and this runs inside the route's own state change, so
    // the route is handed to the loop instead of being dropped here.
    const auto ended = route.shared_from_this();
    std::erase(_running, ended);
    Engine::Loop::ReleaseAtFrameEnd(ended);
}

}  // namespace GameCore::UserInterfaceFramework::RouteManagement::Scenes
