/*
 * Edits one line of text shown in a label. A system in the input phase hands the keystrokes to the
 * field on the selected node; edits pass through SetText, which moves the caret, redraws and then
 * tells listeners. The caret node exists from Activate to Deactivate. Caret positions count code
 * points, not bytes, so the text is decoded before it is indexed.
 */
#include "platform/canvas/controls/input_field.h"

#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/base/loop.h"
#include "platform/base/text.h"
#include "platform/canvas/events/event_system.h"
#include "platform/canvas/graphics/image.h"
#include "platform/canvas/graphics/label.h"
#include "platform/input/input.h"

namespace Engine {
namespace {

constexpr float CaretWidth = 3;
constexpr float CaretBlinkPeriod = 1;

bool IsAsciiDigit(char32_t code) { return code >= U'0' && code <= U'9'; }
bool IsAsciiLetter(char32_t code) { return (code >= U'a' && code <= U'z') || (code >= U'A' && code <= U'Z'); }

void ApplyTyping() {
    Node* const selected = EventSystem::Selected();
    if (const Ref<InputField> field = selected ? selected->GetComponent<InputField>() : Ref<InputField>()) {
        field->ApplyKeystrokes();
    }
}

// After the input is read, before the pointers go out.
const Loop::System typing(Phase::Input, ApplyTyping, 55);

}

REGISTER_TYPE(InputField)
REGISTER_ACTION(InputField, SetText)

void InputField::SetText(const std::string& text) {
    if (text == _text) return;
    _text = text;
    // The same index is passed again to clamp it to the new length and to redraw, both before
    // listeners hear of the change.
    MoveCaret(_caretIndex);
    // Listeners get a copy, which stays as it is even if one of them sets the text again.
    ValueChanged(std::string(_text));
}

void InputField::SetContentType(InputContentType type) {
    _contentType = type;
    Redraw();
}

void InputField::Activate() {
    // The label is required because the caret is its child and all measuring goes through it.
    if (IsFocused() || !_label || !AcceptsInput()) return;
    _caret = RectTransform::Create("Caret", _label->GetNode());
    _caret->Pin(Anchor::Left);
    _caret->SetSizeDelta({CaretWidth, _label->FontSize() * 1.1f});
    _caret->GetNode().AddComponent<Image>()->SetColor(_label->GetColor());
    EventSystem::SetSelected(&GetNode());
    Input::SetTextEntryActive(true);
    MoveCaretToEnd();
}

void InputField::Deactivate() {
    if (!IsFocused()) return;
    // The caret reference is emptied first, so the redraw in MoveCaret below does not touch the
    // destroyed node. Moving to 0 brings the start of the text back into view.
    Destroy(std::exchange(_caret, {})->GetNode());
    Input::SetTextEntryActive(false);
    MoveCaret(0);
}

// The byte count is never below the number of code points in UTF-8, and MoveCaret clamps it to the
// end.
void InputField::MoveCaretToEnd() { MoveCaret(_text.size()); }

void InputField::OnPointerClick(const PointerEvent& event) {
    Activate();
    if (!IsFocused()) return;
    const RectTransform& rect = _label->GetRectTransform();
    const std::optional<Vector2> local = rect.ScreenToLocal(event.Position, event.PressCamera.Get());
    if (!local) return;

    const std::u32string shown = ToCodePoints(_label->Text());
    // Takes off the free space that alignment puts before the text. In a label 200 wide, text of
    // 120 with an alignment of 0.5 starts at 40, so a click at 60 lies 20 into the text.
    const float x = local->x - rect.LocalRect().x - (rect.Size().x - WidthOf(shown)) * PointOf(_label->Alignment()).x;
    // Counts the characters whose middle lies left of the click. With characters 10 wide, 14 puts
    // the caret after the first and 16 after the second.
    size_t count = 0;
    while (count < shown.size() && WidthOf(shown.substr(0, count)) + WidthOf(shown.substr(count, 1)) / 2 < x) ++count;
    MoveCaret(_firstShown + count);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    Deactivate();
}

void InputField::OnUpdate() {
    // The part of the text that fits depends on the label's width, so a new layout calls for a
    // redraw, which also records the width.
    if (_label && _label->GetRectTransform().Size().x != _drawnWidth) Redraw();
    if (!AcceptsInput()) Deactivate();
    if (!IsFocused()) return;
    // Time runs from the last edit or caret move, so the caret shows for the first half second
    // after each and stays visible during steady typing.
    _caret->GetNode().SetActive(Repeat(Time::UnscaledNow() - _lastEditTime, CaretBlinkPeriod) < CaretBlinkPeriod / 2);
}

void InputField::ApplyKeystrokes() {
    if (!AcceptsInput()) Deactivate();
    for (const Keystroke& stroke : Input::Keystrokes()) {
        // Focus is asked for again at each stroke, since Return and Escape end it: whatever
        // follows them in the same batch is dropped.
        if (IsFocused()) Apply(stroke);
    }
}

void InputField::Apply(const Keystroke& stroke) {
    if (!stroke.Text.empty()) return Insert(stroke.Text);
    if (stroke.Control && stroke.Code == Key::V) return Insert(Clipboard::Text());
    // For a password the copy shortcut falls through to the switch, which ignores it.
    if (stroke.Control && stroke.Code == Key::C && _contentType != InputContentType::Password) {
        return Clipboard::SetText(_text);
    }
    switch (stroke.Code) {
        // The index is unsigned, so 0 - 1 would wrap round and be clamped to the end of the text.
        case Key::Left: return MoveCaret(_caretIndex > 0 ? _caretIndex - 1 : 0);
        case Key::Right: return MoveCaret(_caretIndex + 1);
        case Key::Home: return MoveCaret(0);
        case Key::End: return MoveCaretToEnd();
        case Key::Delete: return Erase(_caretIndex);
        case Key::Escape: return Deactivate();
        case Key::Backspace:
            if (_caretIndex > 0) Erase(_caretIndex - 1);
            return;
        // Focus ends before the event, so a listener that activates the field again is not undone.
        case Key::Return: Deactivate(); return Submitted(std::string(_text));
        default: return;
    }
}

void InputField::Insert(const std::string& typed) {
    std::u32string text = ToCodePoints(_text);
    for (const char32_t code : ToCodePoints(typed)) {
        // Each character is judged against the text with the earlier ones already in it: pasting
        // 1.2.3 into an empty decimal field gives 1.23.
        if (Accepts(text, _caretIndex, code)) text.insert(_caretIndex++, 1, code);
    }
    SetText(FromCodePoints(text));
}

void InputField::Erase(size_t index) {
    std::u32string text = ToCodePoints(_text);
    // Delete with the caret at the end has nothing to remove.
    if (index >= text.size()) return;
    _caretIndex = index;
    SetText(FromCodePoints(text.erase(index, 1)));
}

bool InputField::Accepts(const std::u32string& text, size_t index, char32_t code) const {
    // Control characters are refused for every content type, and a limit of 0 or less means no
    // limit.
    if (code < U' ' || code == 0x7F || (_characterLimit > 0 && std::ssize(text) >= _characterLimit)) return false;
    // Nothing numeric may go before a leading minus: with -5 and the caret at 0, a 3 is refused,
    // and so is a second minus.
    const bool beforeSign = index == 0 && text.starts_with(U'-');
    const bool isInteger = !beforeSign && (IsAsciiDigit(code) || (code == U'-' && index == 0));
    switch (_contentType) {
        case InputContentType::IntegerNumber: return isInteger;
        case InputContentType::DecimalNumber:
            return isInteger || (!beforeSign && code == U'.' && text.find(U'.') == text.npos);
        case InputContentType::Alphanumeric: return IsAsciiDigit(code) || IsAsciiLetter(code);
        case InputContentType::EmailAddress: return code != U' ' && (code != U'@' || text.find(U'@') == text.npos);
        default: return true;
    }
}

void InputField::MoveCaret(size_t index) {
    _caretIndex = std::min(index, ToCodePoints(_text).size());
    _lastEditTime = Time::UnscaledNow();
    Redraw();
}

std::u32string InputField::Shown() const {
    const std::u32string text = ToCodePoints(_text);
    // One bullet stands for each code point, so caret positions fit the masked text too.
    return _contentType == InputContentType::Password ? std::u32string(text.size(), U'\u2022') : text;
}

// A label does not count trailing spaces, but the caret stands behind them.
float InputField::WidthOf(std::u32string_view text) const {
    return _label->WidthOf(FromCodePoints(text) + "|") - _label->WidthOf("|");
}

// The label gets as much of the text as fits, from a start that keeps the caret in view.
void InputField::Redraw() {
    if (_placeholder) _placeholder->SetActive(_text.empty());
    if (!_label) return;
    _label->SetRichText(false);
    _label->SetOverflow(TextOverflow::Overflow);
    _drawnWidth = _label->GetRectTransform().Size().x;

    const std::u32string text = Shown();
    const auto width = [&](size_t from, size_t to) {
        return WidthOf(std::u32string_view(text).substr(from, to - from));
    };
    // The window grows from the caret: left as far as the former start, then right, then further
    // left if room remains. With room for three equal characters, abcdef and the caret at 5 show
    // cde. If the text then shrinks to abcd with the caret at 4, the last step widens cd to bcd.
    _firstShown = std::min(_firstShown, _caretIndex);
    size_t first = _caretIndex, end = _caretIndex;
    while (first > _firstShown && width(first - 1, end) <= _drawnWidth) --first;
    while (end < text.size() && width(first, end + 1) <= _drawnWidth) ++end;
    while (first > 0 && width(first - 1, end) <= _drawnWidth) --first;
    _firstShown = first;
    _label->SetText(FromCodePoints(text.substr(first, end - first)));

    if (!_caret) return;
    // The same alignment offset as in OnPointerClick, needed here because the caret is pinned to
    // the label's left edge.
    const float indent = (_drawnWidth - width(first, end)) * PointOf(_label->Alignment()).x;
    _caret->SetAnchoredPosition({indent + width(first, _caretIndex), 0});
}

}
