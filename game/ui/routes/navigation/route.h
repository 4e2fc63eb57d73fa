// What screen code holds of the navigation: a route is one open instance of a node of a UI scene's tree, and a scene
// is one navigation space with its own stack of routes.
//
//     scene->AddRoute<MainMenuPresenter>("main_menu_view", [](INode& menu) {
//         menu.AddRoute<OptionsPresenter>("options_menu_view");   // stacked: replaces the screen below
//         menu.ToSub<MoneyPresenter>("interaction_money_view");   // sub-route: shows over its opener and follows it
//     });
//     scene->RouteTo("main_menu_view", true);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/enum_names.h"
#include "platform/base/errors.h"
#include "platform/di/container.h"
#include "platform/rx/observable.h"

namespace GameCore::UserInterfaceFramework {

namespace Presenter {

class PresenterBase;

// A presenter class as a value: which one it is, and how a container makes it.
struct PresenterType {
    Di::TypeId Id;
    std::function<std::shared_ptr<PresenterBase>(Di::Container&)> Make;

    // The arguments go to the constructor beside its dependencies.
    template <class TPresenter, class... Args>
    static PresenterType Of(Args... arguments) {
        return {Di::TypeOf<TPresenter>,
                [arguments...](Di::Container& container) { return container.Instantiate<TPresenter>(arguments...); }};
    }

    // Without namespaces.
    std::string Name() const;
};

}  // namespace Presenter

namespace RouteManagement {

namespace Routes {

// Indented by nesting: a route is also in every state around its own.
//
//     Inactive
//     Opened
//         Visible
//             VisibleShow: Showing, Shown
//             VisibleHide: Hiding (ParentHiding, Closing)
//         Hidden (ParentHidden)
//     Disposed
enum class RouteState : std::int32_t {
    Inactive,
    Opened,
    Visible,
    VisibleShow,
    Showing,
    Shown,
    VisibleHide,
    Hiding,
    Hidden,
    ParentHiding,
    ParentHidden,
    Closing,
    Disposed,
};
ENUM_NAMES(RouteState, Inactive, Opened, Visible, VisibleShow, Showing, Shown, VisibleHide, Hiding, Hidden,
           ParentHiding, ParentHidden, Closing, Disposed)

enum class RouteTriggers : std::int32_t {
    InitShowed,
    InitHidden,
    Show,
    Showed,
    Hide,
    HidingComplete,
    HideByParent,
    Close,
    ForceClose,
};
ENUM_NAMES(RouteTriggers, InitShowed, InitHidden, Show, Showed, Hide, HidingComplete, HideByParent, Close, ForceClose)

class IRoute;
class RouteBase;

// A closed route stays safe to query for as long as it is held.
using RoutePtr = std::shared_ptr<IRoute>;

class IRouteInstruction {
public:
    virtual ~IRouteInstruction() = default;

    // Opens the child node, shown or hidden. An undeclared key is a KeyNotFoundError, or false.
    virtual RoutePtr RouteTo(const std::string& key, bool activate) = 0;
    virtual bool TryRouteTo(const std::string& key, RoutePtr& transition) = 0;
    // Closes the route; without its hide animation when forced. False for a route without parent.
    virtual bool RouteBack(bool force, bool autoActivate, RoutePtr& previousRoute) = 0;
    virtual RoutePtr RouteBackRoot(bool force) = 0;

    // Returns the route it was opened from, if any.
    RoutePtr RouteBack(bool force = false, bool activatePrevious = true);
};

class IReactiveRoute {
public:
    virtual ~IReactiveRoute() = default;

    virtual Rx::Observable<RouteState> WhenStateChanged() = 0;
    // The current state and every later one, for as long as the route is (is not) in `state`.
    virtual Rx::Observable<RouteState> WhenStateEntered(RouteState state) = 0;
    virtual Rx::Observable<RouteState> WhenStateExited(RouteState state) = 0;
};

}  // namespace Routes

namespace Scenes {
namespace Nodes {

class INode;

using ChildRoutes = std::function<void(INode&)>;

class IConfigurator {
public:
    virtual ~IConfigurator() = default;

    // Declares a stacked child and returns it.
    template <class TPresenter>
    INode& AddRoute(const std::string& routeKey) {
        return AddPresenterNode(routeKey, Presenter::PresenterType::Of<TPresenter>());
    }

    // The same with the child's own children; returns this, so that siblings can be chained.
    template <class TPresenter>
    IConfigurator& AddRoute(const std::string& routeKey, const ChildRoutes& childRoutes) {
        INode& child = AddRoute<TPresenter>(routeKey);
        if (childRoutes) childRoutes(child);
        return *this;
    }

    virtual INode& AddPresenterNode(const std::string& routeKey, Presenter::PresenterType presenter) = 0;
};

class INodeConfigurator {
public:
    virtual ~INodeConfigurator() = default;

    // Lets a route of this node open the node's own key again, as a sub-route.
    virtual INode& MakeRecursive() = 0;

    // Declares a sub-route and returns it.
    template <class TPresenter>
    INode& ToSub(const std::string& key) {
        return AddSubPresenterNode(key, Presenter::PresenterType::Of<TPresenter>());
    }

    virtual INode& AddSubPresenterNode(const std::string& key, Presenter::PresenterType presenter) = 0;
};

class INode : public INodeConfigurator, public IConfigurator {
public:
    using IConfigurator::AddRoute;

    // These two return this node, so that siblings can be chained.
    template <class TPresenter>
    INode& AddRoute(const std::string& routeKey, const ChildRoutes& childRoutes) {
        IConfigurator::AddRoute<TPresenter>(routeKey, childRoutes);
        return *this;
    }

    template <class TPresenter>
    INode& AddSubRoute(const std::string& routeKey, const ChildRoutes& childRoutes = {}) {
        INode& child = ToSub<TPresenter>(routeKey);
        if (childRoutes) childRoutes(child);
        return *this;
    }

    virtual const std::string& NodeKey() const = 0;
    virtual INode* Parent() const = 0;
    virtual bool IsSameNode(const INode& node) const = 0;
    virtual INode& GetNode(const std::string& key) const = 0;
    virtual bool TryGetNode(const std::string& key, INode*& node) const = 0;
    virtual std::shared_ptr<Routes::RouteBase> CreateRoute() = 0;
    // Null for the root.
    virtual Di::TypeId PresenterId() const = 0;
    virtual std::string ToString() const = 0;

    bool HasChild(const std::string& key, const std::function<bool(INode&)>& predicate = {}) const;
    bool HasChild(const INode& node) const;
    // Whether this node or one above it has the key.
    bool IsSubNode(const std::string& key) const;

    template <class TRoutePresenter>
    bool IsRepresent() const {
        return PresenterId() == Di::TypeOf<TRoutePresenter>;
    }
};

}  // namespace Nodes

class IUiScene {
public:
    virtual ~IUiScene() = default;

    virtual const std::string& SceneTag() const = 0;
    // The stacked routes, the start route included.
    virtual int Depth() const = 0;
    // Closes the start route and its sub-routes. Stacked presenters go when their UI manager does.
    virtual void ForceEnd() = 0;
    virtual Routes::RoutePtr PeekRoute() const = 0;
    virtual bool TryPeekRoute(Routes::RoutePtr& route) const = 0;
};

// Navigation on a scene acts on its top route.
class IUiSceneController : public IUiScene, public Routes::IRouteInstruction, public Nodes::IConfigurator {};

using UiScenePtr = std::shared_ptr<IUiSceneController>;

}  // namespace Scenes

namespace Routes {

class IRoute : public Engine::Tracked, public IReactiveRoute, public IRouteInstruction {
public:
    virtual Scenes::Nodes::INode& Node() const = 0;
    virtual Scenes::IUiSceneController& Scene() const = 0;
    // Null for a root route.
    virtual UserInterfaceFramework::Presenter::PresenterBase* Presenter() const = 0;
    virtual bool IsRoot() const = 0;
    virtual RouteState State() const = 0;
    virtual bool IsInState(RouteState routeState) const = 0;

    // False when the state does not allow it: only a hidden route shows, and only a fully shown one hides.
    virtual bool RouteShow() = 0;
    virtual bool RouteHide() = 0;

    // Closes routes down to the one with this key; false when no node above has it.
    virtual bool RouteBackTo(const std::string& key, bool autoActivate, RoutePtr& route) = 0;
    virtual bool HasActiveChild(const IRoute& route) const = 0;

    const std::string& RouteKey() const { return Node().NodeKey(); }
    bool IsShow() const { return IsInState(RouteState::VisibleShow); }
    bool IsVisible() const { return IsInState(RouteState::Visible); }
    bool HasRoute(const std::string& key) const { return Node().HasChild(key); }
};

}  // namespace Routes

namespace Exceptions {

class RouteException : public Engine::InvalidOperationError {
public:
    using InvalidOperationError::InvalidOperationError;
};

class RouteInvalidStateException : public RouteException {
public:
    explicit RouteInvalidStateException(const std::string& message = "Route has invalid state")
        : RouteException(message) {}
};

class RouteUnactivatedException : public RouteException {
public:
    explicit RouteUnactivatedException(const Scenes::Nodes::INode& uiNode)
        : RouteException("Unactivated route exception: " + uiNode.ToString()) {}
};

class RouteArgumentException : public Engine::ArgumentError {
public:
    RouteArgumentException(const std::string& paramName, const std::string& message)
        : ArgumentError(message, paramName) {}
};

}  // namespace Exceptions
}  // namespace RouteManagement
}  // namespace GameCore::UserInterfaceFramework
