// Watches the battery and reports its charge as one of a few coarse levels, for the HUD's indicator.
#pragma once

#include <cstdint>

#include "platform/base/enum_names.h"
#include "platform/base/event.h"
#include "platform/device/device.h"
#include "platform/di/life_cycle.h"

namespace GameCore::BatteryControlSystem {

enum class BatteryLevelState : uint8_t { Unknown, Empty, Low, Medium, High, Full };
ENUM_NAMES(BatteryLevelState, Unknown, Empty, Low, Medium, High, Full)

class BatteryDeviceManager final : public Di::ITickable {
public:
    Engine::Event<BatteryLevelState> _batteryLevelStateChanged;

    bool HasBattery() const { return _deviceType == Engine::DeviceType::Handheld; }

    void Tick() override;
    // Reports the level at once, changed or not. A device without a battery counts as full.
    void ShowDefault();

private:
    // Seconds of game time between readings.
    static constexpr float _checkIntervalTime = 60;

    void InvokeChangeState(float charge);

    float _timer = 0;
    Engine::DeviceType _deviceType = Engine::Device::Type();
    BatteryLevelState _batteryLevelState = BatteryLevelState::Unknown;
};

}
