#pragma once

#include "game/ecs/entities/shooting/i_shooting_manager.h"
#include "game/ecs/systems/system_bases.h"

// Turns a character's shooting edges into the events of its weapon's timeline: bullets, flashes, sounds and recoil.
//
// While the trigger is held the timeline repeats back to back, on a grid that starts with the burst. Every client
// replays every character from the same edges, up to the time at which it shows that character, so all of them fire the
// same shots whatever their frame rates, and no bullet is ever sent.
namespace GameCore::InventorySystem {
class ProjectileCatalog;
namespace WeaponEvents {
class MuzzleEffectEvent;
class WeaponSoundEventBase;
struct WeaponEventInfo;
}
}

namespace Entities::EntitySystems::Damage {

class WeaponProcessorSystem final : public GameHandleSystem {
public:
    WeaponProcessorSystem(GameContext& context, IDamageManager<GameEntity>& damageManager,
                          IEquipmentManager<GameEntity>& equipmentManager, IDynamicManager<GameEntity>& dynamicsManager,
                          IAudioPlayerProvider& audioPlayerProvider, IResourcesDataContext& resourceCtx,
                          INetworkTimeManager& timeManager);

private:
    // Seconds. A remote start edge that is older, or a remote replay that lags further, is no shot to catch up with,
    // and replaying it could take for ever.
    static constexpr float OldestRemoteStart = 60;
    // Cycles in one replay. More come only of a cooldown that is next to nothing, as the fire rate of an item level
    // beyond any balance gives, and firing them all would fill the memory before the frame ends.
    static constexpr int64_t MostCyclesAtOnce = 100;

    // A weapon's burst while it is worked on. NaN and infinity are states: (NaN, NaN, -inf) has never fired, and the
    // end is +inf while the trigger is held.
    struct Burst {
        GameEntity& Avatar;
        GameEntity& Weapon;
        float Cooldown;
        float StartTime;
        float Time;  // Replayed up to here.
        float EndTime;
    };

    // A character is quiet once its weapon has replayed everything and its queue holds no edge: until an edge comes, or
    // its weapon, or what the weapon has, changes, a run would do nothing for it, and passes it by its queue alone.
    struct Quiet {
        const GameEntity* Avatar;
        const GameCore::Entities::Shooting::ShootingQueue* Queue;
    };

    bool Filter(GameEntity& avatar) override;
    void Execute(const GameEntities& avatars) override;
    // True when the character is quiet afterwards.
    bool Replay(GameEntity& avatar);
    void ReplayAndNote(GameEntity& avatar);
    void OnWeaponChanged(Ecs::Group<GameEntity>&, GameEntity&, int, Ecs::IComponent&);
    void ApplyEdges(Burst& burst, float shownTime);
    void HandleTimeline(const Burst& burst, float toTime);
    // Fires the events of one cycle that lie in [completedStepPct, currentStepPct).
    void HandleWeaponTimeline(const Burst& burst, int cycle, float completedStepPct, float currentStepPct);

    void Fire(const Burst& burst, int cycle, const GameCore::InventorySystem::WeaponEvents::WeaponEventInfo& entry);
    void FireBullet(const Burst& burst, float syncTime);
    void ShowMuzzleEffect(const Burst& burst, const GameCore::InventorySystem::WeaponEvents::MuzzleEffectEvent& event,
                          const std::string& viewKey);
    void PlaySound(const Burst& burst, const GameCore::InventorySystem::WeaponEvents::WeaponSoundEventBase& event,
                   const std::string& clip, std::string_view kind);

    IDamageManager<GameEntity>& _damageManager;
    IEquipmentManager<GameEntity>& _equipmentManager;
    IDynamicManager<GameEntity>& _dynamicsManager;
    IAudioPlayerProvider& _audioPlayerProvider;
    const GameCore::InventorySystem::ProjectileCatalog& _projectileCatalog;
    INetworkTimeManager& _timeManager;
    std::vector<GameCore::Entities::Shooting::ShootingData> _buffer;
    std::vector<Quiet> _quiet;
    long long _quietSince = -1;  // The equipment's changes when the quiet were noted.
};

}
