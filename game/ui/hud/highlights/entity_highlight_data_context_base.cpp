/*
 * Places one marker on the canvas and publishes its state to a view through bound properties.
 * Activate gives it a target and Deactivate takes it away. Between the two, RefreshContext hides
 * the marker when the target is too near, or else asks TryGetRect for the target's frame and hands
 * it to Place. The hooks for derived classes run inside these steps, while the target is still
 * set.
 */
#include "game/ui/hud/highlights/entity_highlight_data_context_base.h"

#include "game/ecs/model/game/game_entity.h"
#include "game/presentation/camera/screen_rect_entity_calculator.h"

namespace GameLayer::UserInterface::Panels::GameHud::Highlights {

using Engine::Rect;
using Engine::Vector2;

namespace {

// The margin is (left, bottom, right, top).
Rect Inset(const Rect& rect, Engine::Vector4 margin) {
    return Rect::FromMinMax(rect.Min() + Vector2(margin.x, margin.y), rect.Max() - Vector2(margin.z, margin.w));
}

// Anticlockwise, in 0..360.
float DegreesFromUp(Vector2 direction) {
    // atan2 counts from the right, so a quarter turn is taken off to count from up, and Repeat
    // wraps what falls below zero: left gives 90, while right gives -90 and becomes 270.
    return Engine::Repeat(std::atan2(direction.y, direction.x) - Engine::Pi / 2, 2 * Engine::Pi) *
           Engine::RadiansToDegrees;
}

}

void EntityHighlightDataContextBase::Bind(BindContext& context) {
    context.Bind("Rect", _rectProperty, RelationType::TwoWay);
    context.Bind("Enabled", _enabledProperty, RelationType::TwoWay);
    context.Bind("StatusEnabled", StatusEnabledProperty, RelationType::TwoWay);
    context.TextData("StatusInfo", StatusProperty);
    context.Bind("DirectionEnabled", _directionEnabledProperty, RelationType::TwoWay);
    context.Bind("DirectionRotation", _directionRotationProperty, RelationType::TwoWay);
    // The settings outlive the marker, so they are only published: a two-way bind would end with their disposal.
    context.Bind("DirectionColor", Settings.DirectionIconColor());
}

void EntityHighlightDataContextBase::Activate(GameEntity* targetEntity) {
    if (!targetEntity) return;
    _targetEntity = targetEntity;
    // The target is set first because a hook may read it through TargetEntity.
    OnActivated();
    _isActive = true;
    _enabledProperty.SetValue(true);
}

void EntityHighlightDataContextBase::Deactivate() {
    // Runs before the target is cleared, so the hook can still read it.
    OnDeactivated();
    _targetEntity = nullptr;
    _isActive = false;
    _enabledProperty.SetValue(false);
}

float EntityHighlightDataContextBase::DistanceTo(GameEntity& localAvatar) const {
    return Engine::Distance(_targetEntity->position().Value, localAvatar.position().Value);
}

void EntityHighlightDataContextBase::RefreshContext(const Rect& canvasRect, GameEntity& localAvatar) {
    // _isActive is tested first, as an inactive marker has a null target.
    if (!_isActive || !_targetEntity->hasPosition()) return;
    if (Settings.HideByDistance().Value()) {
        const bool isNear = DistanceTo(localAvatar) < Settings.HideDistance().Value();
        _enabledProperty.SetValue(!isNear);
        if (isNear) return;
    }
    // With no rect the marker keeps its last place, but OnRefresh still runs.
    if (Rect frame; TryGetRect(canvasRect.Size(), frame)) Place(frame, canvasRect.Size());
    OnRefresh(localAvatar);
}

bool EntityHighlightDataContextBase::TryGetRect(Vector2 canvasSize, Rect& uiRect) const {
    const auto& calculator = GameCameras::Utils::ScreenRectEntityCalculator::Instance();
    // MinSize is stored negative, so its sign is turned to pass a positive size.
    if (!calculator || !calculator->TryGetScreenRect(TargetEntity(), canvasSize, -Settings.MinSize().Value(), uiRect))
        return false;
    uiRect = Inset(uiRect, Settings.Margin().Value());
    return true;
}

void EntityHighlightDataContextBase::Place(const Rect& frame, Vector2 canvasSize) {
    const Rect bounds = Inset(Rect::FromMinMax({0, 0}, canvasSize), Settings.ScreenBoundsMargin().Value());
    const Vector2 min = bounds.Min(), max = bounds.Max();
    if (frame.x >= min.x && frame.y >= min.y && frame.Max().x <= max.x && frame.Max().y <= max.y) {
        _rectProperty.SetValue(frame);
        _directionEnabledProperty.SetValue(false);
        return OnMoveInside();
    }

    // A frame that crosses the bounds even partly comes here. On a 1000 by 600 canvas with margins
    // of 50, a centre at (1200, 300) is held at (950, 300), and a MinSize of (-60, -60) gives the
    // rect from (920, 270) to (980, 330).
    const Vector2 centre = frame.Center();
    const Vector2 held(Engine::Clamp(centre.x, min.x, max.x), Engine::Clamp(centre.y, min.y, max.y));
    const Vector2 half = -Settings.MinSize().Value() / 2.0f;
    _rectProperty.SetValue(Rect::FromMinMax(held - half, held + half));
    // The angle is taken from the middle of the canvas to the target's real centre, not the held
    // one, and is written before the arrow is enabled.
    if (Settings.ShowDirection().Value())
        _directionRotationProperty.SetValue({0, 0, DegreesFromUp(centre - canvasSize / 2.0f)});
    _directionEnabledProperty.SetValue(Settings.ShowDirection().Value());
    OnMoveOutside();
}

}
