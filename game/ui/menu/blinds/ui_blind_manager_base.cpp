/*
 * Drives one blind between shown and hidden. Open must come first, since a request without a route
 * is dropped along with its callback. Request queues a callback for its direction, Arrive runs the
 * queue when the route gets there, and MoveOn decides whether to set off again.
 */
#include "game/ui/menu/blinds/ui_blind_manager_base.h"

namespace GameLayer::UserInterface::Panels::Loaders {

void BlindRoute::Open(IUiManager& uiManager, const std::string& sceneKey, const std::string& routeKey,
                      Framework::Presenter::PresenterType presenter) {
    _scene = uiManager.CreateUiScene(sceneKey);
    _scene->AddPresenterNode(routeKey, std::move(presenter));
    _route = _scene->RouteTo(routeKey, false);
    _subscriptions.Add(_route->WhenStateEntered(RouteState::Shown).Subscribe(this, [this] { Arrive(true); }));
    _subscriptions.Add(_route->WhenStateExited(RouteState::Visible).Subscribe(this, [this] { Arrive(false); }));
}

void BlindRoute::Close() {
    // Unsubscribing first keeps the forced end of the scene from reaching Arrive.
    _subscriptions.Dispose();
    _route.reset();
    if (const UiScenePtr scene = std::exchange(_scene, {})) scene->ForceEnd();
    _pendingShow.clear();
    _pendingHide.clear();
}

void BlindRoute::Request(bool shown, Engine::Callback<> callback) {
    if (!_route) return;
    _wantedShown = shown;
    if (RestsAt(shown)) return callback();
    PendingFor(shown).push_back(std::move(callback));
    MoveOn();
}

void BlindRoute::Arrive(bool shown) {
    // The list is taken out before it is run, so a callback may make new requests without changing
    // the list being walked.
    for (const Engine::Callback<>& callback : std::exchange(PendingFor(shown), {})) callback();
    MoveOn();
}

// A resting blind leaves for the other state when a callback waits there, or the last request asked for it.
void BlindRoute::MoveOn() {
    // Nothing is done in mid-transition; Arrive calls again at its end.
    if (!_route || !(RestsAt(true) || RestsAt(false))) return;
    const bool shows = !RestsAt(true);
    // With Show, Hide, Show during one showing, the waiting hide callback first takes the blind
    // down, then _wantedShown brings it back up.
    if (PendingFor(shows).empty() && _wantedShown != shows) return;
    Starting(shows);
    shows ? _route->RouteShow() : _route->RouteHide();
}

bool BlindRoute::RestsAt(bool shown) const {
    // A disposed route counts as hidden, so it can be shown again.
    return shown ? IsInState(RouteState::Shown) : IsInState(RouteState::Hidden) || IsInState(RouteState::Disposed);
}

}
