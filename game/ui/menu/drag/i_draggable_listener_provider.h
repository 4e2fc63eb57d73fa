// The progress of an item being dragged from one slot to another, for whoever draws it.
#pragma once

#include "platform/base/event.h"
#include "platform/base/maths.h"

namespace Engine {
class Sprite;
}

namespace GameCore::DragSystem {

// Positions are on the screen.
class IDraggableListenerProvider {
public:
    virtual ~IDraggableListenerProvider() = default;

    Engine::Event<Engine::Vector2> DraggingOp;
    Engine::Event<const Engine::Ref<Engine::Sprite>&, Engine::Vector2> BeginDragOp;
    // Whether the drop moved the item.
    Engine::Event<bool> EndDragOp;
    Engine::Event<> DropOp;
};

}
