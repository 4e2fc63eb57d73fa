#pragma once

#include "game/ecs/systems/system_bases.h"
#include "game/gameplay/combat/interaction/interaction_physics_configuration.h"

// What a character notices around it. Once a physics step an overlap query feeds its two interest groups, from which it
// picks the object to use and the enemy to aim at.
namespace GameCore::InteractionSystem {
template <class TEntity>
class InteractionManagerBase;
}

namespace Entities::EntitySystems {

namespace Characters {

using GameCore::InteractionSystem::Configs::InteractionPhysicsConfiguration;

// Gives a character its reach, and the aim assist of a player or of a bot.
class AvatarAddInteractionDataSystem final : public GameReactiveSystem {
public:
    AvatarAddInteractionDataSystem(GameContext& context, Config<InteractionPhysicsConfiguration> interactionCfg);

private:
    void Process(GameEntity& character) override;

    Config<InteractionPhysicsConfiguration> _interactionCfg;
};

}

namespace Interaction {

class CharacterInteractionCreateSystem final : public GameReactiveSystem {
public:
    explicit CharacterInteractionCreateSystem(GameContext& context);

private:
    void Process(GameEntity& character) override;
};

// Only the client that manages a character looks around for it.
class InterestOverlappingSystem final : public Utility::ECS_Ecsara::HandleGroupSystem<GameEntity> {
public:
    using HandleGroupSystem::Execute;

    InterestOverlappingSystem(GameContext& context,
                              GameCore::InteractionSystem::InteractionManagerBase<GameEntity>& interactionSystem);

private:
    Ecs::Matcher<GameEntity> GetMatcher() override;
    void Execute(const GameEntities& actors) override;
    // What the overlaps read lies scattered, and a frame after a rest finds none of it in the caches.
    void Prefetch(const GameEntities& actors) const;
    void Process(GameEntity& entity);

    GameCore::InteractionSystem::InteractionManagerBase<GameEntity>& _interactionSystem;
    GameEntities _interactionBuffer;
};

class InteractionInterestGroupCreationSystem final : public GameReactiveSystem {
public:
    explicit InteractionInterestGroupCreationSystem(GameContext& context);

private:
    void Process(GameEntity& entity) override;
    static bool OnFilterPredicate(GameEntity& source, GameEntity& entity);
};

class InteractionManagerRefreshSystem final : public GameGroupSystem {
public:
    explicit InteractionManagerRefreshSystem(GameContext& context);

private:
    void Process(GameEntity& entity) override;
};

// Publishes the chosen object as the InteractionTarget.
class InteractionTargetUpdateSystem final : public GameGroupSystem {
public:
    explicit InteractionTargetUpdateSystem(GameContext& context);

private:
    void Process(GameEntity& entity) override;
};

}

namespace Interaction::TriggerManagement {

class TargetingInterestGroupCreationSystem final : public GameReactiveSystem {
public:
    TargetingInterestGroupCreationSystem(GameContext& context, ISessionController& sessionController);

private:
    void Process(GameEntity& character) override;
    bool EnemyPredicate(GameEntity& source, GameEntity& entity) const;

    ISessionController& _sessionController;
};

class TargetingManagerRefreshSystem final : public GameGroupSystem {
public:
    explicit TargetingManagerRefreshSystem(GameContext& context);

private:
    void Process(GameEntity& entity) override;
};

// A character that dies, freezes or is destroyed leaves every trigger volume at once.
class TriggerByDiedCheckSystem final : public GameReactiveSystem {
public:
    explicit TriggerByDiedCheckSystem(GameContext& context);

private:
    void Process(GameEntity& character) override;
};

// Empties a list of triggers once every system of the physics step has seen it.
template <class TBuffer, int BufferKind>
class TriggerClearSystem : public GameReactiveSystem, public Ecs::ICleanupSystem {
public:
    explicit TriggerClearSystem(GameContext& context) : GameReactiveSystem(context, AllOf(BufferKind)) {}

    void Cleanup() override {
        for (GameEntity* entity : _buffer) {
            if (entity->HasComponent(BufferKind)) entity->GetComponent<TBuffer>(BufferKind).List.clear();
        }
        _buffer.clear();
    }

private:
    void Process(GameEntity& entity) override { _buffer.emplace_back(entity); }

    std::vector<Ecs::Handle<GameEntity>> _buffer;
};

class TriggerInClearSystem final
    : public TriggerClearSystem<Components::Interaction::TriggerManagement::TriggerInBufferComponent,
                                Kind::TriggerInBuffer> {
public:
    explicit TriggerInClearSystem(GameContext& context) : TriggerClearSystem(context) {}
};

class TriggerOutClearSystem final
    : public TriggerClearSystem<Components::Interaction::TriggerManagement::TriggerOutBufferComponent,
                                Kind::TriggerOutBuffer> {
public:
    explicit TriggerOutClearSystem(GameContext& context) : TriggerClearSystem(context) {}
};

}

}
