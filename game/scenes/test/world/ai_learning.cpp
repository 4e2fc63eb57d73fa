/*
 * Simulates bots that roam a navigation mesh and look for food. The spawner rents items from a
 * pool and places them at a set pace, while a bot ticks its behaviour tree every frame. The tree
 * tries the hunger branch first and falls back to exploring. Its leaves share two fields, the last
 * seen food and the target position, so a leaf that fills a field has to come before the leaf that
 * uses it. Eating takes from the food's capacity and lowers the bot's thirst by the same amount.
 */
#include "game/scenes/test/world/ai_learning.h"

#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/base/random.h"
#include "platform/physics/physics.h"
#include "platform/render/debug_draw.h"

namespace Scenes::AiLearning::Scripts {
namespace {

using namespace Engine;
using namespace Utility::TarnwickBehaviorTree::Runtime::BehaviorTree::Builder::TreeStandardExtensions;
using Status = Utility::TarnwickBehaviorTree::Runtime::Tasks::TaskStatus;

Status Outcome(bool success) { return success ? Status::Success : Status::Failure; }

// Flat offset around zero, with no height. The caller adds a centre if it wants one.
Vector3 RandomOffsetOnGround(float radius) {
    const Vector2 offset = Random::Shared().InsideUnitCircle() * radius;
    return {offset.x, 0, offset.y};
}

}

// A pooled item may carry values from earlier use, so both place and capacity are set anew. The
// scale follows in OnLateUpdate.
void Food::Fill(Vector3 position, float capacity) {
    GetTransform().SetPosition(position);
    _foodCapacity = capacity;
    _sizeIsDirty = true;
}

float Food::Eat() {
    // Food is eaten at 2 units a second, so a frame of 0.02 seconds takes 0.04.
    const float bite = 2 * Time::Delta();
    // The last bite returns only what was left. With 0.01 left and a bite of 0.04 the eater gets
    // 0.01, while the capacity drops to -0.03 and the item switches off.
    const float eaten = std::min(bite, _foodCapacity);
    _foodCapacity -= bite;
    _sizeIsDirty = true;
    if (_foodCapacity <= 0) GetNode().SetActive(false);
    return eaten;
}

void Food::OnLateUpdate() {
    // A capacity of 20 gives a scale of 0.5.
    if (_sizeIsDirty) GetTransform().SetLocalScale(Vector3(_foodCapacity * 0.025f));
}

void FoodSpawner::OnUpdate() {
    // A rate of zero, or a scene without a mesh, would otherwise never let the frame end.
    constexpr int MostAttempts = 16;
    // The due time moves on by the rate and not to the present, so a slow frame is made up for.
    // With 10 due, the clock at 11.2 and a rate of 0.5, items come for 10, 10.5 and 11, and the
    // next is due at 11.5.
    for (int attempt = 0; attempt < MostAttempts && Time::Now() > _netSpawnTime; ++attempt) {
        // The circle lies around the world's origin, not around the spawner.
        const std::optional<Vector3> point =
            NavMeshSurface::SamplePosition(RandomOffsetOnGround(_spawnRadius), Infinity);
        // A failed attempt leaves the due time unchanged, so the item is tried again.
        if (!point) continue;
        _foodPool->Rent()->Fill(*point, static_cast<float>(Random::Shared().Next(5, 25)));
        _netSpawnTime += _spawnRate;
    }
}

void BotAi::OnAwake() {
    // An agent set in the stored fields wins over one found among the children.
    if (!_agent) _agent = GetComponentInChildren<NavMeshAgent>();
    MakeTree();
}

void BotAi::OnUpdate() {
    _tree->Tick();
    // Thirst grows by 1 a second, also while eating. As food takes off 2 a second, a meal lowers
    // it by about 1 a second.
    _thirst += Time::Delta();
}

// A selector stops at the first child that does not fail, and a sequence at the first that does
// not succeed. A bot that is not hungry fails at IsAngry and so goes on to explore. The leaves
// capture this, so the tree must not outlive the bot.
void BotAi::MakeTree() {
    auto b = Utility::TarnwickBehaviorTree::Runtime::BehaviorTree::Builder::BehaviorTreeBuilder::Create(Name());
    Selector(b, "Main", [&] {
        Sequence(b, "BeHungry", [&] {
            Do(b, "IsAngry", [this] { return IsAngry(); });
            Selector(b, "Food source", [&] { AddFoodSources(b); });
        });
        Selector(b, "Explore", [&] { AddExploring(b); });
    });
    _tree = b.Build();
}

// Tries the cheapest way first: eat what is in reach, keep walking to known food, and only then
// search.
void BotAi::AddFoodSources(Builder& b) {
    Sequence(b, "Nearest food", [&] {
        Do(b, "HaveNearbyFood", [this] { return HaveNearbyFood(); });
        Selector(b, [&] {
            Do(b, "EatNearbyFood", [this] { return EatNearbyFood(); });
            // Reached when eating fails because the food is gone. Forgetting both food and target
            // lets a later tick search afresh.
            Sequence(b, "Drop", [&] {
                Do(b, "ForgetFood", [this] { return ForgetFood(); });
                Do(b, "DropTarget", [this] { return DropTarget(); });
            });
        });
    });
    // Succeeds without doing anything while the bot is already heading for the seen food, which
    // spares a search and a new path.
    Sequence(b, "Nearest food", [&] {
        Do(b, "HaveSeenFood", [this] { return HaveSeenFood(); });
        Do(b, "NearestFoodIsTarget", [this] { return NearestFoodIsTarget(); });
    });
    Sequence(b, "Find food", [&] {
        Do(b, "SearchNearestFood", [this] { return SearchNearestFood(); });
        Selector(b, "Food goal", [&] {
            Do(b, "HaveNearbyFood", [this] { return HaveNearbyFood(); });
            Sequence(b, "Food target", [&] {
                Do(b, "SetSeenFoodAsTarget", [this] { return SetSeenFoodAsTarget(); });
                Do(b, "SetTarget", [this] { return SetTarget(); });
            });
        });
    });
}

void BotAi::AddExploring(Builder& b) {
    Sequence(b, "Has target", [&] {
        Do(b, "HasTargetPoint", [this] { return HasTargetPoint(); });
        // The inverter makes "not there yet" a success, so the bot keeps its target on the way. On
        // arrival this sequence fails and the next one picks a new point.
        Inverter(b, [&] { Do(b, "ReachedTheTarget", [this] { return ReachedTheTarget(); }); });
    });
    Sequence(b, "New target", [&] {
        Do(b, "GetRandomTargetPoint", [this] { return GetRandomTargetPoint(); });
        Do(b, "SetTarget", [this] { return SetTarget(); });
    });
}

Status BotAi::IsAngry() { return Outcome(_thirst > 20); }
// The null check must stay in front, because FoodPosition dereferences the food.
Status BotAi::HaveNearbyFood() { return Outcome(_lastSeenFood && Distance(FoodPosition(), Position()) < 2.5f); }
Status BotAi::ForgetFood() { return Outcome(std::exchange(_lastSeenFood, {}) != nullptr); }
Status BotAi::HaveSeenFood() { return Outcome(_lastSeenFood != nullptr); }
Status BotAi::HasTargetPoint() { return Outcome(_targetPosition.has_value()); }

Status BotAi::EatNearbyFood() {
    // Another bot may have finished the food since it was seen, so it is checked again before each
    // bite.
    if (!_lastSeenFood || !_lastSeenFood->GetNode().ActiveInHierarchy()) return Status::Failure;
    _thirst -= _lastSeenFood->Eat();
    return Status::Process;
}

Status BotAi::DropTarget() {
    _targetPosition.reset();
    return Status::Success;
}

// The target is a copy of a position. The check fails if the target was picked by exploring or if
// the food has since been placed elsewhere.
Status BotAi::NearestFoodIsTarget() {
    return Outcome(_lastSeenFood && _targetPosition && Distance(FoodPosition(), *_targetPosition) < 0.5f);
}

Status BotAi::SearchNearestFood() {
    const int count =
        Physics::OverlapSphere(Position(), 5, _collidersBuffer, {LayerMask::All(), Physics::Triggers::Include});
    // Only the first count places are from this search; the rest may hold colliders from earlier
    // ones. The first item with food left is taken, without comparing distances.
    for (const Ref<Collider>& collider : std::span(_collidersBuffer).first(count)) {
        const Ref<Food> food = collider->GetComponent<Food>();
        if (!food || food->FoodCapacity() <= 0) continue;
        _lastSeenFood = food;
        return Status::Success;
    }
    return Status::Failure;
}

Status BotAi::SetSeenFoodAsTarget() {
    if (!_lastSeenFood) return Status::Failure;
    _targetPosition = FoodPosition();
    return Status::Success;
}

Status BotAi::SetTarget() {
    if (!_targetPosition) return Status::Failure;
    // The line starts half the agent's height below the bot's position, near its feet.
    DebugDraw::Line(Position() + Axis::Down * (_agent->Height() / 2), *_targetPosition, {0, 1, 1}, 2.5f);
    return Outcome(_agent->SetDestination(*_targetPosition));
}

Status BotAi::ReachedTheTarget() {
    return Outcome(_agent->PathStatus() == NavMeshPathStatus::Complete &&
                   _agent->RemainingDistance() <= _agent->StoppingDistance());
}

// The offset reaches up to 10 and the mesh is searched up to 10 around it, so the point can be as
// far as 20 away. If none is found, the old target stays.
Status BotAi::GetRandomTargetPoint() {
    constexpr float Reach = 10;
    const std::optional<Vector3> point =
        NavMeshSurface::SamplePosition(Position() + RandomOffsetOnGround(Reach), Reach);
    if (point) _targetPosition = point;
    return Outcome(point.has_value());
}

REGISTER_TYPE(Food)
REGISTER_TYPE(FoodSpawner)
REGISTER_TYPE(BotAi)

}
