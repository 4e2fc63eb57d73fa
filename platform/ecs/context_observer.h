// Shows a context in the scene tree for debugging: one node for the context, and below it one for each living entity.
#pragma once

#include <vector>

#include "platform/base/tracked.h"
#include "platform/ecs/handle.h"

namespace Engine {
class Node;
}

namespace Ecs {

class ContextBase;

class ContextObserver : public Engine::Tracked {
public:
    explicit ContextObserver(ContextBase& context);
    ~ContextObserver();

    // Stops following the context and takes the nodes down. Harmless when repeated.
    void Deactivate();
    bool IsActive() const { return IsAlive(); }

    // The node that shows the entity; null when no observer shows it.
    static Engine::Node* NodeOf(const Entity& entity);

private:
    struct Shown {
        Handle<Entity> Subject;
        Engine::Ref<Engine::Node> Node;
    };

    void Show(Entity& entity);
    void Hide(Entity& entity);

    Engine::Ref<Engine::Node> _root;
    std::vector<Shown> _shown;
};

}  // namespace Ecs
