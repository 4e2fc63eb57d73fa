// Simple bots on a behaviour tree: they wander, grow thirsty, and eat the food that a spawner scatters.
#pragma once

#include <array>

#include "game/core/pooling/component_pool.h"
#include "game/gameplay/bots/tree/behavior_tree_builder.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"

namespace Scenes::AiLearning::Scripts {

// A pooled item whose capacity is both the food left in it and the measure of its size.
class Food final : public Engine::Component {
public:
    STORED_FIELDS(_foodCapacity)

    float FoodCapacity() const { return _foodCapacity; }
    void Fill(Engine::Vector3 position, float capacity);
    // The amount eaten in this frame. Food that is used up switches itself off.
    float Eat();

private:
    void OnLateUpdate() override;

    // Can fall just below zero with the last bite, so test for zero or less, not for equality.
    float _foodCapacity = 0;
    bool _sizeIsDirty = false;
};

class FoodSpawner final : public Engine::Component {
public:
    STORED_FIELDS(_template, _spawnRate, _spawnRadius)

private:
    // The pool needs the template from the stored fields, so it is made on awaking and not in the
    // constructor. OnUpdate relies on it.
    void OnAwake() override { _foodPool.emplace(_template); }
    void OnUpdate() override;

    Engine::Ref<Food> _template;
    float _spawnRate = 0;  // seconds between two items
    float _spawnRadius = 0;
    // When the next item is due, on the clock of Time::Now.
    float _netSpawnTime = 0;
    std::optional<Utility::Pooling::VessinComponentPool<Food>> _foodPool;
};

class BotAi final : public Engine::Component {
public:
    STORED_FIELDS(_agent)

    // Seconds without food.
    float Thirst() const { return _thirst; }

private:
    using TaskStatus = Utility::TarnwickBehaviorTree::Runtime::Tasks::TaskStatus;
    using Builder = Utility::TarnwickBehaviorTree::Runtime::BehaviorTree::Builder::IBehaviorBuilder;

    void OnAwake() override;
    void OnUpdate() override;

    void MakeTree();
    void AddFoodSources(Builder& b);
    void AddExploring(Builder& b);

    // The leaves of the tree. EatNearbyFood is the one that can answer Process; the others finish
    // with success or failure in the same call.
    TaskStatus IsAngry();
    TaskStatus HaveNearbyFood();
    TaskStatus EatNearbyFood();
    TaskStatus ForgetFood();
    TaskStatus DropTarget();
    TaskStatus HaveSeenFood();
    TaskStatus NearestFoodIsTarget();
    TaskStatus SearchNearestFood();
    TaskStatus SetSeenFoodAsTarget();
    TaskStatus SetTarget();
    TaskStatus HasTargetPoint();
    TaskStatus ReachedTheTarget();
    TaskStatus GetRandomTargetPoint();

    Engine::Vector3 Position() const { return GetTransform().Position(); }
    // Call only while _lastSeenFood is set.
    Engine::Vector3 FoodPosition() const { return _lastSeenFood->GetTransform().Position(); }

    Engine::Ref<Engine::NavMeshAgent> _agent;
    std::shared_ptr<Utility::TarnwickBehaviorTree::Runtime::BehaviorTree::BehaviorTree> _tree;
    float _thirst = 0;
    // Reused for every search to avoid allocating; one search can return no more than 25
    // colliders.
    std::array<Engine::Ref<Engine::Collider>, 25> _collidersBuffer;
    // A memory kept between ticks. The item may have been used up or moved in the meantime.
    Engine::Ref<Food> _lastSeenFood;
    // Where the bot is heading, for food or for exploring. Empty means a new target has to be
    // chosen.
    std::optional<Engine::Vector3> _targetPosition;
};

}
