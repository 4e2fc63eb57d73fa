// The game's bot. With a target it faces it, picks its weapon by range, shoots when its aim is close enough, closes in
// and weaves. Without one it goes to where it was hit from, or to where it last saw its target, or wanders.
#pragma once

#include <optional>

#include "game/ecs/entities/registry/i_entity_registry.h"
#include "game/ecs/model/game/game_entity.h"
#include "game/gameplay/bots/brain/ai_brain.h"
#include "game/gameplay/bots/brain/weapon_rating.h"
#include "game/gameplay/bots/tree/switch_condition.h"
#include "game/gameplay/combat/damage/i_damage_manager.h"
#include "game/gameplay/combat/equipment/i_equipment_manager.h"
#include "game/gameplay/combat/interaction/interaction_manager_base.h"
#include "game/network/core/network_time.h"

namespace GameCore::Network::Sessions::Interfaces {
class ISessionController;
}

namespace GameLayer::Ai {

class SimpleAiBrain final : public GameCore::Ai::Impl::AiBrainBase<GameEntity> {
public:
    using EquipmentType = GameCore::EquipmentSystem::EquipmentType;
    using EquipmentManager = GameCore::EquipmentSystem::IEquipmentManager<GameEntity, EquipmentType>;
    using InteractionManager = GameCore::InteractionSystem::InteractionManagerBase<GameEntity>;
    using DamageEvents = GameCore::DamageManagement::IDamageEventsProvider<GameEntity>;
    using TimeManager = GameCore::Network::NetworkTime::INetworkTimeManager;
    using SessionController = GameCore::Network::Sessions::Interfaces::ISessionController;
    using EntityRegistry = GameCore::Entities::Network::Factories::Registry::IEntityRegistry<GameEntity>;

    static constexpr float TimeToReactAtDamage = 1;
    static constexpr float RotationSmooth = 0.3f;
    static constexpr float MaxRotationSpeed = 720;
    static constexpr float EvadingLimitDistance = 1;
    static constexpr float AvatarHeightStandard = 1.6f;
    static constexpr float AngleCoef = 1.0f / 180;
    static constexpr float AccuracyMtp = 1.3f;

    SimpleAiBrain(GameCore::Ai::AiBrainArguments brainArguments, EquipmentManager& equipmentManager,
                  InteractionManager& interactionManager, DamageEvents& damageEvents, TimeManager& timeManager,
                  SessionController& sessionController, EntityRegistry& entityRegistry);

    // Questions that its own tree does not ask.
    bool HasTarget() const { return static_cast<bool>(_target); }
    bool HasLocomotionDirection() const { return _targetLocomotion.has_value(); }
    bool TargetIsAlive() const;
    bool HasTargetVision() const;
    const Common::Items::IWeaponItem* TryGetCurrentEquipmentItem() const;

    // Its leaves read its fields throughout the tick.
    void PrefetchForTick() const override {
        PrefetchObject(this, sizeof *this);
        AiBrainBase::PrefetchForTick();
    }

private:
    using IBehaviorBuilder = GameCore::Ai::IBehaviorBuilder;
    template <class TTarget>
    using SwitchBehavior = Utility::TarnwickBehaviorTree::Runtime::Utility::SwitchCondition::SwitchBehavior<TTarget>;

    struct BrainMemory {
        bool IsFighting = false;
        bool IsMovingToTarget = false;
    };

    void OnInitialize() override;
    void OnPostTick(float) override { ResetTempData(); }
    void OnReset() override;
    void OnHandledDamage(GameEntity& source, GameEntity& target,
                         const GameCore::DamageManagement::ApplyDamageInfo& applyDamage);
    void ResetTempData();

    // The tree.
    void OnCreateBehaviour(IBehaviorBuilder& b) override;
    void BuildFight(IBehaviorBuilder& b);
    void BuildShooting(IBehaviorBuilder& b);
    void BuildReducingDistance(IBehaviorBuilder& b);
    void BuildSeeking(IBehaviorBuilder& b);
    void BuildChase(IBehaviorBuilder& b);
    void BuildRotation(IBehaviorBuilder& b);
    void BuildStopMoving(IBehaviorBuilder& b);
    // The node holds the brain's address, and calls the function without a wrapper in between.
    template <bool (SimpleAiBrain::*leaf)()>
    void Leaf(IBehaviorBuilder& b, std::string name) {
        b.AddLeaf<Utility::TarnwickBehaviorTree::Runtime::Tasks::Actions::MemberAction<SimpleAiBrain, leaf>>(
            std::move(name), *this);
    }

    // Its leaves. None lasts longer than a tick, so each just succeeds or fails.
    bool FindTarget();
    bool RememberTargetPosition();
    bool RememberTargetDirection();
    bool RememberTargetId();
    bool HasTargetPosition() { return _targetPosition.has_value(); }
    bool CheckTargetIsAlive();
    bool ForgetTargetId();
    bool ForgetTargetLocation();

    bool LookAtTarget();
    bool LookAtMovementDirection();
    bool RotateToLookTarget();

    bool RateWeapons();
    bool UsedWeaponIsBest() { return _bestWeapon == _usedWeapon; }
    bool SwitchToBestWeapon();
    bool TargetOnSight();

    bool RateFwdTargetPath();
    bool ShouldReduceDistance() { return _targetDistance >= _weapons[_bestWeapon].AttackDistance; }
    bool IsDistanceReduced() { return _targetDistance && *_targetDistance <= _weapons[_bestWeapon].AttackDistanceMin; }
    bool IsFwdWalkable() { return TargetDirWalkableDistance() > 1.0f; }
    bool FwdReducing();
    bool Evading();
    bool ApplyLocomotionDirection();
    bool IsMoving();
    bool IsBlocked();
    bool StopMoving();

    bool IsDamageSourceActual();
    bool MoveToDamageSource() { return MoveToPoint(_lastDmgPos); }
    bool ForgetLastDamageSource();
    bool MoveToTargetPosition() { return MoveToPoint(_targetPosition); }
    bool MoveToRandomPoint();

    GameEntity& Self() const { return *Entity(); }
    const Common::Items::IWeaponItem* WeaponIn(EquipmentType type) const;
    void ReadUnknownWeapons();
    // Fails only without a point; one that is off the mesh changes nothing.
    bool MoveToPoint(std::optional<Engine::Vector3> point);
    void WalkTo(const Plugins::RecastNavigation::RecastTypes::PolyPosition& point);
    void Steer(Engine::Vector3 locomotion);
    void MullLocomotionDirection(Engine::Vector3 locomotion, float replaceCoef);
    // The share of a step from the position that the mesh lets the bot take.
    static float FreeShare(Engine::Vector3 position, Engine::Vector3 step);
    float FreeShare(Engine::Vector3 step) const { return FreeShare(Self().position().Value, step); }
    // The way towards the target is cast only once something asks how far it is open, from where the bot stood when
    // it was rated: a bot within range that is not closing in never asks.
    const std::optional<float>& TargetDirWalkableDistance();

    EquipmentManager& _equipmentManager;
    InteractionManager& _interactionManager;
    DamageEvents& _damageEvents;
    TimeManager& _timeManager;
    SessionController& _sessionController;
    EntityRegistry& _entityRegistry;
    GameCore::Network::NetworkTime::TimerPtr _gameTimer;

    BrainMemory _brainMemory;
    SwitchBehavior<BrainMemory> _isFighting;
    SwitchBehavior<BrainMemory> _isReducingDistance;
    SwitchBehavior<GameEntity> _isShooting;

    // Of this tick only.
    Ecs::Handle<GameEntity> _target;
    std::optional<Engine::Vector3> _targetLocomotion;

    std::optional<Engine::Vector3> _targetPosition;
    std::optional<Engine::Vector3> _targetDirection;
    std::optional<float> _targetDistance;
    std::optional<float> _targetDirWalkableDistance;  // straight towards the target, within one second
    struct ForwardRay {
        Engine::Vector3 Position, Step;
        float Speed;
    };
    // Rated and not yet cast; it then stands for `_targetDirWalkableDistance`.
    std::optional<ForwardRay> _forwardRay;
    std::optional<uint16_t> _targetId;
    std::optional<Engine::Vector3> _lastDmgPos;
    std::optional<Engine::Quaternion> _targetLook;
    float _rotationVelocityY = 0;
    Engine::Vector3 _lastHeadway;
    float _secondsWithoutHeadway = 0;

    WeaponRating _weapons;
    EquipmentType _bestWeapon = EquipmentType::PrimaryWeapon;
    EquipmentType _usedWeapon = EquipmentType::PrimaryWeapon;
};

}
