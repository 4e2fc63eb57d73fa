// Named anchors and pivots of a rectangle, set at once or by a tween. The numbers are stored in saved layouts.
#pragma once

#include "platform/base/enum_names.h"
#include "platform/tween/tween.h"

namespace Engine {
class RectTransform;
}

namespace Utility::UserInterface::AnchorPresets {

enum class AnchorPresets : std::int32_t {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
    BottomStretch,  // has no anchors of its own
    VertStretchLeft,
    VertStretchRight,
    VertStretchCenter,
    HorStretchTop,
    HorStretchMiddle,
    HorStretchBottom,
    StretchAll
};
ENUM_NAMES(AnchorPresets, TopLeft, TopCenter, TopRight, MiddleLeft, MiddleCenter, MiddleRight, BottomLeft, BottomCenter,
           BottomRight, BottomStretch, VertStretchLeft, VertStretchRight, VertStretchCenter, HorStretchTop,
           HorStretchMiddle, HorStretchBottom, StretchAll)

// A grid of three by three, row by row from the top left.
enum class PivotPreset : std::int32_t {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};
ENUM_NAMES(PivotPreset, TopLeft, TopCenter, TopRight, MiddleLeft, MiddleCenter, MiddleRight, BottomLeft, BottomCenter,
           BottomRight)

namespace RectTransformExtensions {

Engine::Vector2 PivotOffset(PivotPreset preset);
void SetPivot(Engine::RectTransform& source, PivotPreset preset);

// Also sets the anchored position. A preset without anchors leaves them as they are.
void SetAnchor(Engine::RectTransform& source, AnchorPresets align, int offsetX = 0, int offsetY = 0);

// Answers the tween of the anchored position. A preset without anchors moves both to (0, 0).
::Tweens::Tween SetTweenAnchor(Engine::RectTransform& source, AnchorPresets align, float offsetX, float offsetY,
                               float duration, ::Tweens::Ease ease);
::Tweens::Tween SetTweenPivot(Engine::RectTransform& source, PivotPreset preset, float duration, ::Tweens::Ease ease);

// Mirror a corner or edge together with the offset from it.
void FlipHorizontal(PivotPreset& preset, Engine::Vector2& offset);
void FlipVertical(PivotPreset& preset, Engine::Vector2& offset);

}
}
