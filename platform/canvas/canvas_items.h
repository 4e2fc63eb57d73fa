#pragma once

#include <optional>
#include <vector>

#include "platform/base/maths.h"

namespace Engine {

class Camera;
class Graphic;
class RectTransform;

// Something on a canvas that is drawn or takes hits, with all that it inherits from above. Good until the tree changes.
struct CanvasItem {
    RectTransform* Rectangle = nullptr;
    Graphic* Picture = nullptr;  // none: a pointer handler's bare rectangle
    Camera* View = nullptr;      // none: an overlay
    std::optional<Rect> Clip;    // in screen pixels
    Color Tint = Color::White();
    float PixelsPerUnit = 1;
    int Order = 0;
    bool TakesHits = true;

    // Nothing for a point behind the camera.
    std::optional<Vector2> ToScreen(Vector3 worldPoint) const;
    Rect ScreenBounds() const;
    bool IsHitAt(Vector2 screenPoint) const;
};

// The items of all canvases from the back to the front. Drawing and hit tests share this walk, so they always agree.
void CollectCanvasItems(std::vector<CanvasItem>& items);

// Those of the items above that are hit at a point of the screen, in the same order.
void CollectCanvasHits(Vector2 screenPoint, std::vector<CanvasItem>& hits);

}
