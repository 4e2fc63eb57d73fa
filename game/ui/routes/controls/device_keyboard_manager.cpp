/*
 * Polls the on-screen keyboard and turns changes in its visibility and height into calls to the
 * listeners. Tick compares what it reads with the state kept from earlier ticks, and
 * RegisterListener uses the same open flag to bring a newcomer up to date.
 */
#include "game/ui/routes/controls/device_keyboard_manager.h"

#include <algorithm>
#include <utility>

#include "game/ui/routes/utilities/mobile_utilities.h"
#include "platform/input/input.h"

namespace GameCore::UserInterfaceFramework::UserControls::DeviceKeyboardManagement {

using Utility::UserInterface::Utils::MobileUtilities::GetKeyboardHeight;

void DeviceKeyboardManager::RegisterListener(IDeviceKeyboardListener& listener) {
    _listeners.emplace_back(listener);
    if (_isOpen) listener.OnKeyboardShown(GetKeyboardHeight(false));
}

void DeviceKeyboardManager::RemoveListener(IDeviceKeyboardListener& listener) {
    // Compares addresses, so an unknown listener is ignored. One that registered twice loses one
    // entry for each call.
    const auto found = std::ranges::find(_listeners, &listener, &Engine::Ref<IDeviceKeyboardListener>::Get);
    if (found != _listeners.end()) _listeners.erase(found);
}

// Over a copy, so that a listener may leave as it is told.
template <class Notify>
void DeviceKeyboardManager::TellListeners(Notify notify) const {
    for (const auto& listener : std::vector(_listeners)) {
        if (listener) notify(*listener);
    }
}

void DeviceKeyboardManager::Tick() {
    // Listeners that are gone are cleared first, so that the test for an empty list counts living
    // ones.
    std::erase(_listeners, nullptr);
    if (_listeners.empty()) return;
    if (Engine::Input::ScreenKeyboardVisible()) {
        _isOpen = true;
        const int height = GetKeyboardHeight(false);
        // The exchange stores the new height as it compares, so readings of 600, 600 and 650 after
        // opening give two calls, with 600 and 650.
        if (std::exchange(_keyboardLastHeight, height) == height) return;
        TellListeners([height](IDeviceKeyboardListener& listener) { listener.OnKeyboardShown(height); });
    } else if (std::exchange(_isOpen, false)) {
        // Without the reset, a keyboard that opened again at the same height would look unchanged,
        // and nobody would be told.
        _keyboardLastHeight = 0;
        TellListeners([](IDeviceKeyboardListener& listener) { listener.OnKeyboardHidden(); });
    }
}

}
