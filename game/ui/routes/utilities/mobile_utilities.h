// The height of the on-screen keyboard, in pixels; 0 where there is none.
#pragma once

namespace Utility::UserInterface::Utils::MobileUtilities {

int KeyboardHeight();

// `includeInput` adds the text window that some systems put above their keyboard.
int GetKeyboardHeight(bool includeInput);

// As a share of the screen's height, from 0 to 1.
float GetKeyboardHeightRatio(bool includeInput);

}
