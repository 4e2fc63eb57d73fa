// What the game knows about the device that it runs on, and about its own build.
#pragma once

#include <string>

namespace Engine {

enum class DeviceType { Desktop, Handheld };

// A desktop without a battery, until the host or a test says otherwise.
namespace Device {

DeviceType Type();
void SetType(DeviceType type);

// A fraction of full charge; -1 when there is no battery.
float BatteryLevel();
void SetBatteryLevel(float level);

// While on, the window keeps the screen saver away.
bool KeepsScreenAwake();
void SetKeepsScreenAwake(bool awake);

}

// The version that the build was given, such as "1.0.0".
const std::string& ApplicationVersion();

}
