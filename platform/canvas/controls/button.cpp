/*
 * Decides when a control takes input, which tint it reports and what a click does to a button or
 * toggle. The handlers in the header keep a press count and a hover flag, StateTint turns them
 * into a colour, and the canvas walk multiplies that into the items at and below the node.
 */
#include "platform/canvas/controls/button.h"

#include "platform/assets/registry.h"
#include "platform/canvas/canvas.h"

namespace Engine {
namespace {

constexpr Color HoveredTint{1.15f, 1.15f, 1.15f};
constexpr Color PressedTint{0.72f, 0.72f, 0.72f};
constexpr Color DisabledTint{0.8f, 0.8f, 0.8f, 0.45f};

}

REGISTER_TYPE(Selectable)
REGISTER_TYPE(Button)
REGISTER_TYPE(Toggle)
REGISTER_ACTION(Selectable, SetInteractable)
REGISTER_ACTION(Button, SetInteractable)
REGISTER_ACTION(Toggle, SetIsOn)

bool Selectable::AcceptsInput() const {
    // The walk starts at the control's own node, so a group beside it counts as much as one far
    // above.
    for (const Node* node = &GetNode(); node; node = node->Parent().Get()) {
        const Ref<CanvasGroup> group = node->GetComponent<CanvasGroup>();
        if (group && group->Enabled() && !group->Interactable()) return false;
    }
    return _interactable && IsActiveAndEnabled();
}

Color Selectable::StateTint() const {
    if (!_tints) return Color::White();
    // Refusal outranks a press, and a press outranks hovering.
    if (!AcceptsInput()) return DisabledTint;
    if (_presses > 0) return PressedTint;
    return _hovered ? HoveredTint : Color::White();
}

void Selectable::OnDisable() {
    // A press cut short by disabling would otherwise still darken the control when it comes back.
    _presses = 0;
    _hovered = false;
}

void Button::OnPointerClick(const PointerEvent& event) {
    if (AcceptsInput()) Clicked();
}

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    // The state changes before the event, so listeners already read the new value from IsOn.
    SetIsOnSilently(on);
    ValueChanged(on);
}

void Toggle::SetIsOnSilently(bool on) {
    _isOn = on;
    if (_checked) _checked->SetActive(on);
    if (_unchecked) _unchecked->SetActive(!on);
}

void Toggle::OnPointerClick(const PointerEvent& event) {
    if (AcceptsInput()) SetIsOn(!_isOn);
}

}
