// The currency's flight to the counter. It has a UI scene of its own, so it plays over whichever screen asks for it.
#pragma once

#include <array>

#include "game/ui/routes/tweens/tween_data.h"
#include "game/ui/screen.h"

namespace GameLayer::UserInterface::Panels::Rewards {

// Lets a reward screen start the flight without knowing about scenes or routes.
class IBatteryMovementController {
public:
    virtual ~IBatteryMovementController() = default;
    // Does nothing during a flight.
    virtual void Show() = 0;
};

// Initialize must run before Show, which uses the scene without checking it.
class BatteryMovementController final : public Engine::Tracked,
                                        public IBatteryMovementController,
                                        public Di::IInitializable,
                                        public Di::IDisposable {
public:
    static constexpr const char* UiSceneKey = "BatteryMovementUiScene";
    // Registers the route and is also what the presenter returns as its key, so the two cannot
    // drift apart.
    static constexpr const char* ViewKey = "battery_movement_view";

    explicit BatteryMovementController(IUiManager& uiManager) : _uiManager(uiManager) {}

    void Initialize() override;
    void Show() override;
    void Dispose() override;

private:
    IUiManager& _uiManager;
    UiScenePtr _uiScene;
    // Empty until the first Show, then kept for later flights.
    RoutePtr _route;
};

class BatteryMovementPresenter final : public PresenterBase {
public:
    std::string ViewKey() const override { return BatteryMovementController::ViewKey; }

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    // Nothing waits for the player here: the end of one animation starts the other.
    void OnShowedAnim() { _hideTrigger.Execute(false); }
    // Hiding the route is what lets the controller's next Show start a new flight.
    void OnHiddenAnim() { Route()->RouteHide(); }

    // The size sets how many keys are bound and how many moves are started. A larger one also
    // needs more offsets in OnShow.
    std::array<Rx::ReactiveCommand<Framework::TweenAnimation::Data::VectorChangeInfo>, 4> _batteryMoveAnims;
    Rx::ReactiveCommand<bool> _showTrigger, _hideTrigger;
};

}
