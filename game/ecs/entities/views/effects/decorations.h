// What dresses an item's view: a laser sight's beam, a ship's engine trails, and the band of light that sweeps over a
// preview.
#pragma once

#include <vector>

#include "game/ecs/entities/views/view_components.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"

namespace Engine {
class LineRenderer;
class ParticleSystem;
}

namespace GameLayer::GameEntities::Views::Components {

// Its node has a line renderer in local space.
class LaserComponent : public Engine::Component, public GameCore::Entities::Views::ILaserComponent {
public:
    Engine::Vector3 Position() const override { return GetTransform().Position(); }
    Engine::Vector3 ForwardDir() const override { return GetTransform().Forward(); }
    void DrawRayLaser(float distance, bool hitState, Engine::Vector3 normal) override;

    STORED_FIELDS(_hitPoint)

private:
    void OnAwake() override;

    Engine::Ref<Engine::Node> _hitPoint;
    Engine::Ref<Engine::LineRenderer> _lineRenderer;
};

class TrailComponent : public Engine::Component, public GameCore::Entities::Views::ITrailComponent {
public:
    void SwitchTrail(bool active) override { _trail->SetActive(active); }
    void SwitchGlow(bool active) override { _glow->SetActive(active); }
    void SetColor(Engine::Color color) override;
    void ResetColor() override { Paint(_defaultColor); }

    STORED_FIELDS(_trail, _glow, _defaultColor)

private:
    void OnAwake() override;
    void Paint(Engine::Color color);

    Engine::Ref<Engine::Node> _trail;
    Engine::Ref<Engine::Node> _glow;
    Engine::Color _defaultColor{0.2f, 0.68f, 0.83f, 0.6f};
    std::vector<Engine::Ref<Engine::ParticleSystem>> _trailSystem;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _glowSystem;
};

// Moves a target through the model, and tells the shaders where it is after each frame's late updates, while it moves.
class BlinkComponent : public Engine::Component, public GameCore::Entities::Views::IBlinkComponent {
public:
    void Execute() override;

    STORED_FIELDS(_blinkTarget, _blinkShader, _size, _from, _to, _duration, _ease)

private:
    void OnAwake() override { _blinkShader->SetActive(false); }
    void ShowTarget();

    Engine::Ref<Engine::Transform> _blinkTarget;
    Engine::Ref<Engine::Node> _blinkShader;  // shown only during the blink
    float _size = 0;
    Engine::Vector3 _from;
    Engine::Vector3 _to;
    float _duration = 0;
    Tweens::Ease _ease = Tweens::Ease::Unset;
    Tweens::Tween _tween;
    Engine::Subscription _hook;
};

}
