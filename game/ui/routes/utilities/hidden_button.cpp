/*
 * Runs its own event on a click, then casts a ray at the same point and sends the click to the
 * first handler that is not a hidden button already passing it on.
 */
#include "game/ui/routes/utilities/hidden_button.h"

#include "platform/assets/registry.h"
#include "platform/canvas/events/event_system.h"

namespace Utility::UserInterface {

REGISTER_TYPE(HiddenButton)

bool HiddenButton::IsPassingOn(const Engine::Node& handler) {
    const Engine::Ref<HiddenButton> button = handler.GetComponent<HiddenButton>();
    return button && button->_passingOn;
}

void HiddenButton::OnPointerClick(const Engine::PointerEvent& eventData) {
    namespace EventSystem = Engine::EventSystem;
    if (!IsActiveAndEnabled()) return;
    // Raised before the raycast, which can hit this very button; without the flag the click would
    // come back here endlessly. With two stacked buttons, the second skips both and reaches what
    // lies below.
    _passingOn = true;
    const Engine::Finally done(this, [this] { _passingOn = false; });
    _onClick();

    // A list of its own: the click may pass through another hidden button while this one is still walking.
    std::vector<Engine::Ref<Engine::Node>> hits;
    EventSystem::Raycast(eventData.Position, hits);
    for (const Engine::Ref<Engine::Node>& hit : hits) {
        Engine::Node* const handler = EventSystem::FindHandler(hit.Get(), Engine::PointerMessage::Click);
        if (handler && !IsPassingOn(*handler))
            return EventSystem::Send(handler, Engine::PointerMessage::Click, eventData);
    }
}

}
