// Two small layout components of views: a window that can be dragged about, and a scale that follows the aspect ratio.
#pragma once

#include "platform/canvas/events/pointer_event.h"
#include "platform/canvas/rect_transform.h"
#include "platform/rx/composite_disposable.h"

namespace GameCore::UserInterfaceFramework::Controls {

class WindowControl final : public Engine::UiComponent {
public:
    STORED_FIELDS(_dragHandler, _draggable)

    bool IsDraggable() const { return _draggable && _dragHandler; }
    void SetDraggable(bool draggable) { _draggable = draggable; }

    // Where it rests, as an anchored position.
    Engine::Vector2 WindowPosition{0};

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    Engine::Vector2 Unscaled(const Engine::PointerEvent& event) const;

    Engine::Ref<Engine::Node> _dragHandler;
    bool _draggable = true;
    Rx::CompositeDisposable _dragSubscribes;
    Engine::Vector2 _currentDrag{0}, _startDrag{0};
};

class ReScaleControl final : public Engine::UiComponent {
public:
    STORED_FIELDS(_refResolution)

private:
    void OnEnable() override;

    Engine::Vector2 _refResolution{1920, 1080};
};

}
