/*
 * Draws a three-segment connector and keeps its line and end markers together.
 * UiLineBuilder::Refresh stores the points and moves the markers, while the line itself is
 * recomputed from those points in OnUpdate. Refresh and Reset use both markers unchecked, so
 * OnAwake must have made them first. TransitionItemController sits on top: it places two markers
 * of its own and hands their anchored positions to a builder.
 */
#include "game/ui/routes/lines/ui_line_builder.h"

#include "game/core/logging/debug_log.h"
#include "game/ui/routes/primitives/ui_primitives.h"
#include "platform/assets/instantiate.h"
#include "platform/assets/registry.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"

namespace GameCore::UiLineBuilderSystem {

using Engine::Vector2;
using Logging::DebugLog;
using Logging::LogCtg;
using Utility::UserInterface::AnchorPresets::PivotPreset;

REGISTER_TYPE(UiLineBuilder)

void UiLineBuilder::OnAwake() {
    if (!_contentParent) _contentParent = GetTransform();
    Engine::Node& parent = _contentParent->GetNode();
    if (!_lineRendererPrefab) return DebugLog::Error(LogCtg::Ui, "LineBuilder: Line renderer prefab not found");
    _line = Engine::Instantiate(*_lineRendererPrefab, parent);
    _line->SetPoints(_points, PivotPreset::BottomLeft);

    if (!_transitionPointPrefab) return DebugLog::Error(LogCtg::Ui, "LineBuilder: Point prefab not found");
    _pointRectA = Engine::Instantiate(*_transitionPointPrefab, {}, {}, parent);
    _pointRectB = Engine::Instantiate(*_transitionPointPrefab, {}, {}, parent);
}

void UiLineBuilder::OnUpdate() {
    // The line is empty when OnAwake found no line prefab.
    if (!_line) return;
    // Zero at mid-screen and 1 at either edge. On a screen 1000 wide, x = 750 gives 0.5, so
    // offsets of 30 and 0 lift the line by 15. Beyond an edge it passes 1, and the unclamped blend
    // goes on past _minYOffset.
    const float offCentre = std::abs(2 * _pointB.x / float(Engine::Screen::Width()) - 1);
    const Vector2 start = _pointA + _pointAOffset, end = _pointB + _pointBOffset;
    const float height = start.y + Engine::LerpUnclamped(_maxYOffset, _minYOffset, offCentre);
    _points = {start, Vector2(start.x, height), Vector2(end.x, height), end};
    _line->SetPoints(_points, PivotPreset::BottomLeft);
    _line->SetDirty();
}

void UiLineBuilder::OnDestroy() {
    // The parts hang under _contentParent, which may lie outside this node, so they have to be
    // destroyed explicitly; an empty reference is a part that was not made.
    for (const Engine::Ref<Component>& part : Parts()) {
        if (part) Engine::Destroy(part->GetNode());
    }
}

std::array<Engine::Ref<Engine::Component>, 3> UiLineBuilder::Parts() const { return {_line, _pointRectA, _pointRectB}; }

void UiLineBuilder::ShowParts(bool shown) const {
    for (const Engine::Ref<Component>& part : Parts()) {
        if (part) part->GetNode().SetActive(shown);
    }
}

void UiLineBuilder::Refresh(Vector2 pA, Vector2 pB) {
    _pointA = pA;
    _pointB = pB;
    LinePositionUpdated(pA, pB);
    _pointRectA->SetPosition({pA, 0});
    _pointRectB->SetPosition({pB, 0});
}

void UiLineBuilder::SetActive(bool state) {
    LineActivationUpdated(state);
    GetNode().SetActive(state);
}

void UiLineBuilder::Reset() {
    _pointRectA->SetPositionAndRotation({}, {});
    _pointRectB->SetPositionAndRotation({}, {});
}

void TransitionItemController::SetVisible(bool visible) {
    _uiLineBuilder->SetActive(visible);
    _pointA->GetNode().SetActive(visible);
    _pointB->GetNode().SetActive(visible);
    _isVisible = visible;
}

void TransitionItemController::Refresh(Vector2 pA, Vector2 pB) {
    _pointA->SetPosition({pA, 0});
    _pointB->SetPosition({pB, 0});
    // The markers are placed in world space first, so that their anchored positions can be read
    // back as the builder's input.
    _uiLineBuilder->Refresh(_pointA->AnchoredPosition(), _pointB->AnchoredPosition());
}

bool RendererExtensions::IsVisibleFrom(const Engine::Renderer& renderer, const Engine::Camera& camera) {
    return camera.MaySee(renderer.WorldBounds());
}

}
