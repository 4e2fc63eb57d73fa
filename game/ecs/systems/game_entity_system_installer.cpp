/*
 * Builds the running order of the match systems by binding them one after another to three
 * features: the frame update, the fixed step and the late fixed update. Within a feature the order
 * of the calls, and of the types inside each call, is the order of execution, so a system sees
 * what those above it did in this run and what those below it did in the run before. Between
 * features the order of the lines means nothing. Moving a line therefore changes behaviour even
 * though everything still compiles.
 */
#include "game/ecs/systems/game_entity_system_installer.h"

#include "game/ecs/model/systems/features.h"
#include "game/ecs/model/systems/notify_systems.h"
#include "game/ecs/systems/combat/aiming_systems.h"
#include "game/ecs/systems/combat/bullet_systems.h"
#include "game/ecs/systems/combat/bullet_view_systems.h"
#include "game/ecs/systems/combat/death_systems.h"
#include "game/ecs/systems/combat/effect_systems.h"
#include "game/ecs/systems/combat/equipment_systems.h"
#include "game/ecs/systems/combat/hit_box_systems.h"
#include "game/ecs/systems/combat/laser_systems.h"
#include "game/ecs/systems/combat/shooting_systems.h"
#include "game/ecs/systems/combat/weapon_processor_system.h"
#include "game/ecs/systems/world/camera_systems.h"
#include "game/ecs/systems/world/destruction_systems.h"
#include "game/ecs/systems/world/highlight_systems.h"
#include "game/ecs/systems/world/input_systems.h"
#include "game/ecs/systems/world/interaction_systems.h"
#include "game/ecs/systems/world/lifetime_systems.h"
#include "game/ecs/systems/world/navigation_systems.h"
#include "game/ecs/systems/world/ownership_systems.h"
#include "game/ecs/systems/world/physics_systems.h"
#include "game/ecs/systems/world/presentation_systems.h"
#include "game/ecs/systems/world/scene_object_systems.h"
#include "game/ecs/systems/world/snapshot_systems.h"
#include "game/ecs/systems/world/transform_systems.h"
#include "game/ecs/systems/world/view_systems.h"
#include "game/ecs/systems/world/visibility_systems.h"

namespace Entities::EntitySystems {

using namespace GameCore::Ecsara::SystemsExtension::Features;

namespace {

// Puts the systems at the end of the group, in this order.
template <class TFeature, class... TSystems>
void Bind(Di::Container& container) {
    (ContainerEntityExtension::BindSystem<TSystems, TFeature>(container), ...);
}

}

void GameEntitySystemInstaller::InstallBindings(Di::Container& container) {
    // The stages follow a frame: input, then the parts that entities need, then the logic that
    // uses them, then ownership, then removal. A stage that moves up works on the results of the
    // previous frame.
    BindInputSystems(container);
    BindCreationSystems(container);
    BindLogicSystems(container);
    BindNetworkSystems(container);
    BindRemoveSystems(container);
    // Appended to the fixed step after everything that BindLogicSystems puts there, so these
    // systems follow SimulatePhysicsSystem and the trigger clearing.
    container.Install<TamrPhysicsInstaller<FixedTimeFeature>>();
    container.Install<TamrInstaller<UpdateFeature>>();
    container.Install<TamrUserInterfaceInstaller<UpdateFeature>>();
    // Stays last, behind the removal stage and the installers above, so that those still meet an
    // entity in the run that ends it. An update system bound below this line would run after the
    // destruction.
    Bind<UpdateFeature, LifeCircle::DestroyGameEntitySystem>(container);
}

// clang-format off
void GameEntitySystemInstaller::BindInputSystems(Di::Container& container) {
    // Removal of control comes before its assignment, and both come before
    // ControlledAvatarChangedSystem, so a switch of avatar can settle within one run, before the
    // rotation and direction systems. The camera itself is updated later, in the logic stage, so
    // whatever is read from it here is as the previous run left it.
    Bind<UpdateFeature,
         UserInput::ControllableAvatarRemoveSystem,
         Characters::LocalAvatarSetControllableSystem,
         UserInput::ControlledAvatarChangedSystem,
         UserInput::AvatarListeners::ControlEntityRemoveInteractiveListenerSystem,
         UserInput::AvatarListeners::ChangedControlEntityInteractionListenerSystem,
         UserInput::AvatarListeners::ControlEntityAddInteractiveListenerSystem,
         UserInput::InputRotationForceChangeSystem,
         UserInput::CameraDirectionUpdateSystem,
         UserInput::InputLocomotionAvatarDirectionSystem,
         UserInput::InputInteractionStateChangeSystem>(container);
}

void GameEntitySystemInstaller::BindCreationSystems(Di::Container& container) {
    // Bound before the logic, so that what is created here can be used in the same run:
    // HitBoxCreationSystem, for example, precedes HitBoxPositionUpdateSystem, and
    // WeaponLaserCreationSystem precedes the laser's place and update systems. ViewManageSystem
    // runs later, so a view that it makes is met here only in the next run.
    Bind<UpdateFeature,
         CapturePointSceneObjectConstructSystem,
         TriggerSceneObjectConstructSystem,
         InteractiveViewObjectConstructSystem,
         AiMarkSystem,
         NavigationAgentCreationSystem,
         HitBoxCreationSystem,
         Characters::AvatarAddInteractionDataSystem,
         Aiming::CharacterTargetingCreationSystem,
         Interaction::CharacterInteractionCreateSystem,
         CreateFootstepsSystem,
         CreateGameAudioListenerSystem,
         GameObjectives::CapturePointObjectiveCreationSystem,
         View::Aiming::WeaponLaserCreationSystem>(container);
}

// The combat block depends most on its order. AutoShootingSystem comes before the systems that
// record edges, and these before WeaponProcessorSystem, so a press can be replayed in the run that
// sees it. Hit boxes and transforms are brought up to date before BulletFirstScanSystem.
// WeaponReplacedSystem comes after the replay, so the stop it records waits for the next run.
// AimTargetSystem is further down still, so a target that it changes reaches AutoShootingSystem
// one run later.
void GameEntitySystemInstaller::BindLogicSystems(Di::Container& container) {
    // Who drives what, and for how long.
    Bind<UpdateFeature,
         Network::GameManagedCheckSystem,
         HighlightSystems::TeammateAvatarsRemoveHighlightingSystem,
         HighlightSystems::TeammateAvatarsHighlightSystem,
         Characters::RemoveLocalAvatarSystem,
         Characters::RegisterLocalAvatarSystem,
         LifeCircle::InitLifetimeByLimitSystem,
         LifeCircle::LifetimeUpdateSystem,
         LifeCircle::LifetimeLimitSystem>(container);

    // Movement, and the camera after it.
    Bind<UpdateFeature,
         Characters::TransformSnapshotApplySystem,
         Characters::InterpolateSystem,
         AI::AiBrainRemoveSystem,
         AI::AiBrainCreationSystem,
         AI::AiBrainServiceSystem,
         Navigation::AiMoveRequestSystem,
         Physics::AgentVelocitySystem,
         Physics::CrowdUpdateSystem,
         Physics::RefreshCrowdBasedDataSystem,
         Physics::IsMovingCheckSystem,
         Physics::FreezeVelocitySystem,
         Camera::CameraPositionUpdateSystem,
         Camera::CameraStartTransformSystem,
         Camera::UpdateCameraSystem>(container);

    // Combat.
    Bind<UpdateFeature,
         Characters::DiedAvatarRemoveShootingSystem,
         Characters::AvatarRemoveUsedItemSystem,
         Health::DropControlAvatarSystem,
         Health::OnDiedCharacterFreezeSystem,
         Characters::AvatarOnDestroyRemoveEquipmentSystem,
         Physics::HitBoxPositionUpdateSystem,
         Physics::SyncTransformsSystem,
         Aiming::AutoShootingSystem,
         Aiming::ShootingEndSystem,
         Aiming::ShootingBeginSystem,
         Damage::WeaponProcessorSystem,
         Damage::BulletFirstScanSystem,
         Damage::DetachBulletViewSystem,
         Damage::BulletViewDestroySystem,
         Damage::BulletViewUpdateSystem,
         Damage::HandleDamageSystem<GameEntity>>(container);

    // Views and equipment.
    Bind<UpdateFeature,
         Equipment::AvatarWeaponViewBrakeObserveSystem,
         Equipment::WeaponVisibilityManageSystem,
         View::Aiming::WeaponLaserDestroySystem,
         Common::DirectionToRotationConversionSystem,
         View::ViewManageSystem,
         Equipment::AvatarWeaponViewMakeObserveSystem,
         ItemsExecuteSystem,
         Equipment::EquipManagerCreationSystem,
         Equipment::WeaponViewPreloadSystem,
         View::ProjectilesViewPreloadSystem,
         Characters::AvatarEquipmentChangeSpeedSystem,
         Aiming::WeaponReplacedSystem,
         View::AvatarViewColorManageSystem,
         View::WeaponViewColorManageSystem,
         Health::EntityDeathRegistrationSystem,
         Damage::RetainAvatarDependenciesSystem,
         Damage::FreeAvatarDependenciesSystem>(container);

    // These land between the equipment systems and those that show the results. If they were
    // installed further down, the decal, highlight and laser systems would work on what these
    // installers' systems left in the previous run.
    container.Install<TamrTransformInstaller<UpdateFeature>>();
    container.Install<TamrViewInstaller<UpdateFeature>>();
    container.Install<TamrCharacterInstaller<UpdateFeature>>();
    container.Install<TamrObjectiveInstaller<UpdateFeature>>();

    // What shows the frame's results.
    Bind<UpdateFeature,
         View::Decals::DecalRefreshMaterialSystem,
         View::Decals::DecalReturnMaterialSystem,
         View::Decals::DecalFadeOutSystem,
         Aiming::AimTargetSystem,
         Animation::AnimationUpdateSystem,
         Animation::ViewIkUpdateSystem,
         Interaction::TriggerManagement::TriggerByDiedCheckSystem,
         GameObjectives::ObjectiveFinishActiveStateChangeSystem,
         GameObjectives::ObjectiveActiveStateChangedSystem,
         DynamicObjects::EffectParentingSystem,
         DynamicObjects::ProjectileViewControlSystem,
         DynamicObjects::EffectExecuteSystem,
         Visibility::VisibilityObservableMarkerSystem,
         Visibility::VisibilityObserverMarkerSystem,
         Visibility::VisibilityRecognizedMarkerSystem,
         HighlightSystems::ObjectiveRemoveHighlightsSystem,
         HighlightSystems::ObjectivesHighlightSystem,
         HighlightSystems::HighlightedEntityUnRegisterSystem,
         HighlightSystems::HighlightedEntityRegisterSystem,
         View::Aiming::WeaponLaserPlaceSystem,
         View::Aiming::WeaponLaserUpdateSystem>(container);

    // The fixed step keeps its own beat, apart from the update. BulletScanSystem runs before
    // SimulatePhysicsSystem, so bullets are tested against the world as the last step left it. A
    // new bullet doesn't have to wait for this step, since BulletFirstScanSystem is bound to the
    // update, straight after the weapons. SaveLocalInterpolatorState closes the remote block,
    // after the position, velocity, look direction and time have been handled.
    Bind<FixedTimeFeature,
         FixedTimeSaveSystem,
         Damage::BulletScanSystem,
         Physics::SimulatePhysicsSystem,
         Characters::Remote::SetPositionToRemoteSystem,
         Characters::Remote::SetLocalVelocityToRemoteSystem,
         Characters::Remote::SetLookDirectionToRemoteSystem,
         Characters::Remote::SyncTransformTimeSystem,
         Characters::Remote::SaveLocalInterpolatorState,
         Interaction::InterestOverlappingSystem,
         Interaction::TriggerManagement::TargetingInterestGroupCreationSystem,
         Interaction::TriggerManagement::TargetingManagerRefreshSystem,
         Interaction::InteractionInterestGroupCreationSystem,
         Interaction::InteractionManagerRefreshSystem,
         Interaction::InteractionTargetUpdateSystem,
         Interaction::TriggerManagement::TriggerInClearSystem,
         Interaction::TriggerManagement::TriggerOutClearSystem>(container);
}

void GameEntitySystemInstaller::BindNetworkSystems(Di::Container& container) {
    // Ownership comes after the logic, so a character that changes hands is handled by its new
    // owner's rules from the next run on. The team is assigned after the change of owner, so it
    // can follow the new owner at once.
    Bind<UpdateFeature,
         Network::GameNetStateSubscribeSystem,
         Network::ChangeAvatarOwnershipSystem,
         Network::AvatarOwnerTeamAssignSystem>(container);

    // The only system bound here to the late fixed update, so its place among the other calls
    // doesn't matter. It belongs to the fixed beat, not to the frame rate.
    Bind<LateFixedUpdateFeature,
         Network::GameEntitySnapshotSystem>(container);
}

void GameEntitySystemInstaller::BindRemoveSystems(Di::Container& container) {
    // Physics and hit boxes go before the views are torn down, while the view they may refer to is
    // still there. MarkAsDestroySystem closes the list, so an entity that it marks has already
    // passed the tear-down systems of this run.
    Bind<UpdateFeature,
         RemoveGameAudioListenerSystem,
         Equipment::BagUnregisterSystem,
         CharacterPhysicsDestroySystem,
         CharacterHitBoxDestroySystem,
         TearDownSystems::SceneObjectEntityViewTearDownSystem,
         TearDownSystems::EntityViewTearDownSystem,
         Characters::MarkAsDestroySystem>(container);
}
// clang-format on

}
