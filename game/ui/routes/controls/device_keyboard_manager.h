// Tells screens with text entry when the on-screen keyboard opens, changes its height or closes.
#pragma once

#include <vector>

#include "platform/base/tracked.h"
#include "platform/di/life_cycle.h"

namespace GameCore::UserInterfaceFramework::UserControls::DeviceKeyboardManagement {

// Implemented by Tracked classes; one that has gone is passed over.
class IDeviceKeyboardListener {
public:
    virtual ~IDeviceKeyboardListener() = default;
    // In screen pixels.
    virtual void OnKeyboardShown(int height) = 0;
    virtual void OnKeyboardHidden() = 0;
};

class IDeviceKeyboardManager {
public:
    virtual ~IDeviceKeyboardManager() = default;
    virtual bool IsOpen() const = 0;
    // A listener that comes while the keyboard is open is told at once.
    virtual void RegisterListener(IDeviceKeyboardListener& listener) = 0;
    virtual void RemoveListener(IDeviceKeyboardListener& listener) = 0;
};

// It looks at the keyboard only while somebody listens.
class DeviceKeyboardManager final : public Engine::Tracked, public IDeviceKeyboardManager, public Di::ITickable {
public:
    bool IsOpen() const override { return _isOpen; }
    void RegisterListener(IDeviceKeyboardListener& listener) override;
    void RemoveListener(IDeviceKeyboardListener& listener) override;
    void Tick() override;

private:
    template <class Notify>
    void TellListeners(Notify notify) const;

    std::vector<Engine::Ref<IDeviceKeyboardListener>> _listeners;
    int _keyboardLastHeight = 0;
    bool _isOpen = false;
};

}
