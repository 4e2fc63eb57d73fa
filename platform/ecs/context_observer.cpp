/*
 * Mirrors a context's living entities as nodes: the constructor shows those already there, then
 * follows creation and destruction, and a list shared by the active observers serves the lookup by
 * entity.
 */
#include "platform/ecs/context_observer.h"

#include <algorithm>

#include "platform/ecs/context.h"
#include "platform/scene/scene.h"

namespace Ecs {
namespace {

std::vector<const ContextObserver*> activeObservers;

}

ContextObserver::ContextObserver(ContextBase& context) : _root(Engine::Node::Create(context.ToString())) {
    Engine::KeepAcrossScenes(*_root);
    for (Entity* entity : context._living) Show(*entity);
    context.OnEntityCreated.Add(this, &ContextObserver::Show);
    context.OnEntityDestroyed.Add(this, &ContextObserver::Hide);
    activeObservers.push_back(this);
}

ContextObserver::~ContextObserver() { Deactivate(); }

void ContextObserver::Deactivate() {
    EndLife();
    std::erase(activeObservers, this);
    // Lets go of the entities; a context that went first leaves them alive, and shown, until here.
    _shown.clear();
    Engine::Destroy(std::exchange(_root, nullptr));
}

Engine::Node* ContextObserver::NodeOf(const Entity& entity) {
    for (const ContextObserver* observer : activeObservers) {
        for (const Shown& shown : observer->_shown) {
            if (shown.Subject == &entity) return shown.Node.Get();
        }
    }
    return nullptr;
}

void ContextObserver::Show(Entity& entity) {
    // The name, such as Entity_7, is fixed here; a reused entity comes with a new index and gets a
    // new node.
    _shown.push_back({entity, Engine::Node::Create(entity.ToString(), _root)});
}

void ContextObserver::Hide(Entity& entity) {
    const auto shown = std::ranges::find_if(_shown, [&](const Shown& each) { return each.Subject == &entity; });
    if (shown == _shown.end()) return;
    Engine::Destroy(shown->Node);
    // Drops the handle, but `Entity::Destroy` holds its own, so reuse waits until that ends.
    _shown.erase(shown);
}

}
