// The preloader view's entrance and exit.

#include "game/ui/menu/tweens/executive_tween_manager.h"
#include "game/ui/menu/tweens/tween_binders.h"
#include "platform/assets/registry.h"

namespace GameLayer::UserInterface::Panels::Preloader {

// The empty body leaves all behaviour to the base; the binder below names this type as its
// template argument, so the two have to stay paired.
class PreloaderAnimationControl final : public TweenAnimation::Control::SimpleViewAnimationControlBase {};
REGISTER_TYPE(PreloaderAnimationControl)

class PreloaderAnimationBinder final
    : public TweenAnimation::Binder::SimpleViewAnimationBinderBase<PreloaderAnimationControl> {};
REGISTER_TYPE(PreloaderAnimationBinder)

}
