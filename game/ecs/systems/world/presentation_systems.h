#pragma once

#include "game/ecs/systems/system_bases.h"

// What views need once they are attached: colours, materials, animation, footsteps, and the player's ears.
namespace Entities::EntitySystems {

class CreateFootstepsSystem final : public GameReactiveSystem {
public:
    CreateFootstepsSystem(GameContext& context, IAudioPlayerProvider& audioPlayerProvider, IDecalManager& decalManager);

private:
    void Process(GameEntity& character) override;

    IAudioPlayerProvider& _audioPlayerProvider;
    IDecalManager& _decalManager;
};

// Puts the one audio listener on the player's character.
class CreateGameAudioListenerSystem final : public GameReactiveSystem {
public:
    CreateGameAudioListenerSystem(GameContext& context, IAudioListenerProvider& audioListenerProvider);

private:
    void Execute(const GameEntities& characters) override;

    IAudioListenerProvider& _audioListenerProvider;
};

class RemoveGameAudioListenerSystem final : public GameReactiveSystem {
public:
    RemoveGameAudioListenerSystem(GameContext& context, IAudioListenerProvider& audioListenerProvider);

private:
    void Execute(const GameEntities& characters) override;

    IAudioListenerProvider& _audioListenerProvider;
};

namespace View {

class WeaponViewColorManageSystem final : public GameReactiveSystem {
public:
    explicit WeaponViewColorManageSystem(GameContext& context);

private:
    void Process(GameEntity& weapon) override;
};

class AvatarViewColorManageSystem final : public GameReactiveSystem {
public:
    explicit AvatarViewColorManageSystem(GameContext& context);

private:
    void Process(GameEntity& character) override;
};

// So that a weapon's first projectile need not wait for its view.
class ProjectilesViewPreloadSystem final : public GameReactiveSystem {
public:
    ProjectilesViewPreloadSystem(GameContext& context, IEntityViewFactory& viewFactory);

private:
    void Process(GameEntity& entity) override;

    IEntityViewFactory& _viewFactory;
};

}

namespace View::Decals {

class DecalRefreshMaterialSystem final : public GameReactiveSystem {
public:
    explicit DecalRefreshMaterialSystem(GameContext& context);

private:
    void Process(GameEntity& decal) override;
};

class DecalReturnMaterialSystem final : public GameReactiveSystem {
public:
    DecalReturnMaterialSystem(GameContext& context, IDecalManager& decalManager);

private:
    void Process(GameEntity& decal) override;

    IDecalManager& _decalManager;
};

// Takes a decal's alpha down to 0 over the last seconds of its life.
class DecalFadeOutSystem final : public GameHandleSystem {
public:
    DecalFadeOutSystem(GameContext& context, IDecalManager& decalManager);

private:
    void Process(GameEntity& decal) override;

    IDecalManager& _decalManager;
};

}

namespace Animation {

// Before the first character is animated, the memory that leads from each character to its views is asked for a
// hop at a time for all of them at once (the component, its list, each view's life and the view itself), so that
// each hop waits once for the lot instead of once for each character.
class AnimationUpdateSystem final : public Utility::ECS_Ecsara::HandleGroupSystem<GameEntity> {
public:
    using HandleGroupSystem::Execute;

    explicit AnimationUpdateSystem(GameContext& context) : HandleGroupSystem(context) {}

private:
    Ecs::Matcher<GameEntity> GetMatcher() override;
    void Execute(const GameEntities& entities) override;
};

// Runs right after the animation, on the frame's pose.
class ViewIkUpdateSystem final : public Utility::ECS_Ecsara::HandleGroupSystem<GameEntity> {
public:
    explicit ViewIkUpdateSystem(GameContext& context);

private:
    Ecs::Matcher<GameEntity> GetMatcher() override;
    void Execute(const GameEntities& entities) override;
};

}

}
