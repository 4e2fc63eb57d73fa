/*
 * Turns a tween's linear progress into eased progress. Evaluate settles the ends and the special
 * cases, then works out a family and a form from the number of the ease, and Mirror derives that
 * form from the family's "in" curve. This rests on the enumeration listing in, out and in-out for
 * each family, in the order of the table.
 */
#include "platform/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Tweens {
namespace {

using Curve = float (*)(float);

constexpr float HalfTurn = std::numbers::pi_v<float>;

float OutBounceCurve(float t) {
    constexpr float Steepness = 7.5625f;
    constexpr float Unit = 1.0f / 2.75f;
    const auto arc = [t](float centre, float floor) { return Steepness * (t - centre) * (t - centre) + floor; };
    // The arcs meet at height 1: 7.5625 is 2.75 squared, so the first one reaches 1 exactly where
    // t is 1 / 2.75.
    if (t < Unit) return arc(0.0f, 0.0f);
    if (t < 2.0f * Unit) return arc(1.5f * Unit, 0.75f);
    if (t < 2.5f * Unit) return arc(2.25f * Unit, 0.9375f);
    return arc(2.625f * Unit, 0.984375f);
}

// The "in" form of each family, in the order of the enumeration; "out" and "in-out" are mirrored from it.
constexpr std::array<Curve, 10> Families = {
    [](float t) { return 1.0f - std::cos(t * HalfTurn / 2.0f); },
    [](float t) { return t * t; },
    [](float t) { return t * t * t; },
    [](float t) { return t * t * t * t; },
    [](float t) { return t * t * t * t * t; },
    [](float t) { return std::exp2(10.0f * (t - 1.0f)); },
    [](float t) { return 1.0f - std::sqrt(1.0f - t * t); },
    [](float t) { return -std::exp2(10.0f * (t - 1.0f)) * std::sin((t - 1.075f) * 2.0f * HalfTurn / 0.3f); },
    [](float t) { return t * t * (2.70158f * t - 1.70158f); },
    [](float t) { return 1.0f - OutBounceCurve(1.0f - t); },
};

// Form 0 is "in", 1 "out", 2 "in-out".
float Mirror(Curve in, int form, float t) {
    if (form == 0) return in(t);
    if (form == 1) return 1.0f - in(1.0f - t);
    return t < 0.5f ? in(2.0f * t) / 2.0f : 1.0f - in(2.0f - 2.0f * t) / 2.0f;
}

// There, back and there again.
float FlashWave(float t) { return 1.0f - std::abs(std::fmod(3.0f * t, 2.0f) - 1.0f); }

}  // namespace

float Evaluate(Ease ease, float time) {
    // Written as a negation so that NaN gives 0 as well.
    if (!(time > 0.0f)) return 0.0f;
    if (time >= 1.0f) return 1.0f;
    if (ease == Ease::Linear) return time;
    if (ease == Ease::Flash) return FlashWave(time);
    if (ease > Ease::Flash && ease <= Ease::InOutFlash) {
        return Mirror(Families[1], static_cast<int>(ease) - static_cast<int>(Ease::InFlash), FlashWave(time));
    }
    // Unset and numbers outside the enumeration would otherwise index outside the table.
    if (ease < Ease::InSine || ease > Ease::InOutBounce) ease = DefaultEase;
    // OutQuad is 6 and InSine is 2, so index 4 gives family 1 and form 1.
    const int index = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
    return Mirror(Families[index / 3], index % 3, time);
}

}  // namespace Tweens
