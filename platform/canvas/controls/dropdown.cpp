/*
 * Builds the option list on demand as a popup below the root canvas and tears it down on closing.
 * Open lays out a catcher for outside clicks, then the panel and its rows, and scrolls to the
 * present choice. A click on a row closes the popup and goes through SetValue, which raises
 * ValueChanged only if the clamped choice differs.
 */
#include "platform/canvas/controls/dropdown.h"

#include "platform/assets/registry.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls/scroll_view.h"
#include "platform/canvas/graphics/image.h"
#include "platform/canvas/graphics/label.h"

namespace Engine {
namespace {

constexpr int PopupSortingOrder = 30000;
constexpr float ListGap = 6;
constexpr float ListRadius = 10;
constexpr float RowIndent = 24;

}

REGISTER_TYPE(Dropdown)

void Dropdown::SetOptions(std::vector<std::string> options) {
    // Open rows hold the texts and indices of the old options, so they must go first.
    Close();
    _options = std::move(options);
    SetValueSilently(_value);
}

// The stored index stays as it was set: 7 reads as 2 while there are three options, and as 7 again
// once there are ten.
int Dropdown::Value() const { return _options.empty() ? 0 : Clamp(_value, 0, int(_options.size()) - 1); }

void Dropdown::SetValue(int index) {
    // Clamped values are compared: with three options and the last chosen, setting 5 stores 5 but
    // raises nothing, since both read as 2.
    const int before = Value();
    SetValueSilently(index);
    if (Value() != before) ValueChanged(Value());
}

void Dropdown::SetValueSilently(int index) {
    _value = index;
    if (_label) _label->SetText(_options.empty() ? "" : _options[size_t(Value())]);
}

void Dropdown::OnPointerClick(const PointerEvent& event) {
    if (AcceptsInput()) Open();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Close();
}

// The popup covers the whole canvas, so that a press anywhere but on the list closes it.
void Dropdown::Open() {
    const Ref<Canvas> canvas = Canvas::Of(GetNode());
    if (IsOpen() || _options.empty() || !canvas) return;
    RectTransform& popup = RectTransform::Create("DropdownList", canvas->Root()->GetNode());
    _popup = popup.GetNode();
    const Ref<Canvas> sorting = _popup->AddComponent<Canvas>();
    sorting->SetOverrideSorting(true);
    sorting->SetSortingOrder(PopupSortingOrder);
    // Made before the list, so it lies behind it and does not cover the rows.
    RectTransform::Create("Outside", _popup).GetNode().AddComponent<Button>()->Clicked.Add(this, &Dropdown::Close);

    RectTransform& list = AddList(popup);
    RectTransform& rows = RectTransform::Create("Rows", list.GetNode());
    rows.SetPivot(PointOf(Anchor::Top));
    rows.Place(Vertical, 0, _rowHeight * float(_options.size()));
    for (int index = 0; index < std::ssize(_options); ++index) AddRow(rows, index);

    const Ref<ScrollView> scroll = list.GetNode().AddComponent<ScrollView>();
    scroll->SetContent(rows);
    // The position runs from 1 for the first option down to 0 for the last: the second of five
    // gives 1 - 1/4 = 0.75.
    scroll->SetNormalizedPosition(Vertical, 1 - InverseLerp(0, float(_options.size() - 1), float(Value())));
}

void Dropdown::Close() {
    if (!_popup) return;
    // The list is hidden at once, and _popup is emptied before Destroy is called, so a second
    // Close returns early.
    _popup->SetActive(false);
    Destroy(std::exchange(_popup, {}));
}

// Below the control, or above it where the screen ends too soon.
RectTransform& Dropdown::AddList(RectTransform& popup) {
    // Corners 0 and 2 are opposite ones. Both are measured from the popup's lower left corner,
    // because the list is pinned there.
    const std::array<Vector3, 4> corners = GetRectTransform().WorldCorners();
    const Vector2 origin = popup.LocalRect().Min();
    const Vector2 min = Vector2(popup.InverseTransformPoint(corners[0])) - origin;
    const Vector2 max = Vector2(popup.InverseTransformPoint(corners[2])) - origin;
    // With rows of 80 and at most 6 of them, three options make a list 240 high and ten make one
    // of 480; the rest is reached by scrolling.
    const float height = _rowHeight * float(std::min(int(_options.size()), _mostRows));
    const float below = min.y - ListGap - height;

    RectTransform& list = RectTransform::Create("List", popup.GetNode());
    list.Pin(Anchor::BottomLeft);
    list.SetSizeDelta({max.x - min.x, height});
    // For a list 480 high, a control whose lower edge is at 500 leaves 500 - 6 - 480 = 14, so the
    // list goes below. From 400 it would start at -86, so it goes above, lowered if needed to keep
    // its top inside the popup.
    list.SetAnchoredPosition({min.x, below >= 0 ? below : std::min(max.y + ListGap, popup.Size().y - height)});
    const Ref<Image> panel = list.GetNode().AddComponent<Image>();
    panel->SetColor(_listColor);
    panel->SetRadius(ListRadius);
    return list;
}

void Dropdown::AddRow(RectTransform& rows, int index) {
    RectTransform& row = RectTransform::Create("Option" + std::to_string(index), rows.GetNode());
    row.Place(Vertical, _rowHeight * float(index), _rowHeight);
    const Ref<Image> panel = row.GetNode().AddComponent<Image>();
    panel->SetColor(index == Value() ? _chosenColor : _listColor);
    panel->SetRadius(ListRadius);
    row.GetNode().AddComponent<Button>()->Clicked.Add(this, [this, index] {
        // Closing comes first, so listeners to ValueChanged find the list already closed.
        Close();
        SetValue(index);
    });

    RectTransform& text = RectTransform::Create("Text", row.GetNode());
    text.SetSizeDelta({-2 * RowIndent, 0});
    const Ref<Label> label = text.GetNode().AddComponent<Label>();
    label->SetText(_options[size_t(index)]);
    label->SetAlignment(Anchor::Left);
    if (!_label) return;
    label->SetFontSize(_label->FontSize());
    label->SetColor(_label->GetColor());
}

}
