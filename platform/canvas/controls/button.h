#pragma once

#include "platform/assets/wired_event.h"
#include "platform/canvas/events/pointer_event.h"
#include "platform/canvas/rect_transform.h"

namespace Engine {

// The base of controls. It shows its state by tinting everything at and below its node: brighter under the mouse,
// darker while pressed, faded while disabled.
class Selectable : public UiComponent,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // Also heeds the canvas groups above it.
    bool AcceptsInput() const;
    Color StateTint() const;

    void OnPointerDown(const PointerEvent& event) override { ++_presses; }
    void OnPointerUp(const PointerEvent& event) override { _presses = std::max(_presses - 1, 0); }
    void OnPointerEnter(const PointerEvent& event) override { _hovered = true; }
    void OnPointerExit(const PointerEvent& event) override { _hovered = false; }
    void OnSelect() override {}

    STORED_FIELDS(_interactable, _tints)

protected:
    void OnDisable() override;

private:
    bool _interactable = true;
    bool _tints = true;
    bool _hovered = false;
    int _presses = 0;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    WiredEvent<> Clicked;

    void OnPointerClick(const PointerEvent& event) override;

    template <class Fields>
    void VisitFields(Fields& fields) {
        Selectable::VisitFields(fields);
        fields.Add("onClick", Clicked);
    }
};

// A control that is on or off. It shows the node `checked` while on, and `unchecked` while off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> ValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnSilently(bool on);

    void OnPointerClick(const PointerEvent& event) override;

    STORED_FIELDS_WITH(Selectable, _isOn, _checked, _unchecked)

protected:
    void OnEnable() override { SetIsOnSilently(_isOn); }

private:
    bool _isOn = false;
    Ref<Node> _checked, _unchecked;
};

}
