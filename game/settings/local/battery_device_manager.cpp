/*
 * Turns the charge into a level and raises the event when the level differs from the last one.
 * Tick reads the battery at intervals, ShowDefault on demand.
 */
#include "game/settings/local/battery_device_manager.h"

#include "platform/base/clock.h"

namespace GameCore::BatteryControlSystem {
namespace {

// A bound belongs to the lower level: 0.25 is Low and 0.3 is Medium.
BatteryLevelState LevelOf(double charge) {
    if (charge <= 0.1) return BatteryLevelState::Empty;
    if (charge <= 0.25) return BatteryLevelState::Low;
    if (charge <= 0.5) return BatteryLevelState::Medium;
    if (charge <= 0.9) return BatteryLevelState::High;
    if (charge <= 1) return BatteryLevelState::Full;
    return BatteryLevelState::Unknown;
}

}

void BatteryDeviceManager::Tick() {
    if (_timer > 0) {
        _timer -= Engine::Time::Delta();
    } else if (HasBattery()) {
        InvokeChangeState(Engine::Device::BatteryLevel());
        _timer = _checkIntervalTime;
    }
}

void BatteryDeviceManager::ShowDefault() {
    // Forgetting the last level lets the new one through the comparison in InvokeChangeState, even
    // if the charge has not moved.
    _batteryLevelState = BatteryLevelState::Unknown;
    InvokeChangeState(HasBattery() ? Engine::Device::BatteryLevel() : 1);
}

void BatteryDeviceManager::InvokeChangeState(float charge) {
    const BatteryLevelState level = LevelOf(charge);
    if (level == _batteryLevelState) return;
    _batteryLevelStateChanged(level);
    _batteryLevelState = level;
}

}
