// One control for each property that a view can animate. A change always starts from its own source value.
#pragma once

#include "game/ui/routes/tweens/tween_control.h"

namespace Engine {
class CanvasGroup;
class Label;
class Slider;
}

namespace GameLayer::UserInterface::Panels::TweenAnimation {

namespace TweenData = GameCore::UserInterfaceFramework::TweenAnimation::Data;

namespace Control {

using GameCore::UserInterfaceFramework::TweenAnimation::Control::ITweenControl;
using GameCore::UserInterfaceFramework::TweenAnimation::Control::TweenControlBase;
using GameCore::UserInterfaceFramework::TweenAnimation::Control::VectorTweenControlBase;

class AlphaTweenControl final : public TweenControlBase<Engine::CanvasGroup, TweenData::AlphaChangeInfo> {
    Tweens::Tween ConstructChange(Engine::CanvasGroup& component, const TweenData::AlphaTweenData& change) override;
};

// This and the two slider controls never loop.
class NumberTweenControl final : public TweenControlBase<Engine::Label, TweenData::NumberChangeInfo> {
    Tweens::Tween ConstructChange(Engine::Label& component, const TweenData::NumberTweenData& change) override;
};

class SliderValueTweenControl final : public TweenControlBase<Engine::Slider, TweenData::SliderValueChangeInfo> {
public:
    static float GetTempSliderValue(float value, float maxValue) { return value / maxValue; }

private:
    Tweens::Tween ConstructChange(Engine::Slider& component, const TweenData::SliderTweenData& change) override;
};

// Shows "value / maximum".
class SliderTextTweenControl final : public TweenControlBase<Engine::Label, TweenData::SliderTextChangeInfo> {
    Tweens::Tween ConstructChange(Engine::Label& component, const TweenData::SliderTweenData& change) override;
};

// The anchored position; z is ignored.
class PositionTweenControl final : public VectorTweenControlBase {
    Tweens::Tween DoAnimate(Engine::RectTransform& component, const TweenData::VectorTweenData& change) override;
};

// Euler degrees, by the shortest way.
class RotationTweenControl final : public VectorTweenControlBase {
    Tweens::Tween DoAnimate(Engine::RectTransform& component, const TweenData::VectorTweenData& change) override;
};

class ScaleTweenControl final : public VectorTweenControlBase {
    Tweens::Tween DoAnimate(Engine::RectTransform& component, const TweenData::VectorTweenData& change) override;
};

}
}
