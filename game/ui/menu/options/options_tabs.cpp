/*
 * Swaps the sub-routes that serve as tabs and plays a short notice. The open tab is closed before
 * the next is routed to. A notice must be bound before it is played, and the view's completion
 * signal switches it off.
 */
#include "game/ui/menu/options/options_tabs.h"

namespace GameLayer::UserInterface::Panels::Options {

void OptionsTabs::ToSubOptions(IRoute& shell, const std::string& routeKey) {
    if (_selectedSubRoute && _selectedSubRoute->RouteKey() == routeKey) return;
    Close();
    _selectedSubRoute = shell.RouteTo(routeKey, true);
}

void OptionsTabs::Close() {
    // The member is emptied before RouteBack, so a nested call to Close finds nothing to close
    // twice.
    if (const RoutePtr tab = std::exchange(_selectedSubRoute, nullptr)) tab->RouteBack();
}

FadingNotice::FadingNotice(float staySeconds)
    : _notifyAlphaChangeInfo(0, staySeconds, {{0, 1, Settings}, {1, 0, Settings}}) {}

void FadingNotice::Bind(BindContext& context) {
    context.Bind("NotifyActivation", _notifyActivationProperty, RelationType::TwoWay);
    context.Trigger("NotifyTween", _notifyAnim);
    context.Signal("NotifyTweenComplete", this, &FadingNotice::SwitchOff);
}

void FadingNotice::Play() {
    _notifyActivationProperty.SetValue(true);
    _notifyAnim.Execute(_notifyAlphaChangeInfo);
}

}
