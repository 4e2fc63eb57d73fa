#pragma once

#include <string>

#include "platform/canvas/controls/button.h"

namespace Engine {

class Label;
struct Keystroke;

// What may be typed into a field. A password is shown as dots and cannot be copied.
enum class InputContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, EmailAddress, Password };
ENUM_NAMES(InputContentType, Standard, IntegerNumber, DecimalNumber, Alphanumeric, EmailAddress, Password)

// One line of editable text, shown literally in `label`. The node `placeholder` shows while it is empty.
class InputField : public Selectable, public IPointerClickHandler, public IDeselectHandler {
public:
    // Also when code sets the text.
    Event<const std::string&> ValueChanged;
    // The return key.
    Event<const std::string&> Submitted;

    const std::string& Text() const { return _text; }
    void SetText(const std::string& text);
    InputContentType ContentType() const { return _contentType; }
    void SetContentType(InputContentType type);

    // Takes the keyboard, with the caret at the end.
    void Activate();
    void Deactivate();
    bool IsFocused() const { return static_cast<bool>(_caret); }

    void MoveCaretToEnd();

    // Edits by this frame's keystrokes. The player loop calls it for the focused field before the frame's pointers
    // are heard, so that a click on Confirm, or on another field, comes after the typing that went before it.
    void ApplyKeystrokes();

    void OnSelect() override { Activate(); }
    void OnDeselect() override { Deactivate(); }
    void OnPointerClick(const PointerEvent& event) override;

    STORED_FIELDS_WITH(Selectable, _text, _contentType, _characterLimit, _label, _placeholder)

protected:
    void OnEnable() override { Redraw(); }
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Apply(const Keystroke& stroke);
    void Insert(const std::string& typed);
    void Erase(size_t index);
    bool Accepts(const std::u32string& text, size_t index, char32_t code) const;
    void MoveCaret(size_t index);
    std::u32string Shown() const;
    float WidthOf(std::u32string_view text) const;
    void Redraw();

    std::string _text;
    InputContentType _contentType = InputContentType::Standard;
    int _characterLimit = 0;  // zero: none
    Ref<Label> _label;
    Ref<Node> _placeholder;

    Ref<RectTransform> _caret;
    size_t _caretIndex = 0;
    size_t _firstShown = 0;
    float _lastEditTime = 0;
    float _drawnWidth = 0;
};

}
