// The small view components: each follows one thing about its entity, or offers one thing to a system.
#pragma once

#include <vector>

#include "game/ecs/entities/views/view_components.h"
#include "game/ecs/model/listeners.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"

namespace Engine {
class Outline;
}

namespace GameLayer::GameEntities::Views {

using GameCore::Entities::Views::IEntityViewComponent;

// Copies the entity's pose to the node in world space, whatever the node's parent is.
class TransformEntityView : public Engine::Component,
                            public virtual IEntityViewComponent,
                            public IPositionListener,
                            public IRotationListener {
public:
    void OnPositionChanged(Engine::Vector3 worldPoint) override { GetTransform().SetPosition(worldPoint); }
    void OnRotationChanged(Engine::Quaternion quaternion) override { GetTransform().SetRotation(quaternion); }
};

class ScaleEntityView : public Engine::Component,
                        public virtual IEntityViewComponent,
                        public IScaleListener,
                        public IScaleMultiplierListener {
public:
    void OnScaleChanged(Engine::Vector3 value) override;
    void OnScaleMultiplierChanged(float value) override;

    STORED_FIELDS(_scaleMtpMask)

private:
    // Starts from the scale that the node has on waking, so a multiplier that arrives before any
    // scale is applied to that one.
    void OnAwake() override { _curScale = GetTransform().LocalScale(); }
    void ApplyScale();

    Engine::Vector3 _scaleMtpMask{1, 1, 1};  // how much of the multiplier each axis takes
    Engine::Vector3 _curScale;
    // 1 is neutral: until another multiplier arrives, the mask has no effect.
    float _scaleMtp = 1;
};

class VisibilityController : public Engine::Component,
                             public virtual IEntityViewComponent,
                             public IViewVisibilityListener {
public:
    void OnViewVisibilityChanged(bool isVisible) override { _root->SetActive(isVisible); }

    STORED_FIELDS(_root)

private:
    void OnAwake() override;

    // The node to switch; when none is stored, OnAwake takes the component's own node.
    Engine::Ref<Engine::Node> _root;
};

}

namespace GameLayer::GameEntities::Views::Components {

// Parts of a view that stay off until a system has put the view in its place.
class ActivationEntityView : public Engine::Component, public virtual IEntityViewComponent {
public:
    void SetActiveState(bool active);

    STORED_FIELDS(_affectedObjects)

private:
    // Switches the parts off along with the view, so that they do not show at once when it is next
    // enabled.
    void OnDisable() override { SetActiveState(false); }

    // May hold empty entries, which SetActiveState skips.
    std::vector<Engine::Ref<Engine::Node>> _affectedObjects;
};

class AudioListenerEntityTargetView : public Engine::Component,
                                      public GameCore::Entities::Characters::IAudioListenerEntityView {
public:
    // The transform itself, so whoever holds it sees the node's current pose.
    Engine::Transform& ViewTransform() const override { return GetTransform(); }
};

// The outline that flares up and fades when a character is hit.
class AnimatedOutlineComponent : public Engine::Component, public virtual IEntityViewComponent {
public:
    // Starts at the full width and fades to 0; another call during a fade starts over from the
    // full width.
    void Play();

    STORED_FIELDS(_outline, _animationEase, _animationDuration, _animationMaxValue)

private:
    void SetOutlineValue(float width);

    // Has to be stored in the template: nothing here looks for one, and SetOutlineValue relies on
    // it.
    Engine::Ref<Engine::Outline> _outline;
    Tweens::Ease _animationEase = Tweens::Ease::Unset;
    float _animationDuration = 0;
    float _animationMaxValue = 0;
    // The current width, which the tween reads through its getter and moves towards 0.
    float _outlineValue = 0;
    Tweens::Tween _animationTween;
};

}
