#pragma once

#include "game/ecs/systems/system_bases.h"

// Every client simulates the whole match, but one drives each entity: that of its manager, who is the owner or, for a
// bot, the player that runs it.
namespace Entities::EntitySystems {

// Marks what this client drives for a bot.
class AiMarkSystem final : public GameReactiveSystem {
public:
    explicit AiMarkSystem(GameContext& context);

private:
    void Process(GameEntity& entity) override;
};

namespace Network {

// Gives every owned entity its manager, and follows the hand-over of bots.
class GameManagedCheckSystem final : public GameReactiveSystem,
                                     public Ecs::IInitializeSystem,
                                     public Ecs::ITearDownSystem {
public:
    GameManagedCheckSystem(GameContext& context, IBotManager& botManager, ISessionController& sessionController);

    void Initialize() override;
    void TearDown() override;

private:
    static constexpr int InitialBufferSize = 64;

    void Process(GameEntity& entity) override;
    void OnBotSessionCreated(UserId botId, UserId managerId);
    void OnBotManagerSwitched(UserId botId, UserId oldManagerId, UserId newManagerId);

    IBotManager& _botManager;
    ISessionController& _sessionController;
    Ecs::Group<GameEntity>& _group;
    Ecs::Group<GameEntity>& _unmanaged;
    GameEntities _buffer;
};

// Tells the registry when something other than the registry has changed an owner.
class ChangeAvatarOwnershipSystem final : public GameReactiveSystem {
public:
    ChangeAvatarOwnershipSystem(GameContext& context, IEntityRegistry<GameEntity>& registry);

private:
    void Process(GameEntity& entity) override;

    IEntityRegistry<GameEntity>& _registry;
};

class AvatarOwnerTeamAssignSystem final : public GameReactiveSystem {
public:
    AvatarOwnerTeamAssignSystem(GameContext& context, ISessionController& sessionController);

private:
    void Process(GameEntity& character) override;

    ISessionController& _sessionController;
};

}

}
