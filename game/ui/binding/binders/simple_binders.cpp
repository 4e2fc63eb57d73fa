// Binders that join one key to one property or event of a control.
#include "game/ui/binding/binders/button_binder.h"
#include "platform/assets/registry.h"
#include "platform/canvas/controls/button.h"
#include "platform/canvas/controls/input_field.h"
#include "platform/canvas/controls/slider.h"
#include "platform/canvas/events/event_system.h"
#include "platform/canvas/events/pointer_relay.h"
#include "platform/rx/sources.h"

namespace GameCore::UserInterfaceFramework::Binder {

using Engine::PointerEvent;
using Engine::Ref;
using Engine::Vector2;

namespace BoolBinders {

// Shows or hides a node, by default its own; so it keeps listening while that is hidden.
class ActivationBinder final : public BoolBinderBase {
public:
    STORED_FIELDS_WITH(BoolBinderBase, _targetObject)
    bool ActivateByState() const override { return false; }

private:
    void OnStateChanged(bool state) override { (_targetObject ? *_targetObject : GetNode()).SetActive(state); }

    Ref<Engine::Node> _targetObject;
};
REGISTER_TYPE(ActivationBinder)

class ActivationsBinder final : public BoolBinderBase {
public:
    struct BindableTarget {
        STORED_FIELDS(Target, Invert)
        Ref<Engine::Node> Target;
        bool Invert = false;
    };
    STORED_FIELDS_WITH(BoolBinderBase, _targets)

private:
    void OnStateChanged(bool state) override {
        for (const BindableTarget& entry : _targets) {
            // Invert flips the state for one target: true shows a plain target and hides an
            // inverted one, false does the reverse. Entries without a target are passed over, so
            // an empty slot does not stop those after it.
            if (entry.Target) entry.Target->SetActive(state != entry.Invert);
        }
    }

    std::vector<BindableTarget> _targets;
};
REGISTER_TYPE(ActivationsBinder)

class BoolOneWayBinder final : public BoolBinderBase {
public:
    STORED_FIELDS_WITH(BoolBinderBase, _boolEvent)

private:
    // One way only: the state goes out to the calls wired in content, and nothing is read back
    // from them.
    void OnStateChanged(bool state) override { _boolEvent(state); }

    Engine::WiredEvent<bool> _boolEvent;
};
REGISTER_TYPE(BoolOneWayBinder)

// Enables or disables a component: by default the node's control, or else its first other component.
class InteractionStateBinder final : public BoolBinderBase {
public:
    STORED_FIELDS_WITH(BoolBinderBase, _interactionComponent)

private:
    void OnStateChanged(bool state) override {
        // The search runs at the first state change and its result is kept for later ones. If it
        // finds nothing, the state is dropped and the next change searches again.
        if (!_interactionComponent) _interactionComponent = FindTarget();
        if (_interactionComponent) _interactionComponent->SetEnabled(state);
    }

    Ref<Engine::Component> FindTarget() const {
        if (const auto control = GetComponent<Engine::Selectable>()) return control;
        for (const auto& component : GetComponents<Engine::Component>()) {
            // Leaves out this binder, which would otherwise switch itself off at the first false,
            // and the transform. Among the rest, the order of the components on the node decides,
            // so a node with several is better given an explicit target.
            if (component.Get() != this && component.Get() != &GetTransform()) return component;
        }
        return {};
    }

    Ref<Engine::Component> _interactionComponent;
};
REGISTER_TYPE(InteractionStateBinder)

}

// Puts its rectangle at a screen position.
class AnchoredPositionBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_key)

private:
    void OnBind(BindContext&) override {
        // The node must have a parent with a RectTransform. It is looked up at each binding, so a
        // view that was moved under another parent uses the new one.
        _parent = GetNode().Parent()->GetComponent<Engine::RectTransform>();
        // A missing key is an error here, whereas PositionBinder and RectSizeBinder ignore the
        // result of their bind.
        if (!Binds().Bind<Vector2>(_key, this, &AnchoredPositionBinder::Place))
            throw Engine::ArgumentError("The position binder has no key", "_key");
    }

    void Place(Vector2 position) {
        auto& own = Own<Engine::RectTransform>();
        own.SetAnchoredPosition((position - _parent->SizeDelta() * own.Pivot()) / Vector2(_parent->LossyScale()));
    }

    std::string _key;
    Ref<Engine::RectTransform> _parent;
};
REGISTER_TYPE(AnchoredPositionBinder)

class PositionBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_positionKey, _targetTransform)

private:
    void OnBind(BindContext&) override {
        // Filled in at the first binding if content gave no target, and kept for the later ones.
        if (!_targetTransform) _targetTransform = Own<Engine::RectTransform>();
        // The bound vector has no depth, so the target's z becomes 0 whatever it was before.
        Binds().Bind<Vector2>(_positionKey, this, [this](Vector2 at) { _targetTransform->SetPosition({at, 0}); });
    }

    std::string _positionKey;
    Ref<Engine::RectTransform> _targetTransform;
};
REGISTER_TYPE(PositionBinder)

class RectSizeBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_sizeKey, _targetTransform)

private:
    void OnBind(BindContext&) override {
        // The same fallback as in PositionBinder: without a target from content, the binder
        // resizes its own rectangle.
        if (!_targetTransform) _targetTransform = Own<Engine::RectTransform>();
        Binds().Bind<Vector2>(_sizeKey, this, [this](Vector2 size) { _targetTransform->SetSizeDelta(size); });
    }

    std::string _sizeKey;
    Ref<Engine::RectTransform> _targetTransform;
};
REGISTER_TYPE(RectSizeBinder)

void ButtonBinder::OnBind(BindContext&) {
    auto& button = Own<Engine::Button>();
    Binds().Trigger(_triggerKey, Rx::FromEvent(&button, button.Clicked));
}
REGISTER_TYPE(ButtonBinder)

class ToggleBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_toggleKey)

private:
    void OnBind(BindContext&) override {
        auto& toggle = Own<Engine::Toggle>();
        // One key serves both directions: a change of the toggle goes out to it, and its data sets
        // the toggle.
        Binds().Bind(_toggleKey, Rx::FromEvent(&toggle, toggle.ValueChanged), &toggle, &Engine::Toggle::SetIsOn);
    }

    std::string _toggleKey;
};
REGISTER_TYPE(ToggleBinder)

// Takes the part of a signalled vector that lies along the bar.
class ScrollBarValueBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_key, _scrollBar)

private:
    void OnBind(BindContext&) override { Binds().Signal<Vector2>(_key, this, &ScrollBarValueBinder::ScrollTo); }

    void ScrollTo(Vector2 position) {
        using enum Engine::UiDirection;
        auto& bar = _scrollBar ? *_scrollBar : Own<Engine::ScrollBar>();
        // A signal of (0.2, 0.9) sets a vertical bar to 0.9 and a horizontal one to 0.2. The
        // number is passed on as it is, neither clamped nor reversed for the bar's direction.
        bar.SetValue(bar.Direction() == BottomToTop || bar.Direction() == TopToBottom ? position.y : position.x);
    }

    std::string _key;
    Ref<Engine::ScrollBar> _scrollBar;
};
REGISTER_TYPE(ScrollBarValueBinder)

class SelectableBinder final : public ViewBinderBase, public Engine::ISelectHandler, public Engine::IDeselectHandler {
public:
    STORED_FIELDS(_key)
    void OnSelect() override { _selected.OnNext(true); }
    void OnDeselect() override { _selected.OnNext(false); }

private:
    void OnBind(BindContext&) override { Binds().Trigger(_key, _selected); }

    std::string _key;
    // A subject keeps no last value, so a binding made while the control is already selected hears
    // nothing until the selection next changes.
    Rx::Subject<bool> _selected;
};
REGISTER_TYPE(SelectableBinder)

class SetFocusBinder : public ViewBinderBase {
public:
    STORED_FIELDS(_key, _target)

protected:
    virtual void OnSetTarget() { Engine::EventSystem::SetSelected(_target ? _target.Get() : &GetNode()); }

private:
    // The call through a member pointer is still virtual, so the signal reaches the override in
    // SetInputFieldFocusBinder although the base does the binding.
    void OnBind(BindContext&) final { Binds().Signal(_key, this, &SetFocusBinder::OnSetTarget); }

    std::string _key;
    Ref<Engine::Node> _target;
};
REGISTER_TYPE(SetFocusBinder)

class SetInputFieldFocusBinder final : public SetFocusBinder {
    void OnSetTarget() override {
        SetFocusBinder::OnSetTarget();
        // Follows the selection made by the base. The field activated is the one on this node;
        // _target decides only what gets selected.
        Own<Engine::InputField>().Activate();
    }
};
REGISTER_TYPE(SetInputFieldFocusBinder)

class UiEventsBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_onPointerDownKey, _onPointerUpKey, _onPointerClickKey)

private:
    void OnBind(BindContext&) override {
        Relay(_onPointerDownKey, Engine::PointerMessage::Down);
        Relay(_onPointerUpKey, Engine::PointerMessage::Up);
        Relay(_onPointerClickKey, Engine::PointerMessage::Click);
    }

    void Relay(const std::string& key, Engine::PointerMessage message) {
        // The pointer relay is asked for only when there is a key to trigger, so content can fill
        // in just the events it needs.
        if (DataBinding::IsValidKey(key))
            Binds().Trigger(key, Rx::FromEvent(this, Engine::PointerRelay::On(GetNode(), message)));
    }

    std::string _onPointerDownKey, _onPointerUpKey, _onPointerClickKey;
};
REGISTER_TYPE(UiEventsBinder)

// Its key is true for as long as a pointer is held on the node.
class HoldTriggerBinder final : public ViewBinderBase,
                                public Engine::IPointerDownHandler,
                                public Engine::IPointerUpHandler {
public:
    STORED_FIELDS(_pointerHoldKey)
    void OnPointerDown(const PointerEvent&) override { _isHeld.SetValue(true); }
    void OnPointerUp(const PointerEvent&) override { _isHeld.SetValue(false); }

private:
    // Bound as a property and not as a trigger, because being held is a state with a current value
    // and not a single moment.
    void OnBind(BindContext&) override { Binds().Bind(_pointerHoldKey, _isHeld); }

    // A control that goes away under a finger never hears it lift.
    void OnComponentDisabled() override {
        // Released before the base class handles the disabling: if that ended the binding first,
        // the key would be left at true.
        _isHeld.SetValue(false);
        ViewBinderBase::OnComponentDisabled();
    }

    std::string _pointerHoldKey;
    Rx::ReactiveProperty<bool> _isHeld;
};
REGISTER_TYPE(HoldTriggerBinder)

}
