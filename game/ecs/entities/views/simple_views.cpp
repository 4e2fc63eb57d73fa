/*
 * Applies entity changes to the scene: scales a node, switches nodes on and off and fades an
 * outline. ApplyScale combines the last scale and multiplier received, so the two may arrive in
 * either order.
 */
#include "game/ecs/entities/views/simple_views.h"

#include "platform/assets/registry.h"
#include "platform/render/mesh_renderer.h"

namespace GameLayer::GameEntities::Views {

REGISTER_TYPE(TransformEntityView)
REGISTER_TYPE(ScaleEntityView)
REGISTER_TYPE(VisibilityController)

void ScaleEntityView::OnScaleChanged(Engine::Vector3 value) {
    _curScale = value;
    ApplyScale();
}

void ScaleEntityView::OnScaleMultiplierChanged(float value) {
    _scaleMtp = value;
    ApplyScale();
}

void ScaleEntityView::ApplyScale() {
    // Scale 2, multiplier 3 and mask 0.5 give 2 + (6 - 2) * 0.5 = 4; a mask of 0 leaves 2, a mask
    // of 1 gives 6.
    GetTransform().SetLocalScale(_curScale + (_curScale * _scaleMtp - _curScale) * _scaleMtpMask);
}

void VisibilityController::OnAwake() {
    if (!_root) _root = GetNode();
}

}

namespace GameLayer::GameEntities::Views::Components {

REGISTER_TYPE(ActivationEntityView)
REGISTER_TYPE(AudioListenerEntityTargetView)
REGISTER_TYPE(AnimatedOutlineComponent)

void ActivationEntityView::SetActiveState(bool active) {
    for (const auto& node : _affectedObjects) {
        if (node) node->SetActive(active);
    }
}

void AnimatedOutlineComponent::Play() {
    // A fade still running would go on writing the width against the new one.
    _animationTween.Kill();
    _outlineValue = _animationMaxValue;
    _animationTween = Tweens::To(
                          this, [this] { return _outlineValue; }, [this](float width) { SetOutlineValue(width); }, 0.0f,
                          _animationDuration)
                          .SetEase(_animationEase);
}

void AnimatedOutlineComponent::SetOutlineValue(float width) {
    _outlineValue = width;
    _outline->SetWidth(width);
}

}
