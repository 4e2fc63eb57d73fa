// Layers are full-screen canvases stacked by an integer order. One is made when its order is first asked for.
#pragma once

#include <map>

#include "game/core/pooling/component_pool.h"
#include "platform/canvas/rect_transform.h"

namespace GameCore::UserInterfaceFramework::Layering {

struct UiLayer {
    int Order;
    Engine::Ref<Engine::RectTransform> Container;
    Engine::Ref<Engine::RectTransform> SafeZoneContainer;
};

// On the layer template: where views go, with and without the safe zone.
class LayerContainers final : public Engine::UiComponent {
public:
    STORED_FIELDS(_normalContainer, _safeContainer)

    Engine::RectTransform& NormalContainer() const { return _normalContainer ? *_normalContainer : GetRectTransform(); }
    Engine::RectTransform& SafeContainer() const { return _safeContainer ? *_safeContainer : NormalContainer(); }

private:
    Engine::Ref<Engine::RectTransform> _normalContainer, _safeContainer;
};

class LayerManager final : public Engine::Component {
public:
    STORED_FIELDS(_layersContainer, _reservedContainer, _layerTemplate)

    Engine::Rect CanvasRect() const { return _layersContainer->LocalRect(); }
    const UiLayer& GetLayer(int order);

private:
    void OnAwake() override;
    UiLayer CreateLayer(int order);

    Engine::Ref<Engine::RectTransform> _layersContainer, _reservedContainer;
    Engine::Ref<Engine::Node> _layerTemplate;
    std::map<int, UiLayer> _layerDictionary;
    std::unique_ptr<Utility::Pooling::VessinPool> _pool;
};

}
