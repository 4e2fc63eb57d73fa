/*
 * Draws a laser beam, colours trail particles and feeds a blink's position to the shaders. The
 * laser and the trail act only when called, while a blink runs on after Execute: a tween moves the
 * target, a late-update hook writes it to global shader vectors, and the tween's completion hides
 * the shader node and ends the hook.
 */
#include "game/ecs/entities/views/effects/decorations.h"

#include "platform/assets/registry.h"
#include "platform/base/loop.h"
#include "platform/render/flat_renderers.h"
#include "platform/render/particle_system.h"
#include "platform/render/shader.h"
#include "platform/tween/transform_tweens.h"

namespace GameLayer::GameEntities::Views::Components {

using namespace Engine;

namespace {

constexpr float HitPointLift = 0.03f;
constexpr int AfterLateUpdates = 100;  // with the components' own
constexpr float TrailAlpha = 0.6f;
const PropertyId BlinkPosition = Shader::PropertyToId("BlinkPosition");
const PropertyId BlinkDirection = Shader::PropertyToId("BlinkDirection");

}

REGISTER_TYPE(LaserComponent)
REGISTER_TYPE(TrailComponent)
REGISTER_TYPE(BlinkComponent)

void LaserComponent::OnAwake() { _lineRenderer = GetComponent<LineRenderer>(); }

void LaserComponent::DrawRayLaser(float distance, bool hitState, Vector3 normal) {
    const Vector3 start = GetTransform().LocalPosition();
    const Vector3 end = start + Axis::Forward * distance;
    _lineRenderer->SetPositions(std::array{start, end});
    _hitPoint->SetActive(hitState);
    if (!hitState) return;
    Transform& spot = _hitPoint->GetTransform();
    spot.SetForward(-normal);
    // The turn above has to come first: in the turned spot's own space a unit normal points
    // straight back, so the lift shortens the reach. With start at the origin and distance 5, the
    // spot sits at 4.97.
    spot.SetLocalPosition(end + spot.InverseTransformDirection(normal) * HitPointLift);
}

void TrailComponent::OnAwake() {
    _trailSystem = _trail->GetComponentsInChildren<ParticleSystem>();
    _glowSystem = _glow->GetComponentsInChildren<ParticleSystem>();
}

// Replaces the caller's alpha, so an opaque colour is painted at 0.6. ResetColor keeps the alpha
// stored with the default colour.
void TrailComponent::SetColor(Color color) { Paint(color.WithAlpha(TrailAlpha)); }

void TrailComponent::Paint(Color color) {
    for (const Ref<ParticleSystem>& system : _glowSystem) system->SetStartColor(color);
    for (const Ref<ParticleSystem>& system : _trailSystem) system->SetStartColor(color);
}

void BlinkComponent::Execute() {
    // The old tween has to go first: its completion callback hides the shader node and disposes
    // the hook, which would undo the lines below if it ran after them.
    _tween.Kill(true);
    _blinkShader->SetActive(true);
    _blinkTarget->SetLocalPosition(_from);
    _tween = Tweens::LocalMove(*_blinkTarget, _to, _duration).SetEase(_ease).OnComplete(this, [this] {
        _blinkShader->SetActive(false);
        _hook.Dispose();
    });
    _hook = Loop::On(
        Phase::LateUpdate, this, [this] { ShowTarget(); }, AfterLateUpdates);
}

void BlinkComponent::ShowTarget() {
    if (!_tween.IsActive() || !IsActiveAndEnabled()) return;
    Shader::Globals().SetVector(BlinkPosition, {_blinkTarget->Position(), 0});
    // A size of 2 gives a vector half as long as Forward. At or below Epsilon the division is
    // skipped and the global keeps its last value.
    if (_size > Epsilon) Shader::Globals().SetVector(BlinkDirection, {_blinkTarget->Forward() / _size, 0});
}

}
