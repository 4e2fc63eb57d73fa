// Binders that turn the stick's and the pads' events into commands. They keep their values as properties, so a bind
// sends the current ones and a repeated value sends nothing.
#include "game/ui/binding/binders/view_binder_base.h"
#include "game/ui/routes/controls/ui_stick.h"
#include "game/ui/routes/controls/ui_track_pad.h"
#include "platform/assets/registry.h"

namespace GameLayer::UserInterface::Binder::GamePad {

using namespace GameCore::UserInterfaceFramework::UserControls;
using Engine::Vector2;
using GameCore::UserInterfaceFramework::Binder::ViewBinderBase;
using GameCore::UserInterfaceFramework::DataBinding::BindContext;
using UiInputStick::UiStick;

// Hears its control while it is enabled, and keeps what it heard while unbound, for the next bind to send.
class GamePadBinderBase : public ViewBinderBase {
protected:
    // Called on each enable of the component. What an override adds to _controlEvents is dropped
    // again on disable, so it has to subscribe afresh here and needs no removal code of its own.
    virtual void Listen() = 0;
    // Runs at unbind while the commands still reach the context.
    virtual void OnUnbinding() {}

    // Registrations made through this land in _commands and not among the Binds(), so OnUnbind
    // decides when they end.
    GameCore::UserInterfaceFramework::DataBinding::CollectingBinds Commands() { return Context()->Into(_commands); }

    // Filled by Listen and emptied on disable, whatever the binding state, which is how a control
    // event can update a property while no context is bound.
    Rx::CompositeDisposable _controlEvents;

private:
    void OnComponentEnabled() final {
        ViewBinderBase::OnComponentEnabled();
        Listen();
    }

    // Drops the subscriptions but leaves the properties as they are, so the last values heard
    // survive a disable.
    void OnComponentDisabled() final {
        ViewBinderBase::OnComponentDisabled();
        _controlEvents.Clear();
    }

    // OnUnbinding has to come first: a value it writes still travels through _commands, whereas
    // after the Clear it would reach nobody.
    void OnUnbind() final {
        OnUnbinding();
        _commands.Clear();
    }

    Rx::CompositeDisposable _commands;
};

class UiStickBinder final : public GamePadBinderBase {
public:
    STORED_FIELDS(_movementDragKey, _fixedDragPointKey)

private:
    // The two keys run in opposite directions: the drag goes from the stick to the context, and
    // the fixed-point setting from the context to the stick.
    void OnBind(BindContext&) override {
        Commands().Trigger(_movementDragKey, _dragProperty);
        Binds().Bind<bool>(_fixedDragPointKey, &Own<UiStick>(), &UiStick::SetFixedDragPointState);
    }

    void Listen() override {
        UiStick& stick = Own<UiStick>();
        _controlEvents.Add(stick.Drag.Add(this, [this](UiStick&, Vector2 value) { _dragProperty.SetValue(value); }));
        // The property holds the last drag until something overwrites it, so a stick let go at {0,
        // 1} would go on reporting {0, 1}. The zero written here ends the movement; the one at the
        // next BeginDrag is then a repeat and sends nothing.
        _controlEvents.Add(stick.EndDrag.Add(this, [this](UiStick&) { Rest(); }));
        _controlEvents.Add(stick.BeginDrag.Add(this, [this](UiStick&) { Rest(); }));
    }

    // Hiding the HUD in mid-drag must not leave the player walking.
    void OnUnbinding() override { Rest(); }
    void Rest() { _dragProperty.SetValue({0, 0}); }

    std::string _movementDragKey, _fixedDragPointKey;
    Rx::ReactiveProperty<Vector2> _dragProperty;
};
REGISTER_TYPE(UiStickBinder)

template <class TPad>
class TrackPadBinderBase : public GamePadBinderBase {
public:
    // Shared by the pad binders below; a derived binder that stores more fields names this base in
    // STORED_FIELDS_WITH.
    STORED_FIELDS(_trackPadSwipeXKey, _trackPadSwipeYKey, _startPointerPositionKey, _currentPointerPositionKey,
                  _trackPadDragStateKey)

protected:
    void OnBind(BindContext&) override {
        Commands().Trigger(_trackPadSwipeXKey, _rotationXProperty);
        Commands().Trigger(_trackPadSwipeYKey, _rotationYProperty);
        Commands().Trigger(_startPointerPositionKey, _startPointerPositionProperty);
        Commands().Trigger(_currentPointerPositionKey, _currentPointerPositionProperty);
        Commands().Trigger(_trackPadDragStateKey, _stateProperty);
    }

    void Listen() override {
        TPad& pad = Own<TPad>();
        // Makes a handler that writes a position into the given property. It captures a reference
        // to the member itself, not to anything local, so it stays valid after Listen returns.
        const auto into = [](auto& property) {
            return [&property](UiTrackPadBase&, Vector2 at) { property.SetValue(at); };
        };
        _controlEvents.Add(pad.BeginDragPosition.Add(this, into(_startPointerPositionProperty)));
        _controlEvents.Add(pad.CurrentDragPosition.Add(this, into(_currentPointerPositionProperty)));
        _controlEvents.Add(pad.BeginDrag.Add(this, [this](UiTrackPadBase&) { _stateProperty.SetValue(true); }));
        _controlEvents.Add(pad.EndDrag.Add(this, [this](UiTrackPadBase&) { OnEndDrag(); }));
        _controlEvents.Add(pad.Drag.Add(this, [this](UiTrackPadBase&, Vector2 value) { OnDrag(value); }));
    }

private:
    // The axes are separate properties, so each sends only its own changes: going from {3, 0} to
    // {5, 0} fires the X key alone.
    void OnDrag(Vector2 value) {
        _rotationXProperty.SetValue(value.x);
        _rotationYProperty.SetValue(value.y);
    }

    // The state goes false before the positions are zeroed. InputGameHudPresenter ignores
    // positions outside a drag, so it skips these zeros; in the opposite order it would take them
    // for places the finger had been.
    void OnEndDrag() {
        _stateProperty.SetValue(false);
        _startPointerPositionProperty.SetValue({0, 0});
        _currentPointerPositionProperty.SetValue({0, 0});
    }

    // These defaults are the names that InputGameHudPresenter::BindControls listens to, so a
    // renamed key has to change in both places.
    std::string _trackPadSwipeXKey = "XDrag";
    std::string _trackPadSwipeYKey = "YDrag";
    std::string _startPointerPositionKey = "StartPointerPosition";
    std::string _currentPointerPositionKey = "CurrentPointerPosition";
    std::string _trackPadDragStateKey = "DragState";
    Rx::ReactiveProperty<float> _rotationXProperty, _rotationYProperty;
    Rx::ReactiveProperty<Vector2> _startPointerPositionProperty, _currentPointerPositionProperty;
    Rx::ReactiveProperty<bool> _stateProperty;
};

class UiTrackPadBinder final : public TrackPadBinderBase<UiTrackPad> {};
REGISTER_TYPE(UiTrackPadBinder)

class UiTrackPadWithButtonBinder final : public TrackPadBinderBase<UiTrackPadWithButton> {
public:
    STORED_FIELDS_WITH(TrackPadBinderBase, _buttonPressKey, _sensitivityKey)

private:
    UiTrackPadWithButton& Pad() const { return Own<UiTrackPadWithButton>(); }

    // The base call binds the five shared keys; without it the pad would send its button and
    // nothing of its drags.
    void OnBind(BindContext& context) override {
        TrackPadBinderBase::OnBind(context);
        // A press is a command without a value, so there is no state to settle at unbind and it
        // goes through the ordinary Binds().
        Binds().Trigger(_buttonPressKey, _buttonStateProperty);
        Binds().Bind<float>(_sensitivityKey, &Pad(), &UiTrackPadWithButton::SetSensitivity);
    }

    // Extends the base's subscriptions, and lands in the same _controlEvents, so the disable
    // handling covers the button too.
    void Listen() override {
        TrackPadBinderBase::Listen();
        _controlEvents.Add(Pad().ButtonPress.Add(this, [this](UiTrackPadBase&) { _buttonStateProperty.Execute(); }));
    }

    std::string _buttonPressKey = "TrackPadButtonPress";
    std::string _sensitivityKey = "TrackpadSensitivity";
    Rx::ReactiveCommand<> _buttonStateProperty;
};
REGISTER_TYPE(UiTrackPadWithButtonBinder)

}
