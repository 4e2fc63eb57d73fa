// The components of short-lived views: effects, projectiles and decals.
#pragma once

#include "game/ecs/entities/views/view_components.h"
#include "platform/scene/node.h"

namespace Engine {
class LineRenderer;
class ParticleSystem;
class Renderer;
}

namespace GameLayer::GameEntities::Views::Components {

class EffectBase : public Engine::Component, public virtual GameCore::Entities::Views::IEntityViewComponent {
public:
    virtual void Play() = 0;
    virtual float GetEffectDuration() const = 0;

protected:
    // Fills a missing reference from this node; false, with a warning, when that fails too.
    template <class T>
    bool CheckComponent(Engine::Ref<T>& reference) const {
        if (!reference) reference = GetComponent<T>();
        if (!reference) WarnOfMissingComponent();
        return static_cast<bool>(reference);
    }

private:
    void WarnOfMissingComponent() const;
};

class ParticleEffect : public EffectBase {
public:
    void Play() override;
    float GetEffectDuration() const override;

    // It has to have found its particles before the effect view asks for their duration.
    int ExecutionOrder() const override { return -1; }

    STORED_FIELDS(_particles)

private:
    void OnAwake() override;

    Engine::Ref<Engine::ParticleSystem> _particles;
};

class EffectEntityView : public Engine::Component, public GameCore::Entities::Views::Effects::IEffectView {
public:
    float EffectDuration() const override { return _effectDuration; }
    void PlayEffect() override;

    STORED_FIELDS(_viewEffect)

private:
    void OnAwake() override;

    Engine::Ref<EffectBase> _viewEffect;
    float _effectDuration = 0;
};

class IProjectileEntityViewComponent : public virtual GameCore::Entities::Views::IEntityViewComponent {
public:
    // The projectile has arrived. With a delay above 0 its view lives that many seconds longer.
    virtual void BeforeDestroy(float& destroyDelay) = 0;
};

class BulletProjectileView : public Engine::Component, public IProjectileEntityViewComponent {
public:
    void BeforeDestroy(float& destroyDelay) override;

    STORED_FIELDS(_particleSystem, _impact, _destroyDelay)

private:
    void OnEnable() override;
    void OnDisable() override;

    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    Engine::Ref<Engine::ParticleSystem> _impact;  // optional: takes over from the other during the delay
    float _destroyDelay = -1;
};

class LineEntityView : public Engine::Component, public IProjectileEntityViewComponent {
public:
    void CreateLine(Engine::Vector3 startPoint, Engine::Vector3 endPoint);
    void MoveLine(Engine::Vector3 newPosition, bool moveStart);
    void ResetLine();
    void BeforeDestroy(float& destroyDelay) override { destroyDelay = -1; }

    STORED_FIELDS(_lineRenderer, _lineMaterial)

private:
    void OnAwake() override;
    void OnDisable() override { ResetLine(); }

    Engine::Ref<Engine::LineRenderer> _lineRenderer;
    Engine::Ref<Engine::Material> _lineMaterial;
};

class DecalViewComponent : public Engine::Component, public GameCore::Entities::Views::IDecalViewComponent {
public:
    void SetMaterial(const Engine::Ref<Engine::Material>& material) override;

    STORED_FIELDS(_renderer)

private:
    Engine::Ref<Engine::Renderer> _renderer;
};

}
