/*
 * Follows a world object with a screen label and a connector. OnUpdate asks whether the main
 * camera may see the renderer's bounds, switches label and connector together when the answer
 * changes, and while visible feeds the bounds' centre, as a screen point, and the label's position
 * to the controller.
 */
#include "game/ui/routes/lines/world_item_view.h"

#include "platform/assets/instantiate.h"
#include "platform/assets/registry.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace GameCore::DropItemSystem {

REGISTER_TYPE(WorldItemView)

void WorldItemView::OnAwake() {
    _renderer = GetComponent<Engine::Renderer>();
    _screenItemTransform = Engine::Instantiate(*_screenItemPrefab, _screenItemParentTransform->GetNode());

    Engine::Node& parent = _worldItemParentTransform->GetNode();
    const auto pointA = Engine::Instantiate(*_worldItemPrefab, parent);
    const auto pointB = Engine::Instantiate(*_worldItemPrefab, parent);
    _transitionController.emplace(*pointA, *pointB, *Engine::Instantiate(*_uiLineBuilderPrefab, parent));
    // The controller already counts as hidden, so OnUpdate would see no change and leave new
    // instances as they are; this call puts them in that state.
    SetShown(false);
}

void WorldItemView::OnUpdate() {
    if (!_transitionController) return;
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    // Having no main camera counts as not visible.
    const bool visible = camera && UiLineBuilderSystem::RendererExtensions::IsVisibleFrom(*_renderer, *camera);
    if (visible != _transitionController->IsVisible()) SetShown(visible);
    if (!visible) return;
    _transitionController->Refresh(camera->WorldToScreenPoint(_renderer->WorldBounds().center),
                                   _screenItemTransform->Position());
}

void WorldItemView::SetShown(bool shown) {
    shown ? _transitionController->Show() : _transitionController->Hide();
    _screenItemTransform->GetNode().SetActive(shown);
}

}
