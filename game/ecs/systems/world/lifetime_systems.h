#pragma once

#include "game/ecs/systems/system_bases.h"

// Ends what lasts only a while: effects and decals at their lifetime limit, items once they are used up.
namespace Entities::EntitySystems {

class ItemsExecuteSystem final : public GameGroupSystem {
public:
    explicit ItemsExecuteSystem(GameContext& context);

private:
    void Process(GameEntity& item) override;
};

namespace LifeCircle {

class InitLifetimeByLimitSystem final : public GameReactiveSystem {
public:
    explicit InitLifetimeByLimitSystem(GameContext& context);

private:
    void Process(GameEntity& entity) override;
};

class LifetimeUpdateSystem final : public GameGroupSystem {
public:
    LifetimeUpdateSystem(GameContext& context, INetworkTimeManager& timeManager);

private:
    void Process(GameEntity& entity) override;

    INetworkTimeManager& _timeManager;
};

class LifetimeLimitSystem final : public GameGroupSystem {
public:
    explicit LifetimeLimitSystem(GameContext& context);

private:
    void Process(GameEntity& entity) override;
};

}

}
