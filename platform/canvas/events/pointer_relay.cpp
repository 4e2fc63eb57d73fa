/*
 * Keeps an event for each pointer message in a component of the node, added the first time a
 * caller asks for it.
 */
#include "platform/canvas/events/pointer_relay.h"

#include "platform/assets/registry.h"

namespace Engine {

REGISTER_TYPE(PointerRelay)

PointerRelay::Listeners& PointerRelay::On(Node& node, PointerMessage message) {
    return node.GetOrAddComponent<PointerRelay>()->ListenersOf(message);
}

bool PointerRelay::HasListeners() const { return std::ranges::any_of(_listeners, &Listeners::HasHandlers); }

}
