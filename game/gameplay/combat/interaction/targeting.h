// The two choosers of a character. Each listens to one of its interest groups and picks among the members: the enemy to
// aim at, and the object to use. Any change of the members clears the choice until the next refresh.
#pragma once

#include "game/ecs/model/game/game_entity.h"
#include "game/gameplay/combat/interaction/interest_manager.h"

namespace GameCore::InteractionSystem::EntitiesInteraction {

template <class TEntity>
class IEntityInteractionManager {
public:
    virtual ~IEntityInteractionManager() = default;
    virtual bool HasAvailableInteraction() const = 0;
    virtual bool TryGetPriorityInteraction(TEntity*& entity) const = 0;
    virtual void RefreshPriority(TEntity& sourceEntity) = 0;
};

namespace Triggers {

template <class TEntity>
class IEntityTargetingManager {
public:
    virtual ~IEntityTargetingManager() = default;
    virtual bool HasHighPriorityTarget() const = 0;
    virtual bool TryGetPriorityTarget(TEntity*& entity) const = 0;
    virtual void RefreshPriority(TEntity& sourceEntity) = 0;
};

}
}

namespace GameLayer::Interaction {

class GameInterestManager final : public GameCore::InteractionSystem::InterestManagement::InterestManager<GameEntity> {
public:
    using InterestManager::InterestManager;

private:
    float SqrDistance(GameEntity& from, GameEntity& to) const override;
};

class CandidateChooser : public GameCore::InteractionSystem::InterestManagement::IInterestGroupListener<GameEntity> {
public:
    static constexpr int DefaultCapacity = 8;

    CandidateChooser() { _targets.reserve(DefaultCapacity); }

    void OnEnter(GameEntity& entity) override;
    void OnExit(GameEntity& entity) override;

protected:
    bool TryGetChosen(GameEntity*& entity) const;
    // The first of the highest scores above 0, or -1. `score` gets a candidate's offset from the source.
    template <class Score>
    int BestCandidate(GameEntity& source, Score score) const;

    std::vector<Ecs::Handle<GameEntity>> _targets;
    int _priorityIdx = -1;
};

// Picks, inside the aiming cone, the enemy that is nearest to the line of sight and nearest ahead.
class EntityTargetingManager final
    : public CandidateChooser,
      public GameCore::InteractionSystem::EntitiesInteraction::Triggers::IEntityTargetingManager<GameEntity> {
public:
    bool InterestIsDirty() const { return _interestIsDirty; }
    void SetInterestIsDirty(bool isDirty) { _interestIsDirty = isDirty; }

    void OnEnter(GameEntity& entity) override;
    void OnExit(GameEntity& entity) override;
    bool HasHighPriorityTarget() const override { return _priorityIdx >= 0; }
    bool TryGetPriorityTarget(GameEntity*& entity) const override { return TryGetChosen(entity); }
    void RefreshPriority(GameEntity& sourceEntity) override;

private:
    void ResetTarget(bool interest);

    bool _interestIsDirty = false;
};

// Keeps its choice while no candidate scores.
class EntityInteractionManager final
    : public CandidateChooser,
      public GameCore::InteractionSystem::EntitiesInteraction::IEntityInteractionManager<GameEntity> {
public:
    static constexpr float AimingAngle = 0.75f;

    explicit EntityInteractionManager(float visionRange) : _visionRange(visionRange) {}

    bool HasAvailableInteraction() const override { return _priorityIdx >= 0; }
    bool TryGetPriorityInteraction(GameEntity*& entity) const override { return TryGetChosen(entity); }
    void RefreshPriority(GameEntity& sourceEntity) override;

private:
    float _visionRange;
};

}
