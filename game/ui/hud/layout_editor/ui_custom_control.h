// The surface on which the player rearranges the HUD. A tap selects an element; a drag from inside it moves it, one
// from its border band resizes it, and one from empty space turns it.
#pragma once

#include <optional>

#include "game/core/pooling/component_pool.h"
#include "game/settings/local/game_settings.h"
#include "game/ui/binding/binders/view_binder_base.h"
#include "game/ui/hud/layout_editor/ui_custom_element.h"
#include "platform/canvas/events/pointer_event.h"

namespace GameLayer::UserInterface::UIControls::UiCustoms {

using GameCore::GameSettings::UiLayout;
using GameCore::GameSettings::UiLayoutWithSprites;

class UiCustomControl final : public Engine::UiComponent,
                              public Engine::IBeginDragHandler,
                              public Engine::IDragHandler,
                              public Engine::IEndDragHandler,
                              public Engine::IPointerClickHandler,
                              public Engine::IPointerDownHandler,
                              public Engine::IPointerUpHandler {
public:
    STORED_FIELDS(_refResolution, _template)

    // Adds to the elements that are shown.
    void FillContent(const UiLayoutWithSprites& data);
    const UiLayout& GetData();
    void ResetContent();

    void OnPointerDown(const Engine::PointerEvent& event) override;
    void OnPointerUp(const Engine::PointerEvent& event) override;
    void OnPointerClick(const Engine::PointerEvent& event) override;
    void OnBeginDrag(const Engine::PointerEvent& event) override;
    void OnDrag(const Engine::PointerEvent& event) override;
    void OnEndDrag(const Engine::PointerEvent& event) override;

private:
    enum class Gesture { None, Move, Resize, Turn };

    void OnDisable() override;

    // Whether the press is one that acts on the selected element; it then shows the colours of the zone at the point.
    bool GraspSelected(const Engine::PointerEvent& event, Engine::Vector2 point);
    Engine::Vector2 ToLocal(Engine::Vector2 screenPoint) const;

    Engine::Vector2 _refResolution{1920, 1080};
    Engine::Ref<UiCustomElement> _template;

    std::optional<Utility::Pooling::VessinComponentPool<UiCustomElement>> _pool;
    std::vector<Engine::Ref<UiCustomElement>> _elements;
    UiLayout _dataElements;
    Engine::Ref<UiCustomElement> _selectedElement;
    Gesture _gesture = Gesture::None;
    HeldEdges _heldEdges;
};

// The fill key carries a UiLayoutWithSprites and the response key a UiLayout. It needs all four keys.
class UiCustomBinder final : public GameCore::UserInterfaceFramework::Binder::ViewBinderBase {
public:
    STORED_FIELDS(_fillKey, _requestKey, _responseKey, _resetKey)

private:
    void OnBind(GameCore::UserInterfaceFramework::DataBinding::BindContext& bindContext) override;

    std::string _fillKey, _requestKey, _responseKey, _resetKey;
    Rx::ReactiveCommand<UiLayout> _responseDataCommand;
};

// Shows one element on a control, for trying the editor by itself.
class UiCustomControlTest final : public Engine::Component {
public:
    STORED_FIELDS(_control)

private:
    void OnEnable() override;
    void OnDisable() override;

    Engine::Ref<UiCustomControl> _control;
};

}
