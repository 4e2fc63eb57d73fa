/*
 * Edits one rectangle by pointer movement and paints its state. BordersCalculation copies the
 * present edges into _outerMin and _outerMax; the hit tests and the clamping in Drag and Resize
 * read that copy, while the movement itself is added to the live rectangle. After a move the copy
 * is therefore out of date until BordersCalculation is called again. GetData takes place and size
 * from the rectangle, so neither Drag nor Resize writes to _data.
 */
#include "game/ui/hud/layout_editor/ui_custom_element.h"

#include "platform/assets/registry.h"
#include "platform/canvas/graphics/image.h"
#include "platform/canvas/graphics/label.h"

namespace GameLayer::UserInterface::UIControls::UiCustoms {
namespace {

using Engine::Color;
using Engine::Vector2;

constexpr Color Resting{0.15f, 0.55f, 0.75f, 0.9f};
constexpr Color RestingBand{0.25f, 0.7f, 0.8f, 0.2f};
constexpr Color RestingInside{0.25f, 0.7f, 0.8f, 0.3f};
constexpr Color Lit{0.6f, 0.9f, 1, 0.9f};
constexpr Color LitArea{0.6f, 0.9f, 1, 0.2f};

}

REGISTER_TYPE(UiCustomElement)

void UiCustomElement::Init(std::string key, const ::Common::CustomElementData& dataElement,
                           Engine::Ref<Engine::Sprite> sprite) {
    _key = std::move(key);
    _data = dataElement;
    Engine::RectTransform& rect = GetRectTransform();
    rect.Pin(Engine::Anchor::Center);
    rect.SetSizeDelta(_data.WindowSize());
    rect.SetAnchoredPosition(_data.WindowPosition());
    if (_text) _text->SetText(_data.WindowName());
    if (!_image) return;
    // Tested before the move below, after which sprite can no longer be relied on. Without a
    // sprite the whole image node is switched off.
    _image->GetNode().SetActive(static_cast<bool>(sprite));
    _image->SetSprite(std::move(sprite));
}

::Common::CustomElementData UiCustomElement::GetData() const {
    const Engine::RectTransform& rect = GetRectTransform();
    return {_data.WindowName(), _data.SpriteKey(),   rect.AnchoredPosition(), rect.SizeDelta(),   _data.MinSize(),
            _data.MaxSize(),    _data.IsResizable(), _data.IsAgreedSize(),    _data.IsRotatable()};
}

void UiCustomElement::Reset() {
    // The key, the image and the rectangle keep their values; Init replaces them.
    _data = {};
    if (_text) _text->SetText("");
}

void UiCustomElement::DeSelected() { Paint(Resting, Color::Clear(), Color::Clear(), Color::Clear()); }
void UiCustomElement::Selected() { Paint(Lit, RestingInside, RestingBand, Resting); }
void UiCustomElement::Dragged() { Paint(Lit, LitArea, RestingBand, Resting); }
void UiCustomElement::Scaled() { Paint(Lit, RestingInside, LitArea, Lit); }

void UiCustomElement::Paint(Color frame, Color inner, Color band, Color corners) const {
    // These graphics must be assigned, unlike _text and _image, since enabling the element already
    // paints them.
    _spriteSelected->SetColor(frame);
    _spriteDragged->SetColor(inner);
    _spriteScaled->SetColor(band);
    for (const auto& corner : _spriteScaledCorners) corner->SetColor(corners);
}

void UiCustomElement::BordersCalculation() {
    _outerMin = GetRectTransform().OffsetMin();
    _outerMax = GetRectTransform().OffsetMax();
}

bool UiCustomElement::DragPointDetection(Vector2 pointPos) const {
    // With edges at 0 and 100 and a band of 10, x has to lie strictly between 10 and 90, and y
    // likewise. An element no larger than two bands has no place to drag it by.
    return !ScaleTopPointDetection(pointPos) && !ScaleBotPointDetection(pointPos) &&
           !ScaleRightPointDetection(pointPos) && !ScaleLeftPointDetection(pointPos);
}

Vector2 UiCustomElement::CalculateDeltaConstraints(Vector2 delta, const Engine::Rect& bounds, HeldEdges held) const {
    // Cuts a movement to the room left before the bounds. With the high edge at 90 and the bounds
    // ending at 100, a delta of 25 becomes 10. If only the low edge is held, a positive delta
    // shrinks the element and moves nothing towards the high bound, so it passes uncut.
    const auto limit = [&](Engine::UiAxis axis, bool lowHeld, bool highHeld) {
        if (delta[axis] > 0 && !lowHeld) return std::min(delta[axis], bounds.Max()[axis] - _outerMax[axis]);
        if (delta[axis] < 0 && !highHeld) return std::max(delta[axis], bounds.Min()[axis] - _outerMin[axis]);
        return delta[axis];
    };
    return {limit(Engine::Horizontal, held.Left, held.Right), limit(Engine::Vertical, held.Bot, held.Top)};
}

void UiCustomElement::Drag(Vector2 pointDelta, const Engine::Rect& rootRect) {
    Engine::RectTransform& rect = GetRectTransform();
    // No edge is held here, so both directions are limited and the whole element stays together.
    rect.SetAnchoredPosition(rect.AnchoredPosition() + CalculateDeltaConstraints(pointDelta, rootRect, {}));
}

Vector2 UiCustomElement::CalculateResizeDelta(Vector2 delta, const Engine::Rect& bounds, HeldEdges held) const {
    const bool vertical = held.Top || held.Bot, horizontal = held.Left || held.Right;
    if (!_data.IsAgreedSize()) {
        const Vector2 allowed = CalculateDeltaConstraints(delta, bounds, held);
        return {horizontal || !vertical ? allowed.x : 0, vertical ? allowed.y : 0};
    }
    // An element of agreed size changes by its corners only; one side alone leaves it as it is.
    if (!vertical || !horizontal) return {0, 0};

    // The corner moves along its diagonal, as far as the pointer's larger component goes.
    const float slope = (held.Bot && held.Right) || (held.Top && held.Left) ? -1 : 1;
    // With the bottom right corner held, the slope is -1 and a delta of (10, -4) becomes (10,
    // -10).
    const Vector2 diagonal =
        std::abs(delta.y) > std::abs(delta.x) ? Vector2(slope, 1) * delta.y : Vector2(1, slope) * delta.x;
    const Vector2 allowed = CalculateDeltaConstraints(diagonal, bounds, held);
    // The bounds may have cut one axis more than the other. Taking the shorter length for both,
    // (10, -4) gives (4, -4), so width and height change by the same amount.
    return std::min(std::abs(allowed.x), std::abs(allowed.y)) *
           Vector2(Engine::Sign(allowed.x), Engine::Sign(allowed.y));
}

void UiCustomElement::Resize(Vector2 pointDelta, const Engine::Rect& rootRect, HeldEdges held) {
    if (!_data.IsResizable()) return;
    const Vector2 moved = CalculateResizeDelta(pointDelta, rootRect, held);
    // Moving the left or bottom edge outwards is a negative movement but a positive growth: -8 on
    // the left edge widens by 8.
    const Vector2 growth = moved * Vector2(held.Left ? -1 : 1, held.Bot ? -1 : 1);

    Engine::RectTransform& rect = GetRectTransform();
    Vector2 size = rect.SizeDelta(), centre = rect.AnchoredPosition();
    for (const Engine::UiAxis axis : {Engine::Horizontal, Engine::Vertical}) {
        const float length = size[axis] + growth[axis];
        // A step past a limit is dropped, not shortened: at length 95 with a maximum of 100, a
        // growth of 10 leaves 95.
        if (length < _data.MinSize() || length > _data.MaxSize()) continue;
        size[axis] = length;
        // Half the movement keeps the opposite edge still. From 0 to 100, moving the right edge by
        // 10 gives length 110 and centre 55, so the left edge remains at 0.
        centre[axis] += moved[axis] / 2;
    }
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
}

void UiCustomElement::Rotate(Vector2 pointDelta) {
    // Only the horizontal movement counts, and it is added to the present rotation.
    if (_data.IsRotatable())
        GetTransform().SetLocalRotation(GetTransform().LocalRotation() * Engine::Euler(0, 0, -pointDelta.x));
}

}
