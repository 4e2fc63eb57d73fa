#pragma once

#include <vector>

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

// Ages everything that has a lifetime, in the order in which it came to have one, and ends what passed its limit.
//
// A frame reads only a kept list of the aging lifetimes with their limits, not the entities: the list follows the
// group's members, and an entity is read again only when it joins, or has its lifetime or its limit added, replaced or
// removed. A limit written in place is not seen.
class LifetimeUpdateSystem final : public Ecs::IExecuteSystem, public Ecs::ITearDownSystem {
public:
    LifetimeUpdateSystem(GameContext& context, INetworkTimeManager& timeManager);

    void Execute() override;
    void TearDown() override;

private:
    struct Aging {
        GameEntity* Entity;
        Components::Common::Times::Lifetime::LifetimeComponent* Lifetime;
        float Limit;  // Infinite without one.
    };

    void Noted(Ecs::Group<GameEntity>&, GameEntity& entity, int, Ecs::IComponent&) { _changed.push_back(&entity); }
    void Follow();
    static Aging Read(GameEntity& entity);

    INetworkTimeManager& _timeManager;
    Ecs::Group<GameEntity>& _members;
    long long _followedAt = -1;  // The members' membership changes when the list was last made to follow them.
    std::vector<Aging> _aging;   // In the members' order.
    std::vector<GameEntity*> _changed;
    std::vector<GameEntity*> _buffer;
    bool _isTornDown = false;
};

// Ends at once what comes to have both a lifetime and a limit that it has passed already. What has both is checked
// each frame as it ages.
class LifetimeLimitSystem final : public GameReactiveSystem {
public:
    explicit LifetimeLimitSystem(GameContext& context);

private:
    void Process(GameEntity& entity) override;
};

}

}
