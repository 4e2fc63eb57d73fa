/*
 * Plays the flight of four batteries in a UI scene of its own. The controller creates the scene
 * and registers the view, and Show opens the route or shows it again. The presenter then starts
 * the staggered moves and the show animation, whose end starts the hide animation, whose end hides
 * the route and leaves it ready for the next flight.
 */
#include "game/ui/shop/rewards/battery_movement.h"

namespace GameLayer::UserInterface::Panels::Rewards {

void BatteryMovementController::Initialize() {
    _uiScene = _uiManager.CreateUiScene(UiSceneKey);
    _uiScene->AddRoute<BatteryMovementPresenter>(ViewKey);
}

void BatteryMovementController::Show() {
    // The first call opens the route and keeps it. Later calls show the same route again, provided
    // the last flight has hidden it.
    if (!_route)
        _route = _uiScene->RouteTo(ViewKey, true);
    else if (!_route->IsShow())
        _route->RouteShow();
}

void BatteryMovementController::Dispose() {
    // The scene is still empty if Initialize never ran.
    if (_uiScene) _uiScene->ForceEnd();
}

void BatteryMovementPresenter::OnInit() {
    Context().Trigger("ShowKey", _showTrigger);
    Context().Trigger("HideKey", _hideTrigger);
    Context().Signal("ShowedKey", this, &BatteryMovementPresenter::OnShowedAnim);
    Context().Signal("HiddenKey", this, &BatteryMovementPresenter::OnHiddenAnim);
    // The view's keys count from 1: index 0 is bound to BatteryMoveAct_1 and index 3 to
    // BatteryMoveAct_4.
    for (size_t i = 0; i < _batteryMoveAnims.size(); ++i) {
        Context().Trigger(Engine::Format("BatteryMoveAct_{0}", i + 1), _batteryMoveAnims[i]);
    }
}

void BatteryMovementPresenter::OnShow(Engine::Callback<> onShowed) {
    using Engine::Vector3;
    constexpr Framework::TweenAnimation::Data::TweenSettingsData settings(0.7f, Tweens::Ease::InOutSine);
    constexpr float stagger = 0.03f;
    const Vector3 source(-900, -600, 0), target(-540, 0, 0);
    // One offset per battery, added to both ends so that the paths run parallel. The last one
    // flies from (-945, -650) to (-585, -50) and starts 3 * 0.03 = 0.09 after the first. The table
    // must not be shorter than the array of animations.
    const Vector3 offsets[] = {{0, 0, 0}, {-10, -15, 0}, {-25, -30, 0}, {-45, -50, 0}};

    PresenterBase::OnShow(std::move(onShowed));
    for (size_t i = 0; i < _batteryMoveAnims.size(); ++i) {
        _batteryMoveAnims[i].Execute(
            {stagger * static_cast<float>(i), 0, {{source + offsets[i], target + offsets[i], settings}}});
    }
    _showTrigger.Execute(false);
}

}
