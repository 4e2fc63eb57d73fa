/*
 * Registers the five concrete tween binders; their behaviour comes from the TweenBinderBase
 * template.
 */
#include "game/ui/menu/tweens/tween_binders.h"

#include "platform/assets/registry.h"

namespace GameLayer::UserInterface::Panels::TweenAnimation::Binder {

REGISTER_TYPE(AlphaTweenBinder)
REGISTER_TYPE(NumberTweenBinder)
REGISTER_TYPE(SliderValueTweenBinder)
REGISTER_TYPE(SliderTextTweenBinder)
REGISTER_TYPE(VectorTweenBinder)

}
