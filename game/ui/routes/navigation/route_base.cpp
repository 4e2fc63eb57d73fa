/*
 * Drives a route through its state machine and moves between routes by opening children and
 * closing back towards the root. RouteUp creates a child, starts it and links it to its opener;
 * RouteDown takes a route off the stack, cuts that link and closes it. News travels both ways
 * along the link: RouteStateChanged carries a route's triggers down to its sub-routes, while
 * _stateChanged carries a child's new state up, where CheckChildState decides whether the parent
 * can finish showing or hiding. Stacked routes share the scene's stack, and only its top can be
 * closed by RouteDown.
 */
#include "game/ui/routes/navigation/route_base.h"

#include <algorithm>

#include "game/ui/routes/navigation/scene.h"
#include "platform/base/format.h"
#include "platform/base/log.h"

namespace GameCore::UserInterfaceFramework::RouteManagement::Routes {

RouteBase::RouteBase(Scenes::ISceneController& scene, Scenes::Nodes::NodeBase& node)
    : _node(node.Share()), _scene(&scene) {
    // A trigger that the current state does not permit is ignored here; TryFire reports it to the
    // caller as false.
    _stateMachine.OnUnhandledTrigger(this, [](RouteState, RouteTriggers) {});
    _stateMachine.OnTransitioned(this, &RouteBase::OnTransitionAction);
    Configure();
}

// A substate also accepts the triggers of the states around it: Close on VisibleShow serves both
// Showing and Shown. A shown route that closes normally goes Shown, Closing, Disposed, while a
// hidden one goes straight to Disposed.
void RouteBase::Configure() {
    using enum RouteState;
    using enum RouteTriggers;
    const auto state = [this](RouteState configured) { return _stateMachine.Configure(configured); };

    // clang-format off
    state(Inactive).Permit(InitShowed, Showing).Permit(InitHidden, Hidden);
    // OnStart belongs to Opened, so a route that is opened hidden runs it as well.
    state(Opened).Permit(ForceClose, Disposed).OnEntry(this, &RouteBase::OnStart);
    state(Visible).SubstateOf(Opened);
    state(VisibleShow).SubstateOf(Visible).Permit(Close, Closing);
    state(VisibleHide).SubstateOf(Visible);
    state(Showing).SubstateOf(VisibleShow).Permit(Showed, Shown).OnEntry(this, &RouteBase::OnShowing);
    state(Shown).SubstateOf(VisibleShow).Permit(Hide, Hiding).Permit(HideByParent, ParentHiding)
        .OnEntry(this, &RouteBase::OnShown);
    state(Hiding).SubstateOf(VisibleHide).Permit(Close, Closing).Permit(HidingComplete, Hidden)
        .OnEntry(this, &RouteBase::OnHiding);
    // Being inside Hiding, a closing route still counts as busy for its parent, but its
    // HidingComplete ends in Disposed and not in Hidden.
    state(Closing).SubstateOf(Hiding).Permit(HidingComplete, Disposed);
    state(Hidden).SubstateOf(Opened).Permit(Show, Showing).Permit(Close, Disposed).OnEntry(this, &RouteBase::OnHidden);
    state(Hidden).OnEntry(this, &RouteBase::ResumeIfWanted);
    state(ParentHiding).SubstateOf(Hiding).Permit(HidingComplete, ParentHidden);
    state(ParentHidden).SubstateOf(Hidden).Permit(Show, Showing);
    // OnHidden runs here only after a hide that was completed. ForceClose skips it, and a route
    // closed from Hidden has already had it.
    state(Disposed).OnEntryFrom(HidingComplete, this, &RouteBase::OnHidden).OnEntry(this, &RouteBase::End);
    // clang-format on
}

Scenes::IUiSceneController& RouteBase::Scene() const { return *_scene; }

Scenes::ISceneController& RouteBase::InternalScene() const { return *_scene; }

bool RouteBase::HasActiveChild(const IRoute& route) const {
    return std::ranges::any_of(_child,
                               [&route](const RouteChildRecord& record) { return record.Child.get() == &route; });
}

std::string RouteBase::ToString() const {
    return RouteKey() + (IsRoot() ? ":RootRoute" : ":PresenterRoute<" + GetPresenterName() + ">");
}

// Asks the route for its state instead of comparing the emitted value, so outer states match too:
// waiting for Visible lets Showing and Shown through.
Rx::Observable<RouteState> RouteBase::WhileInState(RouteState state, bool inside) {
    return _stateChanged.StartWith(State()).Where([route = Engine::Ref<RouteBase>(this), state, inside](RouteState) {
        return route && route->IsInState(state) == inside;
    });
}

void RouteBase::Initialize(bool initActiveState) {
    if (State() != RouteState::Inactive) {
        throw Exceptions::RouteInvalidStateException("Route can't start with any state when already initialized");
    }
    // The scene must own the route before the first trigger, because End may already release it
    // during that trigger.
    _scene->Adopt(shared_from_this());
    TryFire(initActiveState ? RouteTriggers::InitShowed : RouteTriggers::InitHidden);
}

// Inactive and Disposed permit neither trigger, so closing a route before its start or a second
// time throws.
void RouteBase::Close(bool force) {
    const RouteTriggers trigger = force ? RouteTriggers::ForceClose : RouteTriggers::Close;
    if (TryFire(trigger)) return;
    throw Exceptions::RouteInvalidStateException(
        Engine::Format("Route<{0}> can't use trigger {1} from state {2}", GetPresenterName(), trigger, State()));
}

void RouteBase::End() {
    if (_scene) _scene->Release(*this);
    OnEndState();
}

bool RouteBase::TryFire(RouteTriggers trigger) {
    if (!_stateMachine.CanFire(trigger)) return false;
    // Ending the route makes the scene give up its ownership, which could otherwise destroy the
    // route while its trigger is still running.
    const auto keepAlive = shared_from_this();
    _stateMachine.Fire(trigger);
    return true;
}

void RouteBase::OnTransitionAction(const Machine::Transition& transition) {
    // Children's changes are only counted while the sub-routes are being told. If two of them
    // start hiding, the count reaches 2 and one check follows. Checking at once could complete the
    // hiding after the first, while the second is still Shown and so does not look busy.
    _lockedChildState = 0;
    RouteStateChanged(transition.Source, transition.Destination, transition.Trigger);
    _stateChanged.Execute(transition.Destination);
    // A transition nested in this one leaves -1 here, and has made its own check.
    if (_lockedChildState > 0) CheckChildState();
    _lockedChildState = -1;
}

void RouteBase::OnChildStateChanged() {
    if (_lockedChildState == -1)
        CheckChildState();
    else
        ++_lockedChildState;
}

// Called when a child changes or the view reports its end. Closing and ParentHiding count as
// Hiding, so they hold the parent back too. In a settled state such as Shown, HidingComplete is
// not permitted and nothing happens.
void RouteBase::CheckChildState() {
    const auto isBusy = [](const RouteChildRecord& record) {
        return record.Child->IsInState(RouteState::Showing) || record.Child->IsInState(RouteState::Hiding);
    };
    if (std::ranges::any_of(_child, isBusy)) return;
    TryFire(IsInState(RouteState::Showing) ? RouteTriggers::Showed : RouteTriggers::HidingComplete);
}

// Stacked routes do not follow their opener. A sub-route comes back only from ParentHidden, so one
// that was hidden by itself stays hidden when the parent shows again.
void RouteBase::OnParentRouteStateChanged(RouteState, RouteState, RouteTriggers trigger) {
    if (_node->IsStacked() || _parent.expired()) return;
    switch (trigger) {
        case RouteTriggers::Show:
            if (IsInState(RouteState::ParentHidden)) Activate();
            break;
        case RouteTriggers::Hide:
        case RouteTriggers::HideByParent: TryFire(RouteTriggers::HideByParent); break;
        case RouteTriggers::Close:
        case RouteTriggers::ForceClose: RouteDown(true, false); break;
        default: break;
    }
}

void RouteBase::SetParentInfo(RouteBase& parent) {
    _parent = parent.weak_from_this();
    parent.RouteStateChanged.Add(this, &RouteBase::OnParentRouteStateChanged);
}

// A live parent has a record of this route, since RouteUp adds it before SetParentInfo and only
// this method erases it. That is why the search result is used without a test.
void RouteBase::BreakRelationship() {
    const auto parent = std::exchange(_parent, {}).lock();
    if (!parent) return;
    parent->RouteStateChanged.Remove(this, &RouteBase::OnParentRouteStateChanged);
    const auto record = std::ranges::find(parent->_child, shared_from_this(), &RouteChildRecord::Child);
    record->Relations.Dispose();
    parent->_child.erase(record);
}

RoutePtr RouteBase::RouteTo(const std::string& key, bool activate) { return RouteUp(_node->GetNode(key), activate); }

bool RouteBase::TryRouteTo(const std::string& key, RoutePtr& transition) {
    transition = HasRoute(key) ? RouteTo(key, true) : nullptr;
    return transition != nullptr;
}

RoutePtr RouteBase::RouteUp(Scenes::Nodes::INode& node, bool activate) {
    const auto keepAlive = shared_from_this();
    const auto route = node.CreateRoute();
    if (route->_node->IsStacked()) {
        // The screen to hide is the top of the stack, which need not be this route: a sub-route
        // can open a stacked one.
        _scene->Peek()->Deactivate();
        _scene->Push(route);
    }
    try {
        route->Initialize(activate);
    } catch (...) {
        route->Abandon(true);
        throw;
    }
    // The link is made only after a successful start, so a failed child leaves no record behind
    // and its first state changes do not reach this route.
    _child.push_back({route, route->_stateChanged.Subscribe(this, &RouteBase::OnChildStateChanged)});
    route->SetParentInfo(*this);
    return route;
}

bool RouteBase::RouteBack(bool force, bool autoActivate, RoutePtr& previousRoute) {
    const auto keepAlive = shared_from_this();
    // A stacked route can outlive the sub-route that opened it, and then leads back to the screen below.
    const bool isStackedOrphan = _parent.expired() && !IsRoot() && _scene && _scene->Peek().get() == this;
    previousRoute = _parent.expired() && !isStackedOrphan ? nullptr : RouteDown(force, autoActivate);
    if (isStackedOrphan && _scene) previousRoute = _scene->Peek();
    return previousRoute != nullptr;
}

// A route whose opening or closing failed goes at once, and the screen below comes back when wanted. The failure that
// brought it here is what the caller hears of.
void RouteBase::Abandon(bool resumePrevious) {
    const auto logged = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& error) {
            Engine::Log::Exception(error, "shutting a route that failed");
        }
    };
    const bool stacked = _node->IsStacked();
    logged([&] {
        // When RouteDown failed, the route has already been popped, and a blind Pop would remove
        // the screen below.
        if (stacked && _scene && _scene->Peek().get() == this) _scene->Pop();
        TryFire(RouteTriggers::ForceClose);
    });
    if (stacked && resumePrevious && _scene) logged([this] { _scene->Peek()->Resume(); });
}

// Returns the former parent.
std::shared_ptr<RouteBase> RouteBase::RouteDown(bool force, bool activatePrevious) {
    const auto keepAlive = shared_from_this();
    const bool stacked = _node->IsStacked();
    if (stacked && _scene->Peek() != keepAlive) {
        throw Exceptions::RouteInvalidStateException("This route its not active head of stack");
    }
    // Taken before BreakRelationship clears it. The link is cut before closing, so the parent
    // neither waits for this route's hide animation nor hears of it.
    auto parent = _parent.lock();
    if (stacked) _scene->Pop();
    BreakRelationship();
    try {
        Close(force);
    } catch (...) {
        Abandon(activatePrevious);
        throw;
    }
    if (stacked && activatePrevious && _scene) _scene->Peek()->Resume();
    return parent;
}

// Going back before the screen below has finished hiding must not leave the scene without any screen.
void RouteBase::Resume() {
    // Only plain Hiding is cut short; a route in Closing or ParentHiding is left alone. With no
    // busy child, the check completes the hiding at once and ResumeIfWanted shows the route again;
    // otherwise the wish waits for the children.
    if (Activate() || State() != RouteState::Hiding) return;
    _resumeWhenHidden = true;
    CheckChildState();
}

void RouteBase::ResumeIfWanted() {
    // The wish is cleared even when another screen has come on top meanwhile, so it cannot take
    // effect at some later hide.
    if (std::exchange(_resumeWhenHidden, false) && _scene && _scene->Peek().get() == this) Activate();
}

// Climbs from parent to parent, closing every route that fails the test without bringing back the
// screens in between. Only the first closing uses the caller's force. The result is null when the
// parents run out before a match.
RoutePtr RouteBase::RouteDownUntil(const NodeTest& isTarget, bool autoActivate, bool force) {
    if (!isTarget(*_node)) {
        const auto parent = RouteDown(force, false);
        return parent ? parent->RouteDownUntil(isTarget, false, false) : nullptr;
    }
    if (!_node->IsStacked())
        _scene->Peek()->Activate();
    else if (autoActivate)
        Activate();
    return shared_from_this();
}

bool RouteBase::RouteBackTo(const std::string& key, bool autoActivate, RoutePtr& route) {
    // Checked on the nodes before anything closes, so an unknown key leaves all routes open. The
    // route's own key counts as a match and closes nothing.
    const bool isAbove = IsSubRouteBy(key);
    const auto hasKey = [&key](const Scenes::Nodes::INode& node) { return node.NodeKey() == key; };
    route = isAbove ? RouteDownUntil(hasKey, autoActivate, true) : nullptr;
    return isAbove;
}

RoutePtr RouteBase::RouteBackRoot(bool force) {
    return RouteDownUntil([](const Scenes::Nodes::INode& node) { return node.Parent() == nullptr; }, true, force);
}

}  // namespace GameCore::UserInterfaceFramework::RouteManagement::Routes
