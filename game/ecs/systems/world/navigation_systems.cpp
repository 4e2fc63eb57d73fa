/*
 * Ties characters to agents of the navigation crowd, from the renting of an agent to its return.
 * The RentId in the NavigationAgent component is the link: systems that deal with an agent pass it
 * to RecastManager, whose static methods reach the one crowd they share. After the brains are
 * serviced, a bot's target, or a walking direction times the speed, goes to the agent.
 * CrowdUpdateSystem then steps the crowd, and RefreshCrowdBasedDataSystem copies the results to
 * the characters, so it has to run after the step.
 */
#include "game/ecs/systems/world/navigation_systems.h"

#include "game/ecs/systems/system_helpers.h"
#include "game/gameplay/bots/brain/ai_manager.h"
#include "game/gameplay/bots/brain/brain_provider.h"
#include "game/gameplay/bots/navigation/recast_manager.h"

namespace Entities::EntitySystems {

namespace Crowd = Plugins::RecastNavigation;
using Crowd::Recast::Vessin::RecastManager;

namespace {

// Invalid for a character that the crowd had no room for.
Crowd::AgentPropResult AgentOf(const GameEntity& character) {
    // The character must have a NavigationAgent, which the matchers of both callers ask for.
    Crowd::AgentPropResult agent;
    RecastManager::GetAgentProps(character.navigationAgent().RentId, agent);
    return agent;
}

}

NavigationAgentCreationSystem::NavigationAgentCreationSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::Character, Kind::BodyRadius, Kind::BodyHeight, Kind::Speed, Kind::Manager,
                                        Kind::LocallyManaged)
                                      .NoneOf(Kind::Destroy, Kind::Frozen)) {}

void NavigationAgentCreationSystem::Process(GameEntity& character) {
    using enum Crowd::UpdateFlags;
    // The unbounded acceleration lets an agent take up a new velocity without a ramp, and the zero
    // weight keeps separation from pushing agents apart.
    const Crowd::NavMeshAgentSettings settings{.Radius = character.bodyRadius().Value,
                                               .Height = character.bodyHeight().Value,
                                               .MaxAcceleration = Engine::FloatMax,
                                               .MaxSpeed = character.speed().MetersPerSecond,
                                               .SeparationWeight = 0,
                                               .UpdateFlags = ANTICIPATE_TURNS | OPTIMIZE_VIS | OPTIMIZE_TOPO,
                                               .Quality = Crowd::AvoidanceQuality::Medium};
    // A character that has an agent keeps it, along with its place in the crowd, and only the
    // settings change. Renting anew would leave the old RentId without a return.
    if (character.hasNavigationAgent())
        RecastManager::ReplaceAgentParams(character.navigationAgent().RentId, settings);
    else
        character.AddNavigationAgent(RecastManager::RentAgent(character.position().Value, settings));
}

CharacterPhysicsDestroySystem::CharacterPhysicsDestroySystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::NavigationAgent).AnyOf(Kind::Destroy, Kind::Frozen),
                         AllOf(Kind::NavigationAgent).NoneOf(Kind::LocallyManaged), AllOf(Kind::NavigationAgent)) {}

void CharacterPhysicsDestroySystem::Process(GameEntity& character) {
    // The state is tested again because it may have changed since the character was collected: one
    // handed away and back before this runs keeps its agent.
    if (character.isLocallyManaged() && !character.isDestroy() && !character.isFrozen()) return;
    // Read first, as the id goes with the component.
    const int rentId = character.navigationAgent().RentId;
    character.RemoveNavigationAgent();
    RecastManager::ReturnAgent(rentId);
}

namespace AI {

AiBrainCreationSystem::AiBrainCreationSystem(GameContext& context, IAiManager<GameEntity>& aiManager,
                                             IBrainProvider<GameEntity>& brainProvider)
    : GameReactiveSystem(context, AllOf(Kind::Character, Kind::Ai).NoneOf(Kind::AiBrain, Kind::Destroy, Kind::Died)),
      _aiManager(aiManager),
      _brainProvider(brainProvider) {}

// The added AiBrain takes the bot out of this system's matcher, so it is not registered a second
// time while it has one.
void AiBrainCreationSystem::Process(GameEntity& bot) {
    const auto brain = _brainProvider.GetBrainFor(GameCore::Ai::BrainBehaviour::Aggressive);
    _aiManager.Register(bot, brain);
    bot.AddAiBrain(brain);
}

AiBrainRemoveSystem::AiBrainRemoveSystem(GameContext& context, IAiManager<GameEntity>& aiManager)
    : GameReactiveSystem(context, AllOf(Kind::Character, Kind::AiBrain).AnyOf(Kind::Destroy, Kind::Died)),
      _aiManager(aiManager) {}

// Undoes both halves of the creation. A bot that later loses Died matches AiBrainCreationSystem
// again and is given a brain once more.
void AiBrainRemoveSystem::Process(GameEntity& bot) {
    _aiManager.Unregister(bot);
    bot.RemoveAiBrain();
}

void AiBrainServiceSystem::Execute() {
    RecastManager::Prefetch();
    _aiManager.Service(_timeManager.DeltaTime());
}

}

namespace Navigation {

namespace {

// LocomotionDirection is excluded because AgentVelocitySystem requires it, so the two systems do
// not steer the same agent at once.
Ecs::Matcher<GameEntity> PathFollowers() {
    return AllOf(Kind::Ai, Kind::LocallyManaged, Kind::NavigationAgent)
        .NoneOf(Kind::Destroy, Kind::Died, Kind::LocomotionDirection);
}

}

// A removed target has to collect the bot too, and the second matcher leaves the target out so
// that such a bot still reaches Process.
AiMoveRequestSystem::AiMoveRequestSystem(GameContext& context)
    : GameReactiveSystem(context, PathFollowers().AllOf(Kind::TargetNavigationPoint).AddedOrRemoved(),
                         PathFollowers()) {}

void AiMoveRequestSystem::Process(GameEntity& bot) {
    const int rentId = bot.navigationAgent().RentId;
    // Without a target, an agent in any other mode is switched to a zero velocity, which ends its
    // path. One already driven by velocity is left as it is.
    if (bot.hasTargetNavigationPoint())
        RecastManager::SetAgentTarget(rentId, bot.targetNavigationPoint().Value.Position);
    else if (AgentOf(bot).MoveState != Crowd::MoveRequestState::Velocity)
        RecastManager::SetAgentVelocity(rentId, {});
}

}

namespace Physics {

AgentVelocitySystem::AgentVelocitySystem(GameContext& context)
    : GameReactiveSystem(
          context,
          AllOf(Kind::NavigationAgent, Kind::LocomotionDirection, Kind::Speed).NoneOf(Kind::TargetNavigationPoint)) {}

// Asks for one kind of component at a time across all characters, so that the misses overlap
// before Process reads the three together.
void AgentVelocitySystem::Execute(const GameEntities& characters) {
    PrefetchComponents(characters, Kind::NavigationAgent);
    PrefetchComponents(characters, Kind::LocomotionDirection);
    PrefetchComponents(characters, Kind::Speed);
    GameReactiveSystem::Execute(characters);
}

// The length of the direction scales the speed: (0.6, 0, 0.8) at 5 gives (3, 0, 4), and a
// direction half as long gives half the speed.
void AgentVelocitySystem::Process(GameEntity& character) {
    RecastManager::SetAgentVelocity(character.navigationAgent().RentId,
                                    character.locomotionDirection().Value * character.speed().MetersPerSecond);
}

// The bots' ticks since the first ask may have pushed some of it out again.
void CrowdUpdateSystem::Execute() {
    RecastManager::Prefetch();
    RecastManager::CrowdUpdate(_timeManager.DeltaTime());
}

// The mesh is held behind static methods and is no member of this system, so it would not go away
// with it.
void CrowdUpdateSystem::TearDown() { RecastManager::ClearNavMesh(); }

RefreshCrowdBasedDataSystem::RefreshCrowdBasedDataSystem(GameContext& context)
    : GameGroupSystem(context, AllOf(Kind::NavigationAgent)) {}

void RefreshCrowdBasedDataSystem::Execute(const GameEntities& characters) {
    PrefetchComponents(characters, Kind::NavigationAgent);
    PrefetchComponents(characters, Kind::Position);
    PrefetchComponents(characters, Kind::Velocity);
    GameGroupSystem::Execute(characters);
}

void RefreshCrowdBasedDataSystem::Process(GameEntity& character) {
    // Squared, so this stands for a speed of 0.001.
    constexpr double LeastSqrSpeed = 1e-6;
    // Squared as well, for a distance of about 0.0032.
    constexpr double NegligibleSqrDistance = 1e-5;

    const Crowd::AgentPropResult agent = AgentOf(character);
    // An invalid or resting agent zeroes the velocity and leaves the position alone.
    if (agent.State == Crowd::CrowdAgentState::Invalid || Engine::SqrLength(agent.Velocity) < LeastSqrSpeed)
        return character.ReplaceVelocity({});
    // The comparison is with the stored position, so small steps add up until they count. At a
    // speed of 0.1 and 60 frames a second, the first step of 0.0017 is skipped, and the second,
    // now 0.0033 away, is written. A character without a Position passes on and is given the
    // agent's.
    if (character.hasPosition() &&
        Engine::SqrLength(character.position().Value - agent.Position) <= NegligibleSqrDistance)
        return;
    character.ReplacePosition(agent.Position);
    character.ReplaceVelocity(agent.Velocity);
}

}

}
