// Sizes of rectangles, and where they lie on the screen for every kind of canvas.
#pragma once

#include "platform/canvas/rect_transform.h"

namespace Engine {
class Canvas;
struct PointerEvent;
}

namespace Utility::UserInterface::RectTransformUtils {

using Engine::Rect;
using Engine::RectTransform;
using Engine::Vector2;

RectTransform& SetFullSize(RectTransform& self);

inline Vector2 GetSize(const RectTransform& target) { return target.Size(); }
inline float GetSizeX(const RectTransform& rect) { return rect.Size().x; }
inline float GetSizeY(const RectTransform& rect) { return rect.Size().y; }

// The pivot stays where it is.
void SetSize(RectTransform& target, Vector2 newSize);

// Attach the rectangle to one edge of its parent, covering `rate` of it.
RectTransform& SetSizeFromLeft(RectTransform& target, float rate);
RectTransform& SetSizeFromRight(RectTransform& target, float rate);
RectTransform& SetSizeFromTop(RectTransform& target, float rate);
RectTransform& SetSizeFromBottom(RectTransform& target, float rate);

// `top` lands on the lower edge and `bottom` on the upper one.
void SetOffset(RectTransform& self, float left, float top, float right, float bottom);

// Scales by the reference's aspect ratio over the screen's.
void ReScaleHeightRect(RectTransform& rect, float screenHeight, float screenWidth, Vector2 referenceResolution);

// Zero when the pointer misses the rectangle's plane.
Vector2 ConvertPointerPosition(const RectTransform& rect, const Engine::PointerEvent& pointerData);

bool Contains(const RectTransform& self, Vector2 screenPos);
bool Overlaps(const RectTransform& targetA, const RectTransform& targetB, const Engine::Camera& camera);

// In pixels from the bottom-left corner; all zero without a canvas, or without the camera that the canvas needs.
Rect GetScreenRect(const RectTransform& target);
Rect GetScreenRectByRootCanvas(const RectTransform& target);
Rect GetScreenRect(const RectTransform& target, Engine::Canvas& canvas);
Rect GetScreenRect(const RectTransform& target, const Engine::Camera& camera);

// In pixels from the TOP-left corner.
Rect RectTransformToScreenSpace(const RectTransform& transform);
inline Rect GetScreenRectScaleBased(const RectTransform& transform) { return RectTransformToScreenSpace(transform); }

}
