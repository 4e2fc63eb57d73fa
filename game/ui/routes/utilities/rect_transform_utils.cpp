/*
 * Resizes rectangles through their anchors and size delta, and finds where they lie on the screen.
 * The edge functions share AttachToEdge, which first stretches the rectangle over its parent to
 * learn the parent's size. The screen rectangle overloads narrow down step by step: from the
 * rectangle to its canvas, from the canvas to its camera, and from there to two opposite corners.
 * Overlaps compares two such results, so both are seen through the same camera.
 */
#include "game/ui/routes/utilities/rect_transform_utils.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/events/pointer_event.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"

namespace Utility::UserInterface::RectTransformUtils {
namespace {

using Engine::Canvas;
using Engine::CanvasMode;

// The pivot lies on the edge, and so says where both anchors go along the axis.
RectTransform& AttachToEdge(RectTransform& target, Engine::UiAxis axis, Vector2 pivot, float rate) {
    Vector2 min(0), max(1), size(0);
    min[axis] = max[axis] = pivot[axis];
    // Once stretched with no size delta, the rectangle is as large as its parent, so this must be
    // read before the anchors below change. SetSizeFromRight with rate 0.25 in a parent 800 wide
    // gives anchors (1, 0) to (1, 1) and a size delta of (200, 0).
    size[axis] = SetFullSize(target).Size()[axis] * rate;
    target.SetAnchorMin(min);
    target.SetAnchorMax(max);
    target.SetPivot(pivot);
    target.SetSizeDelta(size);
    return target;
}

}

RectTransform& SetFullSize(RectTransform& self) {
    self.SetSizeDelta({0, 0});
    self.SetAnchorMin({0, 0});
    self.SetAnchorMax({1, 1});
    self.SetPivot({0.5f, 0.5f});
    return self;
}

void SetSize(RectTransform& target, Vector2 newSize) {
    // Size less size delta is the part that comes from the anchors, so this holds for stretched
    // rectangles too: delta -100 and size 300, resized to 250, gives -100 - 300 + 250 = -150.
    target.SetSizeDelta(target.SizeDelta() - target.Size() + newSize);
}

RectTransform& SetSizeFromLeft(RectTransform& target, float rate) {
    return AttachToEdge(target, Engine::Horizontal, {0, 1}, rate);
}
RectTransform& SetSizeFromRight(RectTransform& target, float rate) {
    return AttachToEdge(target, Engine::Horizontal, {1, 1}, rate);
}
RectTransform& SetSizeFromTop(RectTransform& target, float rate) {
    return AttachToEdge(target, Engine::Vertical, {0, 1}, rate);
}
RectTransform& SetSizeFromBottom(RectTransform& target, float rate) {
    return AttachToEdge(target, Engine::Vertical, {0, 0}, rate);
}

void SetOffset(RectTransform& self, float left, float top, float right, float bottom) {
    self.SetOffsetMin({left, top});
    self.SetOffsetMax({right, bottom});
}

void ReScaleHeightRect(RectTransform& rect, float screenHeight, float screenWidth, Vector2 referenceResolution) {
    // A 1920 by 1080 reference on a 2400 by 1080 screen gives 1.78 / 2.22, a scale of 0.8.
    const float scale = (referenceResolution.x / referenceResolution.y) / (screenWidth / screenHeight);
    rect.SetLocalScale({scale, scale, 0});
}

Vector2 ConvertPointerPosition(const RectTransform& rect, const Engine::PointerEvent& pointerData) {
    return rect.ScreenToLocal(pointerData.Position, pointerData.PressCamera.Get()).value_or(Vector2(0));
}

bool Contains(const RectTransform& self, Vector2 screenPos) {
    const Engine::Ref<Canvas> canvas = Canvas::Of(self.GetNode());
    if (canvas->Mode() != CanvasMode::Camera) return self.ContainsScreenPoint(screenPos);
    // A camera canvas whose camera is not set contains no point.
    return canvas->WorldCamera() && self.ContainsScreenPoint(screenPos, canvas->WorldCamera().Get());
}

bool Overlaps(const RectTransform& targetA, const RectTransform& targetB, const Engine::Camera& camera) {
    return GetScreenRect(targetA, camera).Overlaps(GetScreenRect(targetB, camera));
}

Rect GetScreenRect(const RectTransform& target) {
    const Engine::Ref<Canvas> canvas = Canvas::Of(target.GetNode());
    return canvas ? GetScreenRect(target, *canvas) : Rect{};
}

Rect GetScreenRectByRootCanvas(const RectTransform& target) {
    const Engine::Ref<Canvas> canvas = Canvas::Of(target.GetNode());
    // For a nested canvas the mode and camera are read from the outermost one instead of the
    // nearest.
    return canvas ? GetScreenRect(target, *canvas->Root()) : Rect{};
}

Rect GetScreenRect(const RectTransform& target, Canvas& canvas) {
    if (canvas.Mode() != CanvasMode::Overlay)
        return canvas.WorldCamera() ? GetScreenRect(target, *canvas.WorldCamera()) : Rect{};
    const auto corners = target.WorldCorners();
    // On an overlay canvas, world positions serve as pixels directly, with corners 0 and 2 as the
    // minimum and maximum.
    return Rect::FromMinMax(corners[0], corners[2]);
}

Rect GetScreenRect(const RectTransform& target, const Engine::Camera& camera) {
    const auto corners = target.WorldCorners();
    return Rect::FromMinMax(camera.WorldToScreenPoint(corners[0]), camera.WorldToScreenPoint(corners[2]));
}

Rect RectTransformToScreenSpace(const RectTransform& transform) {
    const Vector2 size = transform.Size() * Vector2(transform.LossyScale());
    const Vector2 position = transform.Position(), pivot = transform.Pivot();
    // Position is measured from below, so the top edge is subtracted from the screen height: at
    // height 1080, y 300, size 200 and pivot 0.5 the result is 1080 - 300 - 100 = 680.
    return {position.x - size.x * pivot.x, float(Engine::Screen::Height()) - position.y - size.y * (1 - pivot.y),
            size.x, size.y};
}

}
