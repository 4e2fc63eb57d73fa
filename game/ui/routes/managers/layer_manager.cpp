/*
 * Makes layers on demand from pooled nodes and keeps them by order, so a repeated request gets the
 * same layer.
 */
#include "game/ui/routes/managers/layer_manager.h"

#include "platform/assets/registry.h"
#include "platform/canvas/canvas.h"

namespace GameCore::UserInterfaceFramework::Layering {

void LayerManager::OnAwake() {
    _pool = std::make_unique<Utility::Pooling::VessinPool>(*_layerTemplate, _layersContainer, _reservedContainer);
}

const UiLayer& LayerManager::GetLayer(int order) {
    if (!_layerDictionary.contains(order)) {
        _layerDictionary.emplace(order, CreateLayer(order));
        // The map runs in ascending order, so moving each container to the end sorts those that
        // share a parent: adding 5 to 0 and 10 gives 0, 5, 10.
        for (const auto& [key, layer] : _layerDictionary) layer.Container->GetNode().SetAsLastSibling();
    }
    return _layerDictionary.at(order);
}

UiLayer LayerManager::CreateLayer(int order) {
    Engine::Node& node = *_pool->Rent("layer_" + std::to_string(order));
    Engine::RectTransform& rect = *Engine::RectTransform::Of(node);
    // Anchors at opposite corners with zero offsets stretch the layer over its whole parent.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});

    Engine::Canvas& canvas = *node.GetComponent<Engine::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(order);

    const auto containers = node.GetComponent<LayerContainers>();
    // Without LayerContainers both areas are the same rectangle, so the safe zone makes no
    // difference.
    if (!containers) return {order, rect, rect};
    return {order, containers->NormalContainer(), containers->SafeContainer()};
}

REGISTER_TYPE(LayerContainers)
REGISTER_TYPE(LayerManager)

}
