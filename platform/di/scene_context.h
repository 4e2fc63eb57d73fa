// The injection root of a scene: the component that builds the scene's container, and disposes it when the scene goes.
// Its installers are the `Di::Installer` components on the same node, in their order.
//
//     SceneContext: {}
//     MenuSceneInstaller: {...}
#pragma once

#include <memory>
#include <vector>

#include "platform/base/stored.h"
#include "platform/di/container.h"
#include "platform/scene/node.h"

namespace Di {

// Calls `Inject` on every `IInjectable` component of the node and below it, active or not.
void InjectComponents(Container& container, const Engine::Node& node);

class SceneContext final : public Engine::Component {
public:
    STORED_FIELDS(_autoRun)

    // The parents of the scene containers that are built from now on; none stands for the project's container.
    static void SetParentContainers(const std::vector<Container*>& parents);

    bool HasRun() const { return _container != nullptr; }

    // Builds the container, injects the scene's components and initialises the services.
    void Run();

    // Fails before the context has run.
    Container& GetContainer() const;

    // Components have their dependencies before they wake.
    int ExecutionOrder() const override { return -10000; }

private:
    void OnAwake() override;
    void OnStart() override;
    void OnDestroy() override;

    void Build();

    // Build on waking and initialise before the first frame. Without it, the scene waits for `Run`.
    bool _autoRun = true;
    bool _isInitializeDue = false;
    std::shared_ptr<Container> _container;
};

}
