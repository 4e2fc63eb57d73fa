// The life of a route as a state machine, and the navigation between routes. A route waits for its view and for its
// children before it counts as shown or hidden; its sub-routes hide, come back and close with it.
#pragma once

#include <vector>

#include "game/ui/routes/navigation/nodes.h"
#include "platform/fsm/state_machine.h"
#include "platform/rx/subject.h"

namespace GameCore::UserInterfaceFramework::RouteManagement::Routes {

class RouteBase : public IRoute, public std::enable_shared_from_this<RouteBase> {
public:
    // From, to, by trigger.
    using RouteStateTransition = Engine::Event<RouteState, RouteState, RouteTriggers>;
    using IRoute::RouteBack;

    RouteBase(Scenes::ISceneController& scene, Scenes::Nodes::NodeBase& node);

    Scenes::Nodes::INode& Node() const final { return *_node; }
    Scenes::IUiSceneController& Scene() const final;
    bool IsRoot() const override { return false; }
    RouteState State() const final { return _stateMachine.State(); }
    bool IsInState(RouteState routeState) const final { return _stateMachine.IsInState(routeState); }
    bool HasActiveChild(const IRoute& route) const final;
    bool IsSubRouteBy(const std::string& routeKey) const { return _node->IsSubNode(routeKey); }
    std::string ToString() const;

    Rx::Observable<RouteState> WhenStateChanged() final { return _stateChanged; }
    Rx::Observable<RouteState> WhenStateEntered(RouteState state) final { return WhileInState(state, true); }
    Rx::Observable<RouteState> WhenStateExited(RouteState state) final { return WhileInState(state, false); }

    void Initialize(bool initActiveState);
    bool Activate() { return TryFire(RouteTriggers::Show); }
    bool Deactivate() { return TryFire(RouteTriggers::Hide); }
    bool RouteShow() final { return Activate(); }
    bool RouteHide() final { return Deactivate(); }
    void Close(bool force);

    RoutePtr RouteTo(const std::string& key, bool activate) final;
    bool TryRouteTo(const std::string& key, RoutePtr& transition) final;
    bool RouteBack(bool force, bool autoActivate, RoutePtr& previousRoute) final;
    bool RouteBackTo(const std::string& key, bool autoActivate, RoutePtr& route) final;
    RoutePtr RouteBackRoot(bool force) final;

    RouteStateTransition RouteStateChanged;

protected:
    virtual void OnStart() = 0;
    virtual void OnShown() = 0;
    virtual void OnHidden() = 0;
    virtual void OnEndState() = 0;
    virtual void OnHiding() = 0;
    virtual void OnShowing() = 0;

    // The simple name of the presenter's class; empty while there is no presenter.
    virtual std::string GetPresenterName() const { return {}; }

    // For the view to call when its animation has ended.
    void SetActivated() { CheckChildState(); }
    void SetDeactivated() { CheckChildState(); }

    Scenes::ISceneController& InternalScene() const;

private:
    using Machine = Fsm::StateMachine<RouteState, RouteTriggers>;
    using NodeTest = std::function<bool(const Scenes::Nodes::INode&)>;

    struct RouteChildRecord {
        std::shared_ptr<RouteBase> Child;
        Engine::Subscription Relations;
    };

    void Configure();
    bool TryFire(RouteTriggers trigger);
    Rx::Observable<RouteState> WhileInState(RouteState state, bool inside);
    void OnTransitionAction(const Machine::Transition& transition);
    void OnChildStateChanged();
    void OnParentRouteStateChanged(RouteState from, RouteState to, RouteTriggers trigger);
    void CheckChildState();
    void End();
    void Resume();
    void ResumeIfWanted();
    void Abandon(bool resumePrevious);

    void SetParentInfo(RouteBase& parent);
    void BreakRelationship();
    RoutePtr RouteUp(Scenes::Nodes::INode& node, bool activate);
    std::shared_ptr<RouteBase> RouteDown(bool force, bool activatePrevious);
    RoutePtr RouteDownUntil(const NodeTest& isTarget, bool autoActivate, bool force);

    Machine _stateMachine{RouteState::Inactive, Fsm::FiringMode::Immediate};
    Rx::ReactiveCommand<RouteState> _stateChanged;
    std::vector<RouteChildRecord> _child;
    // -1 outside a notification of this route; inside one, the children's changes that wait for its end.
    int _lockedChildState = -1;
    bool _resumeWhenHidden = false;
    std::weak_ptr<RouteBase> _parent;
    std::shared_ptr<Scenes::Nodes::NodeBase> _node;
    Engine::Ref<Scenes::ISceneController> _scene;
};

// The bottom of a scene's stack. It shows nothing.
class RootRoute final : public RouteBase {
public:
    using RouteBase::RouteBase;

    UserInterfaceFramework::Presenter::PresenterBase* Presenter() const override { return nullptr; }
    bool IsRoot() const override { return true; }

private:
    void OnStart() override {}
    void OnShown() override {}
    void OnHidden() override {}
    void OnEndState() override {}
    void OnHiding() override {}
    void OnShowing() override {}
};

}  // namespace GameCore::UserInterfaceFramework::RouteManagement::Routes
