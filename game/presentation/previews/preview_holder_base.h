// What all stands can do, each class adding to the one before: carry a view, turn it, switch the platform under it, and
// colour it. A stand is registered with the preview manager while it is enabled.
#pragma once

#include "game/ecs/entities/views/view_components.h"
#include "game/presentation/previews/preview_contracts.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"

namespace Engine {
// Stacks the stand's abilities in one chain of classes: holding a view, rotation, platform,
// colour. The public calls of the base are final and fix the order of work, while derived stands
// change the protected steps that those calls run. The view and its initialized flag are shared
// state that the later classes read through View() and IsInitialized(). An override of a step
// calls the version below it, unless it means to replace it.
class ParticleSystem;
}

namespace GameCore::Entities::Views::ReColor {
class DynamicRecolorEntityView;
}

namespace GameLayer::PreviewHolder {

// The interfaces are virtual bases because the later classes reach them again through their own
// interfaces. That way a stand has one IPreviewHolder, and so one ViewShoved event.
class PreviewHolderBase : public Engine::Component,
                          public virtual GameCore::PreviewSystem::IPreviewHolder,
                          public virtual GameCore::PreviewSystem::IParticleHolder {
public:
    using IView = GameCore::Entities::Views::IView;

    const Engine::Ref<IView>& View() const final { return _view; }
    bool IsInitialized() const final { return _isInitialized; }
    bool IsShowed() const final { return _isShowed; }
    GameCore::PreviewSystem::PreviewSceneType SceneType() const final { return _sceneType; }
    GameCore::PreviewSystem::PreviewType HolderType() const final { return _previewType; }
    const std::string& ViewKey() const final { return _viewKey; }

    void InitPreview(const std::string& key, const Engine::Ref<IView>& viewInstance, bool withShowed) final;
    void ResetPreview() final;
    void RefreshPreview(bool withShowed) final;
    void ShowPreview() final { SetShowed(true); }
    void HidePreview() final { SetShowed(false); }
    void PlayLvlUp() final { PlayWithBlink(*_lvlParticle); }
    void PlaySelect() final { PlayWithBlink(*_selectParticle); }

    STORED_FIELDS(_sceneType, _previewType, _viewShellPoint, _shellPosOffset, _shellRotOffset, _shellScale,
                  _lvlParticle, _selectParticle)

protected:
    void OnAwake() override;
    // Overrides of this and OnDisable must call the base, or the stand is not registered or not
    // removed.
    void OnEnable() override;
    void OnDisable() override;

    // Chooses the transform that the view hangs under; an override may replace it entirely.
    virtual void OnRefreshViewParent(IView& view);
    // Runs at each refresh, also for the same view, so an override has to rebuild what it collects
    // and not add to it.
    virtual void OnRefreshViewSecondary(IView& view);
    virtual void OnResetPreview() { _blinkComponents.clear(); }

private:
    static void OnRefreshViewPrimary(IView& view);
    static void SetActiveView(IView& view, bool withShowed);
    void SetShowed(bool showed);
    void PlayWithBlink(Engine::ParticleSystem& particles);

    GameCore::PreviewSystem::PreviewSceneType _sceneType{};
    GameCore::PreviewSystem::PreviewType _previewType{};
    Engine::Ref<Engine::Transform> _viewShellPoint;
    Engine::Vector3 _shellPosOffset;
    Engine::Vector3 _shellRotOffset;
    // Applied to the shell point with both offsets in OnAwake; one on each axis leaves the size
    // alone.
    Engine::Vector3 _shellScale{1, 1, 1};
    Engine::Ref<Engine::ParticleSystem> _lvlParticle;
    Engine::Ref<Engine::ParticleSystem> _selectParticle;

    Engine::Ref<IView> _view;
    std::string _viewKey;
    // True from InitPreview until ResetPreview. Methods that dereference _view rely on it.
    bool _isInitialized = false;
    bool _isShowed = false;
    std::vector<Engine::Ref<GameCore::Entities::Views::IBlinkComponent>> _blinkComponents;
};

class PreviewRotationHolderBase : public PreviewHolderBase,
                                  public virtual GameCore::PreviewSystem::IPreviewRotationHolder {
public:
    void AllowRotation(bool state) final;
    // The step is delta times speed in degrees: a delta of 4 at speed 0.5 turns by 2.
    void RotateAroundX(float delta, float speed) final { Rotate({delta * speed, 0, 0}); }
    void RotateAroundY(float delta, float speed) final { Rotate({0, delta * speed, 0}); }
    void TweenBack(const GameCore::PreviewSystem::TweenHolderData& data, Engine::Callback<> onComplete = {}) final;

    STORED_FIELDS_WITH(PreviewHolderBase, _enableRotation, _rotationTransform)

private:
    // Asked at each turn and not stored, since the view can go while _canRotate stays true.
    bool MayRotate() const { return IsInitialized() && _enableRotation && _canRotate && _rotationTransform; }
    void Rotate(Engine::Vector3 degrees);

    // A stored setting of the stand. _canRotate is the passing permission on top of it, and both
    // must be true to turn.
    bool _enableRotation = false;
    Engine::Ref<Engine::Transform> _rotationTransform;
    bool _canRotate = false;
    // The latest turn back, held so that it can be stopped.
    Tweens::Tween _tween;
};

class BottomControlPreviewHolder : public PreviewRotationHolderBase,
                                   public virtual GameCore::PreviewSystem::IBottomControlPreviewHolder {
public:
    void SwitchState(GameCore::PreviewSystem::BottomHolderState state) final;

    STORED_FIELDS_WITH(PreviewRotationHolderBase, _enableBot, _staticBot, _dynamicBot)

private:
    // Off by default, and then SwitchState does nothing.
    bool _enableBot = false;
    Engine::Ref<Engine::Node> _staticBot;
    Engine::Ref<Engine::Node> _dynamicBot;
};

class PreviewColoredHolder : public BottomControlPreviewHolder,
                             public virtual GameCore::PreviewSystem::IPreviewColoredHolder {
public:
    void SetColor(Common::RecolorTag recolorTag, Engine::Color color) final;
    void ResetColors() final;

protected:
    void OnRefreshViewSecondary(IView& view) override;
    void OnResetPreview() override;
    // Called once the view's recolor component has been given the colour, so a stand can colour
    // further parts; it is not called when recolouring was refused.
    virtual void OnSetColor(Common::RecolorTag, Engine::Color) {}
    virtual void OnResetColors() {}

private:
    // Logs a warning when it answers false, so ask only when a colour is about to change.
    bool CanRecolor() const;

    // Looked up at each refresh and emptied on reset, so that it does not outlast the view on the
    // stand.
    Engine::Ref<GameCore::Entities::Views::ReColor::DynamicRecolorEntityView> _viewRecolor;
};

}
