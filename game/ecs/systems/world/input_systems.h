#pragma once

#include "game/ecs/model/systems/reactive_observe_system.h"
#include "game/ecs/systems/system_bases.h"

// The controls write the player's intents on input entities. These systems bind them to the one avatar under control,
// which the input context's ControllableAvatar names.
namespace Entities::EntitySystems {

namespace UserInput {

// Lets go of an avatar that is marked for destruction.
class ControllableAvatarRemoveSystem final
    : public Utility::ECS_Ecsara::ReactiveObserveSystem<InputEntity, GameEntity> {
public:
    ControllableAvatarRemoveSystem(GameContext& observableContext, InputContext& inputContext)
        : ReactiveObserveSystem(inputContext, observableContext) {}

private:
    Ecs::CollectorPtr<InputEntity> GetObserverTrigger(Ecs::Context<InputEntity>& context) override;
    Ecs::CollectorPtr<GameEntity> GetObservableTrigger(Ecs::Context<GameEntity>& context) override;
    bool MakeObservable(InputEntity& input, GameEntity*& avatar) override;
    void Execute(GameEntity& avatar, const Observers& inputs) override;
    void OnMakeObserve(InputEntity& input, GameEntity& avatar) override;
};

// The look starts where a new avatar already looks.
class ControlledAvatarChangedSystem final : public InputReactiveSystem {
public:
    explicit ControlledAvatarChangedSystem(InputContext& context);

private:
    void Process(InputEntity& holder) override;

    Ecs::Group<InputEntity>& _inputGroup;
    InputEntities _inputBuffer;
};

// Turns the look, and the avatar with it, by a quarter turn for each unit of force.
class InputRotationForceChangeSystem final : public InputReactiveSystem {
public:
    explicit InputRotationForceChangeSystem(InputContext& context);

private:
    void Process(InputEntity& input) override;

    InputContext& _context;
};

class CameraDirectionUpdateSystem final : public InputHandleSystem {
public:
    explicit CameraDirectionUpdateSystem(InputContext& context);

private:
    void Execute(const InputEntities& inputs) override;
};

// The stick is in the camera's space.
class InputLocomotionAvatarDirectionSystem final : public InputHandleSystem {
public:
    InputLocomotionAvatarDirectionSystem(InputContext& context, IGameCamera& gameCamera);

private:
    void Execute(const InputEntities& inputs) override;

    InputContext& _context;
    IGameCamera& _gameCamera;
};

// Handles each press of the interaction button once.
class InputInteractionStateChangeSystem final : public InputReactiveSystem {
public:
    explicit InputInteractionStateChangeSystem(InputContext& context);

private:
    void Process(InputEntity& input) override;

    InputContext& _context;
};

}

// The controls' listeners follow whichever avatar is under control.
namespace UserInput::AvatarListeners {

class ControlEntityRemoveInteractiveListenerSystem final : public InputReactiveSystem {
public:
    explicit ControlEntityRemoveInteractiveListenerSystem(InputContext& context);

private:
    bool Filter(InputEntity&) override { return true; }
    void Execute(const InputEntities& inputs) override;
    void OnListenerRemoved(Ecs::Group<InputEntity>&, InputEntity&, int, Ecs::IComponent& component);

    InputContext& _context;
    // Noted at the removal: by the time this runs, the input entity no longer says.
    std::vector<ListenerRef<IInteractionTargetListener>> _removed;
};

class ChangedControlEntityInteractionListenerSystem final : public InputReactiveSystem {
public:
    explicit ChangedControlEntityInteractionListenerSystem(InputContext& context);

private:
    void Process(InputEntity& holder) override;

    Ecs::Group<InputEntity>& _interactionListenerGroup;
    InputEntities _buffer;
};

class ControlEntityAddInteractiveListenerSystem final : public InputReactiveSystem {
public:
    explicit ControlEntityAddInteractiveListenerSystem(InputContext& context);

private:
    void Process(InputEntity& input) override;

    InputContext& _context;
};

}

namespace Characters {

class LocalAvatarSetControllableSystem final : public GameReactiveSystem {
public:
    LocalAvatarSetControllableSystem(GameContext& context, InputContext& inputContext);

private:
    void Process(GameEntity& avatar) override;

    InputContext& _inputContext;
};

// These two keep the avatars that other clients manage in their owners' books. Those made here are entered by their
// creator.
class RegisterLocalAvatarSystem final : public GameReactiveSystem {
public:
    RegisterLocalAvatarSystem(GameContext& context, IUserEntitiesManager<GameEntity>& userEntitiesManager);

private:
    void Process(GameEntity& avatar) override;

    IUserEntitiesManager<GameEntity>& _userEntitiesManager;
};

class RemoveLocalAvatarSystem final : public GameReactiveSystem {
public:
    RemoveLocalAvatarSystem(GameContext& context, IUserEntitiesManager<GameEntity>& userEntitiesManager);

private:
    void Process(GameEntity& avatar) override;

    IUserEntitiesManager<GameEntity>& _userEntitiesManager;
};

}

}
