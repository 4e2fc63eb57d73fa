// Binders of what the user types, drags, drops and picks from a list.
#include <charconv>

#include "game/ui/binding/binders/view_binder_base.h"
#include "platform/assets/registry.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls/dropdown.h"
#include "platform/canvas/controls/input_field.h"
#include "platform/rx/sources.h"

namespace GameCore::UserInterfaceFramework::Binder {

namespace VrxInputField {

// Joins an input field to one key in both directions. Typed text passes through FromText and goes
// no further when that yields nothing; bound data passes through ToText into the field. A derived
// class supplies the two conversions and the content type, and the binding itself is closed to it.
template <class T>
class InputFieldBinderBase : public ViewBinderBase {
public:
    STORED_FIELDS(_inputTextKey, _submitKey)

protected:
    virtual Engine::InputContentType ContentType() const = 0;
    virtual std::string ToText(const T& value) const = 0;
    // Nothing for a text that is no value yet, such as a lone minus.
    virtual std::optional<T> FromText(const std::string& value) const = 0;

private:
    // Left until awake because ContentType is virtual: called from this base's constructor, it
    // would not reach the derived class.
    void OnAwake() final { Own<Engine::InputField>().SetContentType(ContentType()); }

    // The stream starts with the field's own text, so a key without a value takes that.
    void OnBind(BindContext&) final {
        auto& field = Own<Engine::InputField>();
        // The function runs for each subscription, so the first text is the one the field holds at
        // that moment. It must be sent before the observer is moved into the second subscription,
        // as the observer is not usable afterwards.
        const auto texts = Rx::Observable<std::string>::Create([&field](Rx::Observer<std::string> out) {
            out.OnNext(field.Text());
            return Rx::FromEvent(&field, field.ValueChanged).Subscribe(std::move(out));
        });
        Binds().Bind(_inputTextKey, Values(texts), this,
                     [this, &field](const T& value) { field.SetText(ToText(value)); });
        // Submitting passes the same filter as typing, so a text that gives no value triggers
        // nothing.
        Binds().Trigger(_submitKey, Values(Rx::FromEvent(&field, field.Submitted)));
    }

    // The middle step drops the empty results, which is what makes the dereference in the last one
    // valid. The stream holds this binder's pointer and must not outlive it.
    Rx::Observable<T> Values(const Rx::Observable<std::string>& texts) const {
        return texts.Select([this](const std::string& text) { return FromText(text); })
            .Where([](const std::optional<T>& value) { return value.has_value(); })
            .Select([](const std::optional<T>& value) { return *value; });
    }

    std::string _inputTextKey, _submitKey;
};

class InputFieldTextBinder final : public InputFieldBinderBase<std::string> {
public:
    STORED_FIELDS_WITH(InputFieldBinderBase<std::string>, _contentType)

private:
    Engine::InputContentType ContentType() const override { return _contentType; }
    std::string ToText(const std::string& value) const override { return value; }
    // Every text counts as a value here, the empty one included, so nothing is filtered out.
    std::optional<std::string> FromText(const std::string& value) const override { return value; }

    Engine::InputContentType _contentType = Engine::InputContentType::Standard;
};
REGISTER_TYPE(InputFieldTextBinder)

class InputFieldNumberBinder final : public InputFieldBinderBase<int> {
    Engine::InputContentType ContentType() const override { return Engine::InputContentType::IntegerNumber; }
    std::string ToText(const int& value) const override { return std::to_string(value); }

    std::optional<int> FromText(const std::string& text) const override {
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be one int: "12" gives 12, while "12a" stops early, "-" and an empty
        // text have no digits, and "99999999999" is out of range. std::from_chars also refuses a
        // leading plus or space.
        return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
    }
};
REGISTER_TYPE(InputFieldNumberBinder)

// A field has one line, so its end and the text's are the same place.
class InputFieldCursorBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_endLineSignalKey, _endTextSignalKey)

private:
    void OnBind(BindContext&) override {
        for (const std::string& key : {_endLineSignalKey, _endTextSignalKey})
            Binds().Signal(key, &Own<Engine::InputField>(), &Engine::InputField::MoveCaretToEnd);
    }

    std::string _endLineSignalKey, _endTextSignalKey;
};
REGISTER_TYPE(InputFieldCursorBinder)

}

namespace DragDrop {

// While it is dragged, pointers pass through its node, so that what lies beneath can take the drop.
class DragHandleBinder final : public ViewBinderBase,
                               public Engine::IBeginDragHandler,
                               public Engine::IDragHandler,
                               public Engine::IEndDragHandler {
public:
    STORED_FIELDS(_beginDragKey, _dragKey, _dragDeltaKey, _endDragKey)

    void OnBeginDrag(const Engine::PointerEvent& event) override {
        Own<Engine::CanvasGroup>().SetBlocksRaycasts(false);
        _beginDragSubject.OnNext(event.Position);
        _dragDeltaProperty.SetValue({0, 0});
    }

    void OnDrag(const Engine::PointerEvent& event) override {
        // The position is set first, so whoever reacts to the delta finds the position of the same
        // event.
        _dragPositionProperty.SetValue(event.Position);
        _dragDeltaProperty.SetValue(event.Delta);
    }

    void OnEndDrag(const Engine::PointerEvent&) override {
        Own<Engine::CanvasGroup>().SetBlocksRaycasts(true);
        // The movement is back at zero before the end is announced, so a handler of the end sees
        // no leftover delta. The position is not reset and still tells where the drag ended.
        _dragDeltaProperty.SetValue({0, 0});
        _endDragSubject.OnNext();
    }

private:
    void OnBind(BindContext&) override {
        // A drag that was cut off without OnEndDrag leaves the node transparent to pointers;
        // binding again makes it reachable.
        Own<Engine::CanvasGroup>().SetBlocksRaycasts(true);
        Binds().Trigger(_beginDragKey, _beginDragSubject);
        Binds().Trigger(_endDragKey, _endDragSubject);
        Binds().Bind(_dragKey, _dragPositionProperty);
        Binds().Bind(_dragDeltaKey, _dragDeltaProperty);
    }

    std::string _beginDragKey, _dragKey, _dragDeltaKey, _endDragKey;
    Rx::Subject<Engine::Vector2> _beginDragSubject;
    Rx::ReactiveProperty<Engine::Vector2> _dragDeltaProperty, _dragPositionProperty;
    Rx::Subject<> _endDragSubject;
};
REGISTER_TYPE(DragHandleBinder)

class DropHandleBinder final : public ViewBinderBase, public Engine::IDropHandler {
public:
    STORED_FIELDS(_dropKey, _tagFilter)

    void OnDrop(const Engine::PointerEvent& event) override {
        // The drop counts only when something is being dragged and its tag equals the filter
        // exactly. The trigger carries no data about the dragged node.
        if (event.Dragged && event.Dragged->Tag() == _tagFilter) _dropped.OnNext();
    }

private:
    void OnBind(BindContext&) override { Binds().Trigger(_dropKey, _dropped); }

    std::string _dropKey, _tagFilter;
    Rx::Subject<> _dropped;
};
REGISTER_TYPE(DropHandleBinder)

class DropDownBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_valuesKey, _valueKey)

private:
    void OnBind(BindContext&) override {
        auto& list = Own<Engine::Dropdown>();
        // The options are bound ahead of the choice, because a choice delivered first would be set
        // on a list that does not hold it yet.
        Binds().Bind<std::vector<std::string>>(_valuesKey, &list, &Engine::Dropdown::SetOptions);
        // Picks travel out through ValueChanged, so the choice from the data is set silently to
        // keep it from returning as a pick.
        Binds().Bind(_valueKey, Rx::FromEvent(&list, list.ValueChanged), &list, &Engine::Dropdown::SetValueSilently);
    }

    std::string _valuesKey, _valueKey;
};
REGISTER_TYPE(DropDownBinder)

}

}
