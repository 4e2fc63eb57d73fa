#pragma once

#include "game/ecs/systems/system_bases.h"

// A bullet moves in physics steps and may be ahead of the picture. What the player sees is its view entity, which
// glides along the step scanned last and ends when the picture has caught up with the bullet's end.
namespace Entities::EntitySystems {

namespace Damage {

class BulletViewUpdateSystem final : public GameHandleSystem {
public:
    BulletViewUpdateSystem(GameContext& context, INetworkTimeManager& timeManager);

private:
    void Process(GameEntity& view) override;

    INetworkTimeManager& _timeManager;
};

// The view may ask for time to fade out.
class BulletViewDestroySystem final : public GameHandleSystem {
public:
    BulletViewDestroySystem(GameContext& context, INetworkTimeManager& timeManager);

private:
    void Process(GameEntity& view) override;

    INetworkTimeManager& _timeManager;
};

// An ended bullet and its view entity let go of each other.
class DetachBulletViewSystem final : public GameReactiveSystem {
public:
    explicit DetachBulletViewSystem(GameContext& context);

private:
    void Process(GameEntity& bullet) override;
};

}

namespace Characters {

// Draws the axes of bullets. For developers; no group runs it.
class BulletDebugSystem final : public GameReactiveSystem {
public:
    explicit BulletDebugSystem(GameContext& context);

private:
    void Process(GameEntity& bullet) override;
};

}

}
