/*
 * Creates the input world and manages the entity that names the controlled character. As in
 * GameContext, a cached group finds the holder, and its presence decides whether Set may proceed.
 * Replace keeps the existing entity where there is one, so only its component changes.
 */
#include "game/ecs/model/input/input_context.h"

#include "game/ecs/model/unique_kind.h"

InputContext::InputContext()
    : Context({"Input", InputComponentsLookup::componentNames}, 0),
      _controllableAvatar(GetGroup(InputMatcher::ControllableAvatar())) {}

InputEntity* InputContext::controllableAvatarEntity() { return _controllableAvatar.GetSingleEntity(); }

Entities::Components::UserInput::ControllableAvatarComponent& InputContext::controllableAvatar() {
    return UniqueKind::Holder(_controllableAvatar).controllableAvatar();
}

InputEntity& InputContext::SetControllableAvatar(GameEntity* newValue) {
    if (hasControllableAvatar())
        UniqueKind::ThrowAlreadySet(*this, "ControllableAvatar", "controllableAvatar", "Entities.Components.UserInput");
    InputEntity& entity = CreateEntity();
    // Presence is judged by the component, not by the pointer: after setting null,
    // hasControllableAvatar() still answers true.
    entity.AddControllableAvatar(newValue);
    return entity;
}

void InputContext::ReplaceControllableAvatar(GameEntity* newValue) {
    if (InputEntity* entity = controllableAvatarEntity())
        entity->ReplaceControllableAvatar(newValue);
    else
        SetControllableAvatar(newValue);
}

void InputContext::RemoveControllableAvatar() { UniqueKind::Holder(_controllableAvatar).Destroy(); }
