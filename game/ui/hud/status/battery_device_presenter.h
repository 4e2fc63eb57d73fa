// The device's battery level, as a picture and a tint.
#pragma once

#include "game/core/config/config.h"
#include "game/settings/local/battery_device_manager.h"
#include "game/settings/local/images/image_configuration.h"
#include "game/ui/hud/hud_screen.h"

namespace GameCore::ResourcesSystem {
class ResourceManager;
}

namespace GameLayer::UserInterface::Panels::GameHud {

// Listens to the battery manager between show and hide, and passes each state on through two
// properties, one for the sprite and one for its colour.
class BatteryDevicePresenter final : public PresenterBase {
public:
    using BatteryDeviceManager = GameCore::BatteryControlSystem::BatteryDeviceManager;
    using ImageConfig = GameCore::Configuration::Config<GameCore::ImageSystem::ImageConfiguration>;

    // The configuration is moved in and belongs to the presenter; the two managers are references
    // and must outlive it.
    BatteryDevicePresenter(BatteryDeviceManager& batteryManager, ImageConfig imageConfig,
                           GameCore::ResourcesSystem::ResourceManager& resourceManager)
        : _batteryManager(batteryManager), _imageConfig(std::move(imageConfig)), _resourceManager(resourceManager) {}

    std::string ViewKey() const override { return "battery_view"; }

private:
    // Appended to the state's text to form the cache key, so a state whose text is "Low" is sought
    // as "Low_battery". The keys in the image configuration must follow the same pattern.
    static constexpr const char* PartName = "_battery";

    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    // Also called by OnHide, so it can run twice for one show and must stay harmless when
    // repeated.
    void OnClose() override;
    void OnBatteryLevelChanged(GameCore::BatteryControlSystem::BatteryLevelState state);

    BatteryDeviceManager& _batteryManager;
    ImageConfig _imageConfig;
    GameCore::ResourcesSystem::ResourceManager& _resourceManager;
    Rx::ReactiveProperty<SpriteRef> _batteryImageProperty;
    Rx::ReactiveProperty<Engine::Color> _batteryColorProperty;
    // Filled in OnShow and emptied in OnClose, so a level can find a picture only in between.
    Engine::OrderedMap<std::string, SpriteRef> _imageCache;
};

}
