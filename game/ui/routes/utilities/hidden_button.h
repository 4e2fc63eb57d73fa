// An invisible area that notices a click and then passes it on to what lies beneath.
#pragma once

#include "platform/assets/wired_event.h"
#include "platform/canvas/events/pointer_event.h"
#include "platform/canvas/rect_transform.h"

namespace Utility::UserInterface {

class HiddenButton final : public Engine::UiComponent, public Engine::IPointerClickHandler {
public:
    STORED_FIELDS(_onClick)

    Engine::WiredEvent<>& OnClick() { return _onClick; }
    void OnPointerClick(const Engine::PointerEvent& eventData) override;

private:
    // Whether the node is a hidden button that the click has been through already.
    static bool IsPassingOn(const Engine::Node& handler);

    Engine::WiredEvent<> _onClick;
    bool _passingOn = false;
};

}
