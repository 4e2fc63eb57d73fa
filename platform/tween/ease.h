// The easing curves: how a tween's progress follows its time. The numbers are stored in content and stay as they are.
#pragma once

#include <cstdint>

#include "platform/base/enum_names.h"

namespace Tweens {

enum class Ease : std::int32_t {
    Unset = 0,  // stands for DefaultEase
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

ENUM_NAMES(Ease, Unset, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
           InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc,
           InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack, InBounce, OutBounce, InOutBounce,
           Flash, InFlash, OutFlash, InOutFlash)

inline constexpr Ease DefaultEase = Ease::OutQuad;

// Progress at `time`, which is clamped to 0..1. Exactly 0 at the start and 1 at the end; elastic and back curves
// overshoot in between.
float Evaluate(Ease ease, float time);

}  // namespace Tweens
