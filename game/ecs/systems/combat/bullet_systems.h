#pragma once

#include "game/ecs/systems/system_bases.h"
#include "game/gameplay/combat/damage/i_damage_manager.h"
#include "game/gameplay/combat/interaction/interaction_manager_base.h"
#include "game/network/core/network_time.h"

// Bullets fly straight, one hit scan to a physics step. They all share one time line: after a step each has reached
// that step's time plus one step. What a hit means is up to the damage manager.
namespace Entities::EntitySystems::Damage {

namespace HitScanSystemHelper {

// Steps a bullet that has flown `distance` until its time reaches `endTime` or it ends. Gives the number of steps
// begun.
int HandleHitScanBulletEntity(IDamageManager<GameEntity>& damageManager, GameEntity& bullet, float distance,
                              float endTime, float deltaTime);

// Hands one step to the bullet's view entity; false when it has none.
bool UpdateBulletView(GameEntity& bullet, Engine::Vector3 oldPosition, Engine::Vector3 position, float oldTime,
                      float bulletTime);

}

// Brings a new bullet onto the time line, in the frame in which it is made.
class BulletFirstScanSystem final : public GameReactiveSystem {
public:
    BulletFirstScanSystem(GameContext& context, IDamageManager<GameEntity>& damageManager,
                          InteractionManager& interaction);

    void Execute() override;

private:
    static constexpr float CheckInsideRadius = 0.15f;

    void Process(GameEntity& bullet) override;
    bool IsInsideWorld(Engine::Vector3 point);
    void CatchUp(GameEntity& bullet, float lead, float scanEnd);

    GameContext& _context;
    IDamageManager<GameEntity>& _damageManager;
    InteractionManager& _interaction;
    std::vector<GameCore::InteractionSystem::InteractionCollide<GameEntity>> _buffer;
};

class BulletScanSystem final : public GameHandleSystem {
public:
    BulletScanSystem(GameContext& context, IDamageManager<GameEntity>& damageManager);

private:
    void Process(GameEntity& bullet) override;

    GameContext& _context;
    IDamageManager<GameEntity>& _damageManager;
};

// Applies the hits that have arrived.
template <class TEntity>
class HandleDamageSystem final : public Ecs::IExecuteSystem {
public:
    HandleDamageSystem(IDamageManager<TEntity>& damageManager, INetworkTimeManager& timeManager)
        : _damageManager(damageManager), _timeManager(timeManager) {}

    void Execute() override { _damageManager.Service(_timeManager.GetTime(::Common::GameTimer::Game)); }

private:
    IDamageManager<TEntity>& _damageManager;
    INetworkTimeManager& _timeManager;
};

// These two make an avatar outlive its bullets and weapons.
class RetainAvatarDependenciesSystem final : public GameReactiveSystem {
public:
    explicit RetainAvatarDependenciesSystem(GameContext& context);

private:
    void Process(GameEntity& entity) override;
};

class FreeAvatarDependenciesSystem final : public GameReactiveSystem {
public:
    explicit FreeAvatarDependenciesSystem(GameContext& context);

private:
    void Process(GameEntity& entity) override;
};

}
