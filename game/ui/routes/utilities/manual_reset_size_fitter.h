// Fits its rectangle to its content when asked, and brings it back to the start of its scroll view.
#pragma once

#include "platform/canvas/rect_transform.h"

namespace Utility::UserInterface {

class ManualResetSizeFitter final : public Engine::UiComponent {
public:
    void Resize();
};

}
