// The match's damage. Every client flies every bullet, but only the one that manages the shooter sends the hit, to all,
// itself included. Each client then applies it to its own copy of the target at the hit's time. Nobody is the
// authority: all agree because a hit that arrives late is put in its place and the later ones are applied again.
#pragma once

#include <optional>
#include <vector>

#include "game/ecs/entities/users/death_data.h"
#include "game/ecs/model/game/game_context.h"
#include "game/gameplay/combat/damage/i_damage_manager.h"
#include "game/gameplay/combat/interaction/interaction_manager.h"
#include "platform/di/life_cycle.h"

// clang-format off
namespace MessagePack { class Reader; }
namespace GameCore::DataContexts::ResourceManagement { class IResourcesDataContext; }
namespace GameCore::DecalSystem { class IDecalManager; }
namespace GameCore::Entities::DynamicObjects { template <class TEntity> class IDynamicManager; }
namespace GameCore::Entities::Network::Factories::Registry { template <class TProduct> class IEntityRegistry; }
namespace GameCore::InventorySystem { class ProjectileCatalog; }
namespace GameCore::Network::Interfaces { class ICommonEventChannel; }
namespace GameCore::Network::Sessions::Interfaces { class IUserRegistry; }
namespace GameLayer::GameEntities::HealthManagement { class HealthManager; }
namespace GameLayer::GameEntities::ShieldsManagement { class ShieldsManager; }
// clang-format on

namespace GameLayer::DamageManagement {

using GameCore::DamageManagement::ApplyDamageInfo;
using GameCore::DamageManagement::HitData;

class DamageManager final : public Engine::Tracked,
                            public GameCore::DamageManagement::IDamageManager<GameEntity>,
                            public GameCore::DamageManagement::IDamageEventsProvider<GameEntity>,
                            public Di::IInitializable,
                            public Di::IDisposable {
public:
    using Vector3 = Engine::Vector3;
    using EntityRegistry = GameCore::Entities::Network::Factories::Registry::IEntityRegistry<GameEntity>;

    enum class DamageEventCode : uint8_t {
        Unknown,
        RegisterHit,        // The target's client is asked to check it.
        RegisterHitDamage,  // The sender manages the target too.
        RejectDamage
    };

    static constexpr float IncreaseSelfCheckRadiusSize = 1.1f;

    DamageManager(GameCore::Network::Sessions::Interfaces::IUserRegistry& userRegistry,
                  GameEntities::HealthManagement::HealthManager& healthManager,
                  GameEntities::ShieldsManagement::ShieldsManager& shieldsManager, GameContext& gameContext,
                  EntityRegistry& entitiesRegistry, GameCore::Network::Interfaces::ICommonEventChannel& eventChannel,
                  GameCore::Entities::DynamicObjects::IDynamicManager<GameEntity>& dynamicManager,
                  Interaction::InteractionManager& interactionManager,
                  GameCore::DecalSystem::IDecalManager& decalManager,
                  GameCore::DataContexts::ResourceManagement::IResourcesDataContext& resources);

    void Initialize() override {}
    void Dispose() override {}

    bool HitScan(GameEntity& bulletEntity, float gameTime, float bulletDistance, const Engine::Ray& ray, float distance,
                 float& hitDistance) override;
    void CreateBullet(float syncTime, float startTime, GameEntity& weapon, Vector3 sourcePosition,
                      Vector3 direction) override;
    void Service(float gameTime) override;
    bool HasUnhandledDamageRecords() const override { return !_requestedRecords.empty(); }
    std::string ToString() const { return "DamageManager"; }

    // Whether the shot meets the entity where it stood at that time.
    static bool CheckEntityHit(float gameTime, Vector3 source, Vector3 dir, GameEntity& hitEntity,
                               float increaseRadiusSize);
    // The capsule is upright and centred on `pos`. `t` counts lengths of `direction`, and is 0 from inside.
    static bool CapsuleHitTest(Vector3 pos, float capsuleRadius, float capsuleLength, Vector3 origin, Vector3 direction,
                               float& t, Vector3& normal);

private:
    struct RemoteDamageRecord {
        float GameTime;
        Vector3 Source;
        Vector3 Direction;  // As long as the scanned step.
        float Damage;
        uint16_t SourceEntityId;
        uint16_t HitEntityId;
        bool IgnoreCheck;

        // By bits, so that a record with a NaN still finds its own echo.
        bool operator==(const RemoteDamageRecord& other) const;
        bool IsSound() const;
    };

    using BulletHit = GameCore::InteractionSystem::InteractionHit<GameEntity>;

    bool StopsBullet(GameEntity& bullet, const BulletHit& hit) const;
    void LeaveDecal(GameEntity& bullet, const Engine::RaycastHit& hit);
    void HitEnemy(GameEntity& bullet, const BulletHit& hit, float gameTime, float bulletDistance,
                  const Engine::Ray& ray, float distance);

    void SendDamageHit(const RemoteDamageRecord& record);
    void SendRejectDamage(float gameTime, float damage, uint16_t sourceEntityId, uint16_t hitEntityId);
    void OnDamageEvent(std::optional<DamageEventCode> subCode, MessagePack::Reader& reader,
                       GameCore::Network::UserId sender);
    static void RejectDamage(float gameTime, float damage, uint16_t sourceEntityId, uint16_t damagedEntityId);
    void RemoteRegisterRayHit(const RemoteDamageRecord& record);

    ApplyDamageInfo CalculateDamage(float applyTime, GameEntity& target, float damage) const;
    void ApplyDamage(float applyTime, GameEntity& source, GameEntity& target, float damage);
    // True when it killed.
    bool ApplyDamage(GameEntity& target, float applyTime, const ApplyDamageInfo& damageInfo);
    ApplyDamageInfo ApplyNewestHit(GameEntity& target, float applyTime, float damage);
    void ReplayHitsFrom(GameEntity& target, float time);

    GameCore::Network::Sessions::Interfaces::IUserRegistry& _userRegistry;
    GameEntities::HealthManagement::HealthManager& _healthManager;
    GameEntities::ShieldsManagement::ShieldsManager& _shieldsManager;
    GameContext& _gameContext;
    EntityRegistry& _entitiesRegistry;
    GameCore::Network::Interfaces::ICommonEventChannel& _eventChannel;
    GameCore::Entities::DynamicObjects::IDynamicManager<GameEntity>& _dynamicManager;
    Interaction::InteractionManager& _interactionManager;
    GameCore::DecalSystem::IDecalManager& _decalManager;
    const GameCore::InventorySystem::ProjectileCatalog& _projectileCatalog;

    std::vector<BulletHit> _hitBuffer;
    std::vector<RemoteDamageRecord> _remoteRecords;
    std::vector<RemoteDamageRecord> _requestedRecords;
    std::vector<GameCore::Entities::LifeCircle::UserDamage> _damageHistory;
};

}
