/*
 * Works out, from an entity's owner, who manages it, whether this client drives it, what the
 * registry records and which team a character is on. GameManagedCheckSystem turns the owner into a
 * Manager and the LocallyManaged flag, and AiMarkSystem reads that flag together with the owner's
 * tag. Two groups split the owned entities by whether they have a Manager, and each bot event
 * works on one of them: a new session fills in missing managers, a switch replaces existing ones.
 * Initialize has to run before those events can be heard, and TearDown takes the same handlers
 * off.
 */
#include "game/ecs/systems/world/ownership_systems.h"

#include "game/ecs/entities/registry/i_entity_registry.h"
#include "game/ecs/systems/system_helpers.h"
#include "game/network/session/session_controller.h"

namespace Entities::EntitySystems {

AiMarkSystem::AiMarkSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::Owner, Kind::LocallyManaged).NoneOf(Kind::Destroy, Kind::Died),
                         AllOf(Kind::Owner, Kind::LocallyManaged)) {}

void AiMarkSystem::Process(GameEntity& entity) {
    if (entity.owner().Id.Tag == UserTag::Bot) entity.SetIsAi(true);
}

}

namespace Entities::EntitySystems::Network {

GameManagedCheckSystem::GameManagedCheckSystem(GameContext& context, IBotManager& botManager,
                                               ISessionController& sessionController)
    : GameReactiveSystem(context, AllOf(Kind::Owner)),
      _botManager(botManager),
      _sessionController(sessionController),
      _group(context.GetGroup(AllOf(Kind::Owner, Kind::Manager))),
      _unmanaged(context.GetGroup(AllOf(Kind::Owner).NoneOf(Kind::Manager))) {
    _buffer.reserve(InitialBufferSize);
}

void GameManagedCheckSystem::Initialize() {
    _botManager.BotSessionCreated.Add(this, &GameManagedCheckSystem::OnBotSessionCreated);
    _botManager.BotManagerSwitched.Add(this, &GameManagedCheckSystem::OnBotManagerSwitched);
}

void GameManagedCheckSystem::TearDown() {
    _botManager.BotSessionCreated.Remove(this, &GameManagedCheckSystem::OnBotSessionCreated);
    _botManager.BotManagerSwitched.Remove(this, &GameManagedCheckSystem::OnBotManagerSwitched);
}

void GameManagedCheckSystem::Process(GameEntity& entity) {
    // A manager already set is kept: a later run for the same entity only recomputes the flag, and
    // replacing the manager is left to OnBotManagerSwitched.
    if (!entity.hasManager()) {
        const UserId owner = entity.owner().Id;
        // A player manages what it owns, while for a bot the lookup overwrites this value. If
        // player 7 runs bot 3, the bot's entities get manager 7, and LocallyManaged is set only
        // where the local id is 7.
        UserId manager = owner;
        // The entities of a bot that nobody runs yet wait for its binding.
        if (owner.Tag == UserTag::Bot && !_botManager.TryGetBotManager(owner, manager)) return;
        entity.AddManager(manager);
    }
    entity.SetIsLocallyManaged(entity.manager().Id == _sessionController.LocalPlayerId());
}

void GameManagedCheckSystem::OnBotSessionCreated(UserId botId, UserId) {
    // Walks the buffer, since Process adds a Manager and so takes the entity out of _unmanaged
    // while the loop is under way.
    for (GameEntity* entity : _unmanaged.GetEntities(_buffer)) {
        if (entity->owner().Id == botId) Process(*entity);
    }
}

// Bots change hands when their manager leaves, so all that it managed goes over at the first switch.
void GameManagedCheckSystem::OnBotManagerSwitched(UserId, UserId oldManagerId, UserId newManagerId) {
    const bool isLocal = newManagerId == _sessionController.LocalPlayerId();
    for (GameEntity* entity : _group.GetEntities(_buffer)) {
        if (entity->isDestroy() || entity->manager().Id != oldManagerId) continue;
        entity->ReplaceManager(newManagerId);
        // Set by hand, as this system is triggered by Owner alone and a new Manager does not bring
        // the entity back to Process.
        entity->SetIsLocallyManaged(isLocal);
    }
}

ChangeAvatarOwnershipSystem::ChangeAvatarOwnershipSystem(GameContext& context, IEntityRegistry<GameEntity>& registry)
    : GameReactiveSystem(context, AllOf(Kind::UniqueNetworkId, Kind::Owner)), _registry(registry) {}

void ChangeAvatarOwnershipSystem::Process(GameEntity& entity) {
    using GameCore::Entities::Network::Factories::Registry::OwnershipType;
    const uint16_t id = entity.uniqueNetworkId().Value;
    // An owner that the registry itself assigned is recorded there already and ends here, so the
    // change is not reported back to its source. An id without a recorded owner goes on to
    // ChangeOwnership.
    if (UserId recorded; _registry.TryGetOwner(id, recorded) && recorded == entity.owner().Id) return;
    _registry.ChangeOwnership(id, entity.owner().Id, OwnershipType::OneTime);
}

AvatarOwnerTeamAssignSystem::AvatarOwnerTeamAssignSystem(GameContext& context, ISessionController& sessionController)
    : GameReactiveSystem(context, AllOf(Kind::Character, Kind::Owner)), _sessionController(sessionController) {}

void AvatarOwnerTeamAssignSystem::Process(GameEntity& character) {
    const UserId owner = character.owner().Id;
    // Without a slot the character keeps the team index it had, if it had one.
    if (GameCore::Network::SlotId slot; _sessionController.SlotManager().TryGetSlot(owner, slot))
        character.ReplaceTeamIndex(slot.TeamIdx());
    else
        DebugLog::WarningFormat(LogCtg::Entities, "Entity owner {0} does not have team!", owner);
}

}
