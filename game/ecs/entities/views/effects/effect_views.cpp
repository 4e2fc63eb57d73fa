/*
 * Plays and clears the particles, lines and decal materials of views that come and go. Bullet
 * particles restart when their view is enabled; disabling clears them, as it does a line's points,
 * so a view used again shows nothing of its last use. A projectile's BeforeDestroy tells the
 * caller how long the view is to stay.
 */
#include "game/ecs/entities/views/effects/effect_views.h"

#include "game/core/logging/debug_log.h"
#include "platform/assets/registry.h"
#include "platform/render/flat_renderers.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"

namespace GameLayer::GameEntities::Views::Components {

using namespace Engine;
using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;

REGISTER_TYPE(ParticleEffect)
REGISTER_TYPE(EffectEntityView)
REGISTER_TYPE(BulletProjectileView)
REGISTER_TYPE(LineEntityView)
REGISTER_TYPE(DecalViewComponent)

void EffectBase::WarnOfMissingComponent() const {
    DebugLog::Warning(LogCtg::Content, "Audio source must be assigned to gameobject " + Name(), this);
}

// Play and GetEffectDuration use this reference without a check, so it has to be assigned or found
// on this node by now.
void ParticleEffect::OnAwake() { CheckComponent(_particles); }

void ParticleEffect::Play() { _particles->Play(); }

float ParticleEffect::GetEffectDuration() const { return _particles->Duration(); }

void EffectEntityView::OnAwake() {
    // Read once, so EffectDuration does not follow later changes to the effect. It stays 0 when no
    // effect is assigned.
    if (_viewEffect) _effectDuration = _viewEffect->GetEffectDuration();
}

void EffectEntityView::PlayEffect() {
    if (_viewEffect) _viewEffect->Play();
}

void BulletProjectileView::OnEnable() { _particleSystem->Restart(); }

void BulletProjectileView::OnDisable() { _particleSystem->Stop(ParticleStop::EmittingAndClear); }

void BulletProjectileView::BeforeDestroy(float& destroyDelay) {
    // Written with or without an impact. Without one the bullet's own particles are left as they
    // are.
    destroyDelay = _destroyDelay;
    if (!_impact) return;
    _particleSystem->Stop(ParticleStop::EmittingAndClear);
    _impact->Play();
}

void LineEntityView::OnAwake() {
    if (!_lineRenderer) _lineRenderer = GetComponentInChildren<LineRenderer>();
    if (!_lineRenderer) {
        return DebugLog::Warning(LogCtg::GamePlay,
                                 "LineEntityView view component does not have LineRenderer assigned.");
    }
    _lineRenderer->SetMaterial(_lineMaterial);
    // An empty block leaves no per-renderer values to override those of the material.
    _lineRenderer->SetPropertyBlock({});
}

void LineEntityView::CreateLine(Vector3 startPoint, Vector3 endPoint) {
    if (_lineRenderer) _lineRenderer->SetPositions(std::array{startPoint, endPoint});
}

void LineEntityView::MoveLine(Vector3 newPosition, bool moveStart) {
    // Point 0 is the start and point 1 the end, as CreateLine sets them. ResetLine, which also
    // runs on disabling, removes both, so CreateLine has to come again before the next move.
    _lineRenderer->SetPosition(moveStart ? 0 : 1, newPosition);
}

void LineEntityView::ResetLine() {
    if (_lineRenderer) _lineRenderer->SetPositionCount(0);
}

void DecalViewComponent::SetMaterial(const Ref<Material>& material) {
    if (_renderer) _renderer->SetMaterial(material);
}

}
