// What a hit looks and sounds like, at once, on the client that sees it. It never changes health or shields.
#pragma once

#include "game/ecs/entities/dynamic_objects/i_dynamic_manager.h"
#include "game/gameplay/combat/damage/i_damage_manager.h"
#include "platform/di/life_cycle.h"

// Declared in the global namespace, where the entity class lives; inside GameLayer this would name
// a different type.
class GameEntity;

namespace GameLayer::AudioSystem {
class IAudioPlayerProvider;
}

namespace GameLayer::DamageManagement {

// Listens to the naive event rather than to HandledDamage, so it reacts to a predicted hit without
// waiting for the record to come back.
class LocalHitEffectsManager final : public Engine::Tracked, public Di::IInitializable, public Di::IDisposable {
public:
    // Only stores references, so all three objects must outlive this one. Nothing is heard until
    // Initialize.
    LocalHitEffectsManager(GameCore::DamageManagement::IDamageEventsProvider<GameEntity>& damageEvents,
                           GameCore::Entities::DynamicObjects::IDynamicManager<GameEntity>& dynamicManager,
                           AudioSystem::IAudioPlayerProvider& audioPlayer)
        : _damageEvents(damageEvents), _dynamicManager(dynamicManager), _audioPlayer(audioPlayer) {}

    void Initialize() override;
    void Dispose() override;

private:
    // The projectile and both damage figures are part of the event's signature, but the handler
    // does not use them.
    void OnHandledLocalDamage(GameEntity& avatar, GameEntity& projectile, GameEntity& damaged,
                              const GameCore::DamageManagement::HitData& hit, float damage,
                              const GameCore::DamageManagement::ApplyDamageInfo& naiveDamageInfo);

    GameCore::DamageManagement::IDamageEventsProvider<GameEntity>& _damageEvents;
    GameCore::Entities::DynamicObjects::IDynamicManager<GameEntity>& _dynamicManager;
    AudioSystem::IAudioPlayerProvider& _audioPlayer;
};

}
