#include "game/ui/routes/utilities/mobile_utilities.h"

#include "platform/base/maths.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

namespace Utility::UserInterface::Utils::MobileUtilities {

int KeyboardHeight() { return Engine::Input::ScreenKeyboardHeight(); }

// Fields are edited in place here, so there is never a text window to add.
int GetKeyboardHeight(bool) { return KeyboardHeight(); }

float GetKeyboardHeightRatio(bool includeInput) {
    return Engine::Clamp01(float(GetKeyboardHeight(includeInput)) / float(Engine::Screen::Height()));
}

}
