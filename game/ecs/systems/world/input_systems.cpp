/*
 * Carries the player's input to the avatar named by ControllableAvatar, and keeps that reference
 * and the avatar's listeners up to date. LocalAvatarSetControllableSystem fills the reference,
 * which wakes the systems that copy the look and attach listeners; ControllableAvatarRemoveSystem
 * clears it when the avatar goes. Look input passes through UserLookDirection to the shared camera
 * target, while stick input is turned by the camera's transform into the avatar's
 * LocomotionDirection. The last two systems apart from this keep avatars managed elsewhere in
 * their owners' books.
 */
#include "game/ecs/systems/world/input_systems.h"

#include "game/ecs/entities/users/avatar_creator.h"
#include "game/ecs/systems/system_helpers.h"
#include "game/presentation/camera/camera_targets.h"
#include "platform/render/camera.h"

namespace Entities::EntitySystems::UserInput {

namespace {

// The reference can outlast the avatar until it is cleared, so a disabled avatar counts as none.
// Callers must expect null. An avatar merely marked with Destroy is still returned.
GameEntity* ControlledAvatar(InputContext& context) {
    GameEntity* avatar = context.hasControllableAvatar() ? context.controllableAvatar().Value.Get() : nullptr;
    return avatar && avatar->IsEnabled() ? avatar : nullptr;
}

// Does nothing when the listener or avatar is null or the avatar is disabled, so callers may pass
// either unchecked. The input must have the listener component.
void AddListenerOf(InputEntity& input, GameEntity* avatar) {
    IInteractionTargetListener* listener = input.interactionTargetListener().Value;
    if (listener && avatar && avatar->IsEnabled()) avatar->AddInteractionTargetListener(listener);
}

}

Ecs::CollectorPtr<InputEntity> ControllableAvatarRemoveSystem::GetObserverTrigger(Ecs::Context<InputEntity>& context) {
    return context.CreateCollector(InputMatcher::ControllableAvatar().AddedOrRemoved());
}

Ecs::CollectorPtr<GameEntity> ControllableAvatarRemoveSystem::GetObservableTrigger(Ecs::Context<GameEntity>& context) {
    return context.CreateCollector(GameMatcher::Destroy().AddedOrRemoved());
}

// Reports the avatar through the second parameter, and false when the input names none.
bool ControllableAvatarRemoveSystem::MakeObservable(InputEntity& input, GameEntity*& avatar) {
    avatar = input.hasControllableAvatar() ? input.controllableAvatar().Value.Get() : nullptr;
    return avatar != nullptr;
}

// Sends each input through OnMakeObserve, so a change of the avatar and a new pairing meet the
// same test.
void ControllableAvatarRemoveSystem::Execute(GameEntity& avatar, const Observers& inputs) {
    for (InputEntity* input : inputs) OnMakeObserve(*input, avatar);
}

// An avatar that nothing held was destroyed in the frame in which it was marked.
void ControllableAvatarRemoveSystem::OnMakeObserve(InputEntity& input, GameEntity& avatar) {
    const bool isGone = avatar.isDestroy() || !avatar.IsEnabled();
    // The comparison protects a successor: if the input has moved from avatar A to B before A's
    // end is handled, B stays under control.
    if (isGone && input.hasControllableAvatar() && input.controllableAvatar().Value == &avatar)
        input.RemoveControllableAvatar();
}

// The group holds only inputs that already have a look direction, so a new avatar overwrites a
// look but never gives one to an input that lacks it.
ControlledAvatarChangedSystem::ControlledAvatarChangedSystem(InputContext& context)
    : InputReactiveSystem(context, InputMatcher::ControllableAvatar()),
      _inputGroup(context.GetGroup(InputMatcher::AllOf(InputKind::MovementDirection, InputKind::UserLookDirection))) {}

void ControlledAvatarChangedSystem::Process(InputEntity& holder) {
    const GameEntity* avatar = holder.controllableAvatar().Value;
    // Without an avatar or its look rotation, the player's present look stands.
    if (!avatar || !avatar->hasLookRotation()) return;
    for (InputEntity* input : _inputGroup.GetEntities(_inputBuffer))
        input->ReplaceUserLookDirection(LookDirection(*avatar));
}

InputRotationForceChangeSystem::InputRotationForceChangeSystem(InputContext& context)
    : InputReactiveSystem(context, InputMatcher::RotationForce()), _context(context) {}

// A force of 0.5 turns the look 45 degrees about the up axis, and a negative force turns it the
// other way. With no avatar the force has no effect, and the look stays as it was.
void InputRotationForceChangeSystem::Process(InputEntity& input) {
    GameEntity* avatar = ControlledAvatar(_context);
    if (!avatar) return;
    // An input that has no look yet is turned from Forward.
    const Vector3 before = input.hasUserLookDirection() ? input.userLookDirection().Value : Engine::Axis::Forward;
    const Vector3 look = Engine::AngleAxis(input.rotationForce().Value * 90, Engine::Axis::Up) * before;
    // Both are written from the same vector, so the camera, which follows UserLookDirection, and
    // the avatar face the same way.
    input.ReplaceUserLookDirection(look);
    avatar->ReplaceLookRotation(Engine::LookRotation(look));
}

CameraDirectionUpdateSystem::CameraDirectionUpdateSystem(InputContext& context)
    : InputHandleSystem(context, InputMatcher::UserLookDirection().AddedOrRemoved()) {}

// There is one camera target, so only the last input counts. The empty check must precede back(),
// which is undefined on an empty vector.
void CameraDirectionUpdateSystem::Execute(const InputEntities& inputs) {
    if (inputs.empty()) return;
    GameCore::Cameras::Targets::SingleCameraTarget::Instance().SetRotation(
        Engine::LookRotation(inputs.back()->userLookDirection().Value));
}

InputLocomotionAvatarDirectionSystem::InputLocomotionAvatarDirectionSystem(InputContext& context,
                                                                           IGameCamera& gameCamera)
    : InputHandleSystem(context, InputMatcher::MovementDirection().AddedOrRemoved()),
      _context(context),
      _gameCamera(gameCamera) {}

void InputLocomotionAvatarDirectionSystem::Execute(const InputEntities& inputs) {
    GameEntity* avatar = ControlledAvatar(_context);
    // ControlledAvatar lets a marked avatar through, so Destroy is checked here as well.
    if (!avatar || avatar->isDestroy() || inputs.empty()) return;

    const Vector3 stick = inputs.back()->movementDirection().Value;
    const Vector3 world = _gameCamera.CameraComponent().GetTransform().TransformDirection(stick);
    // Height is dropped so that the camera's tilt cannot push the avatar up or down, and the
    // length is capped at 1. A world vector of (1.2, -0.4, 0.9) becomes (1.2, 0, 0.9), of length
    // 1.5, and then (0.8, 0, 0.6).
    const Vector3 direction = Engine::ClampLength(Vector3(world.x, 0, world.z), 1);
    // Skips a replacement that would change nothing at full stick: (0.8, 0, 0.6) against itself
    // gives 1. Shorter directions do not reach the limit, as a length of 0.5 gives 0.25 against
    // itself, so they are written in each run.
    if (avatar->hasLocomotionDirection() &&
        Engine::Dot(avatar->locomotionDirection().Value, direction) > 1 - Engine::Epsilon)
        return;
    avatar->ReplaceLocomotionDirection(direction);
}

InputInteractionStateChangeSystem::InputInteractionStateChangeSystem(InputContext& context)
    : InputReactiveSystem(context, InputMatcher::InteractionUse()), _context(context) {}

void InputInteractionStateChangeSystem::Process(InputEntity& input) {
    GameEntity* avatar = ControlledAvatar(_context);
    GameEntity* target = avatar && avatar->hasInteractionTarget() ? avatar->interactionTarget().Value.Get() : nullptr;
    // The avatar is handed over as the actor that enters; a target without an interaction view is
    // passed by.
    if (target && target->hasInteractionView()) target->ReplaceInteractionViewEnterActor(avatar);
    // Cleared even when there was no target, since the next press is collected only if the flag is
    // set anew.
    input.SetIsInteractionUse(false);
}

namespace AvatarListeners {

// The collector only wakes the system after a removal; the listeners themselves come from the
// group's event.
ControlEntityRemoveInteractiveListenerSystem::ControlEntityRemoveInteractiveListenerSystem(InputContext& context)
    : InputReactiveSystem(context, InputMatcher::InteractionTargetListener().Removed()), _context(context) {
    context.GetGroup(InputMatcher::InteractionTargetListener())
        .OnEntityRemoved.Add(this, &ControlEntityRemoveInteractiveListenerSystem::OnListenerRemoved);
}

void ControlEntityRemoveInteractiveListenerSystem::OnListenerRemoved(Ecs::Group<InputEntity>&, InputEntity&, int,
                                                                     Ecs::IComponent& component) {
    // The cast holds because the group matches on InteractionTargetListener alone.
    _removed.push_back(static_cast<Components::UserInput::InteractionTargetListenerComponent&>(component).Value);
}

// Works from the noted listeners, not from the collected inputs.
void ControlEntityRemoveInteractiveListenerSystem::Execute(const InputEntities&) {
    if (GameEntity* avatar = ControlledAvatar(_context)) {
        for (IInteractionTargetListener* listener : _removed) avatar->RemoveInteractionTargetListener(listener);
    }
    // Cleared even without an avatar, so that an old removal is not applied to an avatar that
    // takes control later.
    _removed.clear();
}

ChangedControlEntityInteractionListenerSystem::ChangedControlEntityInteractionListenerSystem(InputContext& context)
    : InputReactiveSystem(context, InputMatcher::ControllableAvatar()),
      _interactionListenerGroup(context.GetGroup(InputMatcher::InteractionTargetListener())) {}

// Covers listeners that were there before the avatar; ControlEntityAddInteractiveListenerSystem
// covers those that come after it. Between them, either order ends with the listener attached.
void ChangedControlEntityInteractionListenerSystem::Process(InputEntity& holder) {
    for (InputEntity* input : _interactionListenerGroup.GetEntities(_buffer))
        AddListenerOf(*input, holder.controllableAvatar().Value);
}

ControlEntityAddInteractiveListenerSystem::ControlEntityAddInteractiveListenerSystem(InputContext& context)
    : InputReactiveSystem(context, InputMatcher::InteractionTargetListener()), _context(context) {}

// With no avatar nothing is attached yet; the listener stays on its input, where the next avatar's
// change finds it.
void ControlEntityAddInteractiveListenerSystem::Process(InputEntity& input) {
    AddListenerOf(input, ControlledAvatar(_context));
}

}

}

namespace Entities::EntitySystems::Characters {

LocalAvatarSetControllableSystem::LocalAvatarSetControllableSystem(GameContext& context, InputContext& inputContext)
    : GameReactiveSystem(context, AllOf(Kind::Character, Kind::LocallyOwned, Kind::LocallyManaged)),
      _inputContext(inputContext) {}

// The latest avatar to qualify takes over from the one before.
void LocalAvatarSetControllableSystem::Process(GameEntity& avatar) { _inputContext.ReplaceControllableAvatar(&avatar); }

// An avatar also comes to match when it loses LocallyManaged, so this runs on a change of manager
// as well as for a new avatar.
RegisterLocalAvatarSystem::RegisterLocalAvatarSystem(GameContext& context,
                                                     IUserEntitiesManager<GameEntity>& userEntitiesManager)
    : GameReactiveSystem(context,
                         AllOf(Kind::Character, Kind::Owner).NoneOf(Kind::LocallyManaged, Kind::Destroy, Kind::Died)),
      _userEntitiesManager(userEntitiesManager) {}

void RegisterLocalAvatarSystem::Process(GameEntity& avatar) {
    auto& books = _userEntitiesManager.GetUserContext(avatar.owner().Id);
    // A bot that was made here is there already when it passes to another manager.
    GameEntity* known = nullptr;
    // Entities are compared by address, so another avatar of the same owner does not count as
    // known. Only the count matters here; it prevents a second entry for the same avatar.
    if (books.GetLastEntity([&](GameEntity& each) { return &each == &avatar; }, known) > 0) return;
    books.RegisterEntity(avatar, GameLayer::GameEntities::Avatars::AvatarCreator::AvatarTag);
}

// Death alone does not take an avatar out of the books; Destroy does. This must run while the
// avatar is still enabled and has its Owner, which is needed to find the right books.
RemoveLocalAvatarSystem::RemoveLocalAvatarSystem(GameContext& context,
                                                 IUserEntitiesManager<GameEntity>& userEntitiesManager)
    : GameReactiveSystem(context, AllOf(Kind::Character, Kind::Owner, Kind::Destroy).NoneOf(Kind::LocallyManaged)),
      _userEntitiesManager(userEntitiesManager) {}

void RemoveLocalAvatarSystem::Process(GameEntity& avatar) {
    _userEntitiesManager.GetUserContext(avatar.owner().Id).UnregisterEntity(avatar);
}

}
