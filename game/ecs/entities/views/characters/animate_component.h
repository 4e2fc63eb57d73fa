// The view components that stand between a system and an animator.
#pragma once

#include "game/ecs/entities/views/view_components.h"
#include "platform/scene/node.h"

namespace Engine {
class Animator;
class AnimatorController;
}

namespace GameLayer::GameEntities::Views::Components {

// Views are pooled, so it resets its animator both when it is rented and when it is returned.
class AnimateComponentBase : public Engine::Component, public GameCore::Entities::Views::IAnimateComponent {
public:
    bool AutoAnimate() const final { return _autoAnimate; }
    void DoAnimate(float deltaTime) override;
    void SetAutoAnimate(bool autoAnimate) final;
    void SetTrigger(const std::string& key) final;
    void ResetTrigger(const std::string& key) final;
    void SwitchState(const std::string& key, bool state) final;
    void PlayState(const std::string& key) final;
    void ResetState() override;

    STORED_FIELDS(_animator, _autoAnimate)

protected:
    AnimateComponentBase() = default;

    void OnAwake() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Ref<Engine::Animator> _animator;

private:
    bool _autoAnimate = false;
    bool _animatorStateCache = false;
};

// One character serves the match and the menu, with another set of animations in each.
class EntityAnimatorView : public Engine::Component, public virtual GameCore::Entities::Views::IEntityViewComponent {
public:
    void SwitchCurrentController(bool toGame);

    STORED_FIELDS(_animator, _gameAnimatorController, _menuAnimatorController)

private:
    void OnAwake() override;

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::AnimatorController> _gameAnimatorController;
    Engine::Ref<Engine::AnimatorController> _menuAnimatorController;
};

}
