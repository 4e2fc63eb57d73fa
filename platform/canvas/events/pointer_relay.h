#pragma once

#include <array>

#include "platform/base/event.h"
#include "platform/canvas/events/pointer_event.h"
#include "platform/scene/node.h"

namespace Engine {

// Lets code elsewhere listen to the pointer messages of any object of a canvas:
//     PointerRelay::On(node, PointerMessage::Click).Add(this, &Shop::OnClick);
// The object takes only the messages that somebody listens to; the rest pass on to its ancestors.
class PointerRelay : public Component {
public:
    using Listeners = Event<const PointerEvent&>;

    static Listeners& On(Node& node, PointerMessage message);

    Listeners& ListenersOf(PointerMessage message) { return _listeners.at(static_cast<size_t>(message)); }
    bool HasListeners() const;

private:
    std::array<Listeners, static_cast<size_t>(PointerMessage::Count)> _listeners;
};

}
