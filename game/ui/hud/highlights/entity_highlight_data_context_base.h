// One marker: a frame around its entity while that is on the screen, and else a sign held at the edge with an arrow.
// Markers are reused, so an inactive one has no target.
#pragma once

#include "game/ui/hud/highlights/ui_highlights_configuration.h"
#include "game/ui/hud/hud_screen.h"

namespace GameLayer::UserInterface::Panels::GameHud::Highlights {

class EntityHighlightDataContextBase : public Engine::Tracked, public IDataContext {
public:
    bool IsActive() const { return _isActive; }
    GameEntity* TargetEntity() const { return _targetEntity; }

    void Bind(BindContext& context) override;
    void Activate(GameEntity* targetEntity);
    void Deactivate();
    void RefreshContext(const Engine::Rect& canvasRect, GameEntity& localAvatar);

protected:
    explicit EntityHighlightDataContextBase(const HighlightCategorySettings& settings) : Settings(settings) {}

    virtual void OnRefresh(GameEntity& localAvatar) = 0;
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    // One of the two runs on every refresh that places the marker.
    virtual void OnMoveOutside() {}
    virtual void OnMoveInside() {}

    float DistanceTo(GameEntity& localAvatar) const;

    const HighlightCategorySettings& Settings;
    Rx::ReactiveProperty<std::string> StatusProperty;
    Rx::ReactiveProperty<bool> StatusEnabledProperty{true};

private:
    bool TryGetRect(Engine::Vector2 canvasSize, Engine::Rect& uiRect) const;
    void Place(const Engine::Rect& frame, Engine::Vector2 canvasSize);

    Ecs::Handle<GameEntity> _targetEntity;
    bool _isActive = false;
    Rx::ReactiveProperty<bool> _enabledProperty{true};
    // In canvas units from the lower left corner.
    Rx::ReactiveProperty<Engine::Rect> _rectProperty;
    Rx::ReactiveProperty<Engine::Vector3> _directionRotationProperty;
    Rx::ReactiveProperty<bool> _directionEnabledProperty;
};

}
