// The kinds of system, and the group that runs them. A system may be of several kinds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/tracked.h"

namespace Ecs {

// Tracked, so that any system can subscribe to events.
class ISystem : public Engine::Tracked {
public:
    virtual ~ISystem() = default;

    // The second step of construction, in which base classes ask their subclass for its trigger or matcher. The service
    // container and `MakeSystem` run it.
    virtual void PostConstruct() {}

protected:
    // The concrete class's name without its namespace.
    std::string ClassName() const;
};

class IInitializeSystem : public virtual ISystem {
public:
    virtual void Initialize() = 0;
};

class IExecuteSystem : public virtual ISystem {
public:
    virtual void Execute() = 0;

    // Where a run does nothing while a byte is 0, that byte: a pass reads it instead of calling the system. It lives as
    // long as the system.
    virtual const std::uint8_t* RunsOnlyWhileSet() const { return nullptr; }
};

// One byte that says whether a system has work, among those of the systems made about the same time, so that a pass
// over many systems that mostly have none reads a few lines instead of each system.
class WorkFlag {
public:
    WorkFlag();
    WorkFlag(const WorkFlag&) = delete;
    WorkFlag& operator=(const WorkFlag&) = delete;
    ~WorkFlag();

    std::uint8_t* Address() const { return _byte; }

private:
    std::uint8_t* _byte;
};

class ICleanupSystem : public virtual ISystem {
public:
    virtual void Cleanup() = 0;
};

class ITearDownSystem : public virtual ISystem {
public:
    virtual void TearDown() = 0;
};

class IReactiveSystem : public virtual IExecuteSystem {
public:
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void Clear() = 0;
};

template <class TSystem, class... Args>
std::unique_ptr<TSystem> MakeSystem(Args&&... arguments) {
    auto system = std::make_unique<TSystem>(std::forward<Args>(arguments)...);
    system->PostConstruct();
    return system;
}

// Every pass runs its systems in the order added, the tear-down too, and an error leaves the pass. It owns none of
// them.
class Systems : public virtual IInitializeSystem,
                public virtual IExecuteSystem,
                public virtual ICleanupSystem,
                public virtual ITearDownSystem {
public:
    virtual Systems& Add(ISystem& system);

    void Initialize() override;
    void Execute() override;
    void Cleanup() override;
    void TearDown() override;

private:
    std::vector<IInitializeSystem*> _initializeSystems;
    std::vector<IExecuteSystem*> _executeSystems;
    std::vector<const std::uint8_t*> _executeWork;  // By the execute system, where it has a flag.
    std::vector<ICleanupSystem*> _cleanupSystems;
    std::vector<ITearDownSystem*> _tearDownSystems;
};

}  // namespace Ecs
