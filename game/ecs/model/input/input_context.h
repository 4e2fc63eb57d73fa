// The second, small world of a match. It carries the local player's input from the HUD to the systems, and names the
// character that the input controls.
#pragma once

#include "game/ecs/model/input/input_entity.h"
#include "game/ecs/model/input/input_matcher.h"
#include "platform/ecs/context.h"

class InputContext final : public Ecs::Context<InputEntity> {
public:
    InputContext();

    // ControllableAvatar is unique: it has an entity of its own, which Set makes and Remove destroys.
    InputEntity* controllableAvatarEntity();
    Entities::Components::UserInput::ControllableAvatarComponent& controllableAvatar();
    bool hasControllableAvatar() { return controllableAvatarEntity() != nullptr; }
    InputEntity& SetControllableAvatar(GameEntity* newValue);
    void ReplaceControllableAvatar(GameEntity* newValue);
    void RemoveControllableAvatar();

private:
    Ecs::Group<InputEntity>& _controllableAvatar;
};
