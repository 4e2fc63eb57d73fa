/*
 * Loads the battery pictures when the panel is shown and then turns each reported level into a
 * sprite and a tint for the view. The sprites are kept in a cache filled from the image
 * configuration and looked up by the state's text. Hiding and closing share one clean-up, so the
 * cache and the listener last only while the panel is shown.
 */
#include "game/ui/hud/status/battery_device_presenter.h"

#include "game/settings/data/resource_manager.h"
#include "platform/render/sprite.h"

namespace GameLayer::UserInterface::Panels::GameHud {

using GameCore::BatteryControlSystem::BatteryLevelState;

namespace {

Engine::Color TintOf(BatteryLevelState state) {
    switch (state) {
        case BatteryLevelState::Empty: return Engine::Color::Red();
        case BatteryLevelState::Low: return {1, 0.9215686f, 0.0156863f};
        case BatteryLevelState::Full: return Engine::Color::Green();
        // A state without a tint of its own leaves the picture in its natural colours.
        default: return Engine::Color::White();
    }
}

}

void BatteryDevicePresenter::OnInit() {
    Context().Bind("KeyBatteryState", _batteryImageProperty);
    Context().Bind("KeyBatteryColor", _batteryColorProperty);
}

void BatteryDevicePresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(onShowed);
    // The cache is filled before the listener is added and the default is requested, so that a
    // level reported at once already finds its sprite.
    for (const auto& [key, info] : _imageConfig->ImagesData->Images())
        _imageCache[key] = _resourceManager.Load<Engine::Sprite>(info._path + info._imageName);
    _batteryManager._batteryLevelStateChanged.Add(this, &BatteryDevicePresenter::OnBatteryLevelChanged);
    _batteryManager.ShowDefault();
}

void BatteryDevicePresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(onHidden);
    OnClose();
}

void BatteryDevicePresenter::OnClose() {
    _batteryManager._batteryLevelStateChanged.Remove(this, &BatteryDevicePresenter::OnBatteryLevelChanged);
    _imageCache.clear();
}

void BatteryDevicePresenter::OnBatteryLevelChanged(BatteryLevelState state) {
    // A state without a picture keeps the previous one, while the tint below still changes.
    if (const SpriteRef* image = _imageCache.Find(Engine::ToText(state) + PartName))
        _batteryImageProperty.SetValue(*image);
    _batteryColorProperty.SetValue(TintOf(state));
}

}
