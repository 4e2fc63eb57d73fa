/*
 * Fills a surface with pooled layout elements, lets the pointer select and reshape one of them,
 * and hands the resulting layout back on request. A click chooses the element; a later press on it
 * or on empty space grasps it, the start of the drag fixes one gesture, and each drag event
 * applies that gesture until the drag ends. The selection and the gesture are the state these
 * handlers share, and clearing the content resets both. The binder connects filling, reading and
 * resetting to context keys.
 */
#include "game/ui/hud/layout_editor/ui_custom_control.h"

#include "platform/assets/registry.h"
#include "platform/render/screen.h"

namespace GameLayer::UserInterface::UIControls::UiCustoms {
namespace {

// Goes by what was under the finger when it went down, so the answer stays the same while the
// finger slides. Null means empty space or something that is not an element.
Engine::Ref<UiCustomElement> PressedElement(const Engine::PointerEvent& event) {
    return event.PressHit ? event.PressHit->GetComponent<UiCustomElement>() : nullptr;
}

}

REGISTER_TYPE(UiCustomControl)
REGISTER_TYPE(UiCustomBinder)
REGISTER_TYPE(UiCustomControlTest)

void UiCustomControl::FillContent(const UiLayoutWithSprites& data) {
    // The pool is made on the first filling and kept for later ones, as it needs the stored
    // template.
    if (!_pool) _pool.emplace(_template, GetRectTransform(), GetRectTransform());
    for (const auto& [key, entry] : data) {
        UiCustomElement& element = *_elements.emplace_back(_pool->Rent());
        element.Init(key, entry.first, entry.second);
        element.ToLast();
    }
    _dataElements = {};
}

const UiLayout& UiCustomControl::GetData() {
    // Entries are written by key, so if two fillings brought the same key, the later element's
    // data wins.
    for (const auto& element : _elements) _dataElements[element->Key()] = element->GetData();
    return _dataElements;
}

void UiCustomControl::ResetContent() {
    for (const auto& element : std::exchange(_elements, {})) {
        // A reference may be empty if its element was destroyed elsewhere; such a one cannot go
        // back to the pool.
        if (!element) continue;
        element->Reset();
        _pool->Return(element);
    }
    _dataElements = {};
    _selectedElement = nullptr;
    _gesture = Gesture::None;
}

// Elements that are still shown go too, or they would stand untracked beside the next filling.
void UiCustomControl::OnDisable() {
    for (const auto& element : std::exchange(_elements, {})) {
        if (element) Engine::Destroy(element->GetNode());
    }
    // The list is already empty here, so this only clears the data, the selection and the gesture.
    ResetContent();
    if (_pool) _pool->Clear(false);
}

Engine::Vector2 UiCustomControl::ToLocal(Engine::Vector2 screenPoint) const {
    return GetTransform().InverseTransformPoint({screenPoint, 0});
}

bool UiCustomControl::GraspSelected(const Engine::PointerEvent& event, Engine::Vector2 point) {
    const Engine::Ref<UiCustomElement> hit = PressedElement(event);
    // A press on another element is refused, while one on empty space still acts on the selected
    // element, which is how a turn begins.
    if (!_selectedElement || (hit && hit != _selectedElement)) return false;
    // The zones are tested against the borders, so these have to be brought up to date first.
    _selectedElement->BordersCalculation();
    _selectedElement->DragPointDetection(point) ? _selectedElement->Dragged() : _selectedElement->Scaled();
    return true;
}

void UiCustomControl::OnPointerDown(const Engine::PointerEvent& event) {
    // Only the change of colours is wanted here, so the result is ignored; OnBeginDrag chooses the
    // gesture.
    GraspSelected(event, ToLocal(event.Position));
}

void UiCustomControl::OnPointerUp(const Engine::PointerEvent&) {
    if (_selectedElement) _selectedElement->Selected();
}

void UiCustomControl::OnPointerClick(const Engine::PointerEvent& event) {
    _gesture = Gesture::None;
    const Engine::Ref<UiCustomElement> hit = PressedElement(event);
    // A tap on empty space or on the selected element keeps the selection.
    if (!hit || hit == _selectedElement) return;
    if (_selectedElement) _selectedElement->DeSelected();
    _selectedElement = hit;
    hit->Selected();
}

// The zone is that of the press: a quick finger has left the narrow band by the time its drag begins.
void UiCustomControl::OnBeginDrag(const Engine::PointerEvent& event) {
    const Engine::Vector2 point = ToLocal(event.PressPosition);
    _gesture = Gesture::None;
    if (!GraspSelected(event, point)) return;
    const UiCustomElement& element = *_selectedElement;
    // The held edges are fixed for the whole drag, so the same ones follow the finger even after
    // it leaves the band. A press in a corner can hold two. The values fill HeldEdges by position:
    // top, bottom, right, left.
    _heldEdges = {element.ScaleTopPointDetection(point), element.ScaleBotPointDetection(point),
                  element.ScaleRightPointDetection(point), element.ScaleLeftPointDetection(point)};
    // GraspSelected has ruled out other elements, so a pressed element here is the selected one,
    // and none means empty space.
    _gesture = !PressedElement(event)              ? Gesture::Turn
               : element.DragPointDetection(point) ? Gesture::Move
                                                   : Gesture::Resize;
}

void UiCustomControl::OnDrag(const Engine::PointerEvent& event) {
    if (!_selectedElement || _gesture == Gesture::None) return;
    // Converts screen pixels to reference units, each axis by itself: on a 960 by 540 screen with
    // the 1920 by 1080 reference, a move of {10, 5} becomes {20, 10}.
    const Engine::Vector2 delta = event.Delta * _refResolution / Engine::Vector2(Engine::Screen::Size());
    const Engine::Rect bounds = GetRectTransform().LocalRect();
    _selectedElement->BordersCalculation();
    if (_gesture == Gesture::Turn) _selectedElement->Rotate(delta);
    if (_gesture == Gesture::Move) _selectedElement->Drag(delta, bounds);
    if (_gesture == Gesture::Resize) _selectedElement->Resize(delta, bounds, _heldEdges);
}

void UiCustomControl::OnEndDrag(const Engine::PointerEvent& event) {
    _gesture = Gesture::None;
    // Gives the element its selected look back in place of the colours of the grasped zone.
    OnPointerUp(event);
}

void UiCustomBinder::OnBind(GameCore::UserInterfaceFramework::DataBinding::BindContext&) {
    using GameCore::UserInterfaceFramework::DataBinding::IsValidKey;
    // With any key missing nothing is bound at all, not even the keys that are valid.
    if (!IsValidKey(_fillKey) || !IsValidKey(_requestKey) || !IsValidKey(_responseKey) || !IsValidKey(_resetKey))
        return;
    UiCustomControl* const control = &Own<UiCustomControl>();
    Binds().Signal<UiLayoutWithSprites>(_fillKey, control, &UiCustomControl::FillContent);
    Binds().Signal(_resetKey, control, &UiCustomControl::ResetContent);
    // Sends a copy, because GetData returns a reference to a member that the next filling or reset
    // empties.
    Binds().Signal(_requestKey, control,
                   [this, control] { _responseDataCommand.Execute(UiLayout(control->GetData())); });
    Binds().Trigger(_responseKey, _responseDataCommand);
}

void UiCustomControlTest::OnEnable() {
    UiLayoutWithSprites data;
    data["test"].first = {"Window 1", "", {0, 0}, {250, 250}, 200, 300, true, true, true};
    _control->FillContent(data);
}

void UiCustomControlTest::OnDisable() {
    // The control may already be gone when this component is disabled.
    if (_control) _control->ResetContent();
}

}
