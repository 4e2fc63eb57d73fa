/*
 * Sizes the rectangle to the layout's preferred size on both axes, then moves it back to its
 * anchored origin.
 */
#include "game/ui/routes/utilities/manual_reset_size_fitter.h"

#include "platform/assets/registry.h"
#include "platform/canvas/controls/scroll_view.h"
#include "platform/canvas/layout/layout.h"

namespace Utility::UserInterface {

REGISTER_TYPE(ManualResetSizeFitter)
REGISTER_ACTION(ManualResetSizeFitter, Resize)

void ManualResetSizeFitter::Resize() {
    Engine::RectTransform& rect = GetRectTransform();
    for (const Engine::UiAxis axis : {Engine::Horizontal, Engine::Vertical}) {
        // An axis without a preferred size shrinks to 0.
        rect.SetSizeKeepingAnchors(axis, Engine::Layout::PreferredSize(GetNode(), axis).value_or(0));
    }
    rect.SetAnchoredPosition({0, 0});
    // Otherwise leftover scrolling speed would carry the content away from the start again.
    if (const auto scrollRect = GetComponentInParent<Engine::ScrollView>()) scrollRect->StopMovement();
}

}
