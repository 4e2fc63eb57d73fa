/*
 * Keeps one record of device facts for the whole process, which the accessors read and write
 * directly.
 */
#include "platform/device/device.h"

#include "platform/base/loop.h"

namespace Engine {
namespace {

struct DeviceState {
    DeviceType type = DeviceType::Desktop;
    float batteryLevel = -1;
    bool keepsScreenAwake = false;
    std::string version = APPLICATION_VERSION;
};

DeviceState device;
// Assigning a fresh DeviceState brings back the initial value of each field, the version included,
// so a new field needs its default there.
const ResetHook resetDevice([] { device = {}; });

}

DeviceType Device::Type() { return device.type; }
void Device::SetType(DeviceType type) { device.type = type; }

float Device::BatteryLevel() { return device.batteryLevel; }
void Device::SetBatteryLevel(float level) { device.batteryLevel = level; }

bool Device::KeepsScreenAwake() { return device.keepsScreenAwake; }
void Device::SetKeepsScreenAwake(bool awake) { device.keepsScreenAwake = awake; }

const std::string& ApplicationVersion() { return device.version; }

}
