// The stands that scenes place: a plain one, one for animated avatars, one that sways, and one for ships.
#pragma once

#include "game/presentation/previews/preview_holder_base.h"

namespace Engine {
// Declares the stands as small additions to the coloured holder, each overriding the refresh steps
// it needs. What a stand finds on its view is kept in private lists that last until the next
// refresh or reset, while the stored fields are settings of the stand itself. The overrides are
// mostly private, as the base classes call them.
class Animator;
}

namespace GameLayer::PreviewHolder {

class PreviewHolder : public PreviewColoredHolder {};

class PreviewAnimationHolder : public PreviewColoredHolder, public GameCore::PreviewSystem::IPreviewAnimationHolder {
public:
    void PlayState(const std::string& key) override;
    void ToTrigger(const std::string& key) override;

private:
    void OnUpdate() override;
    void OnRefreshViewSecondary(IView& view) override;
    void OnResetPreview() override;

    // Found on the current view, and stepped in each OnUpdate.
    std::vector<Engine::Ref<GameCore::Entities::Views::IAnimateComponent>> _animComponents;
};

class PreviewAutoMovementHolder : public PreviewColoredHolder {
public:
    STORED_FIELDS_WITH(PreviewColoredHolder, _autoMoveTransform, _moveData)

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnRefreshViewParent(IView& view) override;
    // One endless swing from the inverse of `to` to `to`; the caller must keep the tween to be
    // able to kill it.
    Tweens::Tween Sway(Engine::Quaternion to, float seconds) const;

    Engine::Ref<Engine::Transform> _autoMoveTransform;
    GameCore::PreviewSystem::AutoMoveHolderData _moveData;
    Tweens::Tween _tweenY;
    Tweens::Tween _tweenZ;
};

// Its animator flies the ship in, and runs only while there is one.
class PreviewShipHolder : public PreviewColoredHolder,
                          public GameCore::PreviewSystem::IPreviewPlatformAnimationHolder,
                          public GameCore::PreviewSystem::IPreviewTrailHolder {
public:
    // This and ToIdleState must match the parameter names in the animator, which looks them up by
    // text.
    static constexpr const char* BoolAnimState = "IsShowed";
    static constexpr const char* ToIdleState = "ToIdle";

    void SwitchAnimState(bool state) override;
    void ToIdle() override;
    void SwitchTrailState(bool active) override;

    STORED_FIELDS_WITH(PreviewColoredHolder, _animator, _autoShowed)

private:
    void OnAwake() override;
    void OnRefreshViewSecondary(IView& view) override;
    void OnResetPreview() override;
    void OnSetColor(Common::RecolorTag tag, Engine::Color color) override;
    void OnResetColors() override;
    bool IsAnimating() const;

    Engine::Ref<Engine::Animator> _animator;
    // When set, each refresh raises the animator's flag and a reset lowers it, with no call from a
    // screen.
    bool _autoShowed = false;
    std::vector<Engine::Ref<GameCore::Entities::Views::ITrailComponent>> _trailComponents;
};

}
