/*
 * Ties a presenter to the states of its route: the presenter is made on opening, told of every
 * show and hide, and let go at the end.
 */
#include "game/ui/routes/navigation/presenter_route.h"

#include "game/ui/routes/navigation/scene.h"
#include "game/ui/routes/presenters/presenter_base.h"

namespace GameCore::UserInterfaceFramework::RouteManagement::Routes {

IRoutedPresenter& PresenterRoute::Routed() const {
    if (!_presenter) throw Exceptions::RouteUnactivatedException(Node());
    return *_presenter;
}

void PresenterRoute::OnStart() {
    _presenter = InternalScene().CreatePresenter(_type, {});
    // The presenter gets its route before it initializes, so that RouteInitialize can already use
    // it.
    Routed().SetRoute(this);
    Routed().RouteInitialize();
}

void PresenterRoute::OnShowing() {
    // The callback reports the end of the showing and leads to CheckChildState, which moves the
    // route on to Shown.
    Routed().RouteShow({this, [this] { SetActivated(); }});
}

void PresenterRoute::OnShown() { Routed().RouteShowed(); }

void PresenterRoute::OnHiding() {
    Routed().RouteHide({this, [this] { SetDeactivated(); }});
}

void PresenterRoute::OnHidden() { Routed().RouteHidden(); }

// There is no presenter when making it failed.
void PresenterRoute::OnEndState() {
    if (!_presenter) return;
    Routed().RouteClose();
    Routed().SetRoute(nullptr);
}

}  // namespace GameCore::UserInterfaceFramework::RouteManagement::Routes
