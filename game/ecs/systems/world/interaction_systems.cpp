/*
 * Builds what a character needs to notice things, then runs the search and the choice that rest on
 * it. Reactive systems add the reach, the interaction manager and the interest groups in stages,
 * and the components added by one stage are what the matcher of the next waits for. After that
 * InterestOverlappingSystem gathers the entities around a locally managed character and hands them
 * to its interest manager, whose groups take the interaction and targeting managers as listeners.
 * Those two refresh their priorities, and the choice of the interaction manager becomes the
 * InteractionTarget.
 */
#include "game/ecs/systems/world/interaction_systems.h"

#include "game/ecs/entities/interaction/game_triggers.h"
#include "game/ecs/systems/system_helpers.h"
#include "game/gameplay/combat/interaction/interaction_manager_base.h"
#include "game/gameplay/combat/interaction/targeting.h"
#include "game/network/session/session_controller.h"

namespace Entities::EntitySystems::Characters {

AvatarAddInteractionDataSystem::AvatarAddInteractionDataSystem(GameContext& context,
                                                               Config<InteractionPhysicsConfiguration> interactionCfg)
    : GameReactiveSystem(context, AllOf(Kind::Character, Kind::Owner)), _interactionCfg(std::move(interactionCfg)) {}

void AvatarAddInteractionDataSystem::Process(GameEntity& character) {
    // Replace and not Add, because a change of owner brings back a character that may already have
    // these components.
    character.ReplaceInteractionAreaRadius(_interactionCfg->AvatarInteractionRadius());

    const UserTag tag = character.owner().Id.Tag;
    // Characters with other tags get their reach but no TargetingAreaData here, and without it
    // TargetingInterestGroupCreationSystem does not match them.
    if (tag != UserTag::Player && tag != UserTag::Bot) return;
    const auto& info =
        tag == UserTag::Bot ? _interactionCfg->BotTargetingInfo() : _interactionCfg->PlayerTargetingInfo();
    // The two balances add up to 1: a forward balance of 0.7 leaves 0.3 for the other.
    const float forward = info.TargetingForwardBalance();
    // An angle of 90 gives 0.5, 180 gives 0 and 360 gives -1; the cosine of half of 90 would be
    // about 0.71.
    const float aimingDot = info.ScanAngle() * -0.5f / 90 + 1;  // Linear in the angle, not its cosine.
    character.ReplaceTargetingAreaData(info.BaseTargetingRadius(), info.ScanAngle(), forward, 1 - forward, aimingDot);
}

}

namespace Entities::EntitySystems::Interaction {

using InterestListener = GameCore::InteractionSystem::InterestManagement::IInterestGroupListener<GameEntity>;

// A change of owner collects the character again, and it keeps what it has.
CharacterInteractionCreateSystem::CharacterInteractionCreateSystem(GameContext& context)
    : GameReactiveSystem(context,
                         AllOf(Kind::Character, Kind::InteractionAreaRadius).NoneOf(Kind::InteractionManager)) {}

// The interest manager is added in the same call as the interaction manager, and
// InteractionInterestGroupCreationSystem counts on that: it matches on the one and reads the other
// without a test.
void CharacterInteractionCreateSystem::Process(GameEntity& character) {
    using namespace GameLayer::Interaction;
    character.AddInteractionManager(
        std::make_shared<EntityInteractionManager>(character.interactionAreaRadius().Value));
    character.AddInteractionActor(std::make_shared<GameInterestManager>(character));
    character.AddTriggerSensor(std::make_shared<GameLayer::GameEntities::Interaction::GameTriggerSensor>(character));
}

InterestOverlappingSystem::InterestOverlappingSystem(
    GameContext& context, GameCore::InteractionSystem::InteractionManagerBase<GameEntity>& interactionSystem)
    : HandleGroupSystem(context), _interactionSystem(interactionSystem) {}

// InteractionActor and Position are read below without a test because they are asked for here. The
// other components that Prefetch and Process touch are optional, so each is tested first.
Ecs::Matcher<GameEntity> InterestOverlappingSystem::GetMatcher() {
    return AllOf(Kind::InteractionActor, Kind::Position, Kind::LocallyManaged);
}

void InterestOverlappingSystem::Execute(const GameEntities& actors) {
    if (actors.empty()) return;
    Prefetch(actors);
    for (GameEntity* actor : actors) Process(*actor);
}

// Each loop reads only what the one before asked for, so that the misses of all the actors and all the colliders that
// they may meet overlap, instead of waiting on one another actor by actor and collider by collider. The two choosers
// that are refreshed next are asked for too.
void InterestOverlappingSystem::Prefetch(const GameEntities& actors) const {
    _interactionSystem.PrefetchInteractables();
    for (GameEntity* actor : actors) {
        Engine::PrefetchLine(&actor->interactionActor());
        Engine::PrefetchLine(&actor->position());
        if (actor->hasVisionPointYOffset()) Engine::PrefetchLine(&actor->visionPointYOffset());
        if (actor->hasOwner()) Engine::PrefetchLine(&actor->owner());
        if (actor->hasTargetingManager()) Engine::PrefetchLine(&actor->targetingManager());
        if (actor->hasInteractionManager()) Engine::PrefetchLine(&actor->interactionManager());
    }
    // The pointers to the managers lie inside the components asked for above, so they can be
    // followed only in a second pass.
    for (GameEntity* actor : actors) {
        const void* const managers[] = {
            actor->interactionActor().InterestManager.get(),
            actor->hasTargetingManager() ? actor->targetingManager().Value.get() : nullptr,
            actor->hasInteractionManager() ? actor->interactionManager().Value.get() : nullptr};
        for (const void* manager : managers) {
            if (manager) Engine::PrefetchLine(manager);
        }
    }
    using Manager = GameCore::InteractionSystem::InterestManagement::InterestManager<GameEntity>;
    // The steps form the outer loop, so every actor takes step 0 before the first one takes step
    // 1.
    for (int step = 0; step < Manager::PrefetchSteps; ++step) {
        for (GameEntity* actor : actors) actor->interactionActor().InterestManager->Prefetch(step);
    }
}

void InterestOverlappingSystem::Process(GameEntity& entity) {
    auto& interest = *entity.interactionActor().InterestManager;
    // Without an offset the search is centred on the position itself.
    const float eyeHeight = entity.hasVisionPointYOffset() ? entity.visionPointYOffset().Value : 0;
    const Vector3 eyes = entity.position().Value + Engine::Axis::Up * eyeHeight;
    // The buffer is a member that serves one actor after another, so its contents hold only until
    // the next call. The count returned goes with it to the refresh.
    const int seen =
        _interactionSystem.OverlapInteraction(eyes, interest.InterestRadius(), true, _interactionBuffer,
                                              [&](GameEntity& other) { return interest.IsOfInterest(other); });
    interest.RefreshWithDistanceSort(_interactionBuffer, seen);
}

InteractionInterestGroupCreationSystem::InteractionInterestGroupCreationSystem(GameContext& context)
    : GameReactiveSystem(
          context,
          AllOf(Kind::InteractionManager, Kind::InteractionAreaRadius).NoneOf(Kind::InteractableObjectsInterestGroup)) {
}

void InteractionInterestGroupCreationSystem::Process(GameEntity& entity) {
    // The cast yields an empty pointer if the manager does not implement the listener interface;
    // otherwise the result shares ownership of the manager.
    entity.AddInteractableObjectsInterestGroup(entity.interactionActor().InterestManager->CreateGroup(
        "InteractableObjects", entity.interactionAreaRadius().Value,
        std::dynamic_pointer_cast<InterestListener>(entity.interactionManager().Value), OnFilterPredicate));
}

// No entity passes both this filter and EnemyPredicate, as this one refuses characters and the
// other accepts nothing else.
bool InteractionInterestGroupCreationSystem::OnFilterPredicate(GameEntity&, GameEntity& entity) {
    return !entity.isCharacter() && entity.hasInteractionView();
}

InteractionManagerRefreshSystem::InteractionManagerRefreshSystem(GameContext& context)
    : GameGroupSystem(context, AllOf(Kind::InteractionManager)) {}

// Has to come before InteractionTargetUpdateSystem, which asks the same manager for its choice and
// would otherwise publish that of the run before.
void InteractionManagerRefreshSystem::Process(GameEntity& entity) {
    entity.interactionManager().Value->RefreshPriority(entity);
}

InteractionTargetUpdateSystem::InteractionTargetUpdateSystem(GameContext& context)
    : GameGroupSystem(context, AllOf(Kind::InteractionManager)) {}

void InteractionTargetUpdateSystem::Process(GameEntity& entity) {
    // Null both when there is no component and when the component holds no target.
    const GameEntity* current = entity.hasInteractionTarget() ? entity.interactionTarget().Value.Get() : nullptr;
    GameEntity* target = nullptr;
    // The frozen test comes first, so a frozen entity loses its target without the manager being
    // asked.
    if (entity.isFrozen() || !entity.interactionManager().Value->TryGetPriorityInteraction(target)) {
        // The component stays and holds null. It is written only while there is a target to lose,
        // so further runs without a choice do not replace it again.
        if (current) entity.ReplaceInteractionTarget(nullptr);
        return;
    }
    if (target == current) return;
    // Tests for the component and not for current, since one left holding null has to go as well.
    // From A to nothing to B, the component holds A, then null, and is then removed and added with
    // B.
    if (entity.hasInteractionTarget()) entity.RemoveInteractionTarget();
    entity.AddInteractionTarget(target);
}

namespace TriggerManagement {

TargetingInterestGroupCreationSystem::TargetingInterestGroupCreationSystem(GameContext& context,
                                                                           ISessionController& sessionController)
    : GameReactiveSystem(context,
                         AllOf(Kind::Character, Kind::InteractionActor, Kind::TargetingManager, Kind::TargetingAreaData)
                             .NoneOf(Kind::AvatarsInterestGroup)),
      _sessionController(sessionController) {}

// The matcher refuses a character that has the group already, so the radius is the one found when
// the group is made. The filter holds the address of this system, which therefore has to outlive
// the group.
void TargetingInterestGroupCreationSystem::Process(GameEntity& character) {
    character.AddAvatarsInterestGroup(character.interactionActor().InterestManager->CreateGroup(
        "EnemyAvatars", character.targetingAreaData().Radius,
        std::dynamic_pointer_cast<InterestListener>(character.targetingManager().Value),
        // A filter of one pointer lies inside the function object, which the interest records hold side by side.
        [this](GameEntity& source, GameEntity& entity) { return EnemyPredicate(source, entity); }));
}

// Both owners are tested before either is read for the team check, so a source without an owner
// finds no enemies at all.
bool TargetingInterestGroupCreationSystem::EnemyPredicate(GameEntity& source, GameEntity& entity) const {
    return entity.isCharacter() && entity.hasOwner() && source.hasOwner() && !entity.isDied() &&
           !_sessionController.InOneTeam(source.owner().Id, entity.owner().Id);
}

TargetingManagerRefreshSystem::TargetingManagerRefreshSystem(GameContext& context)
    : GameGroupSystem(context, AllOf(Kind::TargetingManager)) {}

// The matcher asks for the manager alone, so this also runs for a character that has no
// AvatarsInterestGroup yet.
void TargetingManagerRefreshSystem::Process(GameEntity& entity) {
    entity.targetingManager().Value->RefreshPriority(entity);
}

TriggerByDiedCheckSystem::TriggerByDiedCheckSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::TriggerSensor).AnyOf(Kind::Died, Kind::Frozen, Kind::Destroy)) {}

// Any one of the three states is enough to bring a character here. The sensor component itself
// stays on it.
void TriggerByDiedCheckSystem::Process(GameEntity& character) { character.triggerSensor().Value->BreakAll(character); }

}

}
