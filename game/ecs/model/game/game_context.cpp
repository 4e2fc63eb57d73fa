/*
 * Creates the match's entity world and manages the entity that holds LastFixedTime. The holder is
 * looked up through a group taken once in the constructor, so no pointer to it can go stale. Set
 * refuses a second holder, while Replace updates the present one or falls back to Set.
 */
#include "game/ecs/model/game/game_context.h"

#include "game/ecs/model/unique_kind.h"

GameContext::GameContext()
    : Context({"Game", GameComponentsLookup::componentNames}, 0),
      _lastFixedTime(GetGroup(GameMatcher::LastFixedTime())) {}

GameEntity* GameContext::lastFixedTimeEntity() { return _lastFixedTime.GetSingleEntity(); }

Entities::Components::Common::Times::LastFixedTimeComponent& GameContext::lastFixedTime() {
    return UniqueKind::Holder(_lastFixedTime).lastFixedTime();
}

GameEntity& GameContext::SetLastFixedTime(float newTime) {
    if (hasLastFixedTime())
        UniqueKind::ThrowAlreadySet(*this, "LastFixedTime", "lastFixedTime", "Entities.Components.Common.Times");
    // The entity counts as the holder only once the component is added.
    GameEntity& entity = CreateEntity();
    entity.AddLastFixedTime(newTime);
    return entity;
}

void GameContext::ReplaceLastFixedTime(float newTime) {
    if (GameEntity* entity = lastFixedTimeEntity())
        entity->ReplaceLastFixedTime(newTime);
    else
        SetLastFixedTime(newTime);
}

void GameContext::RemoveLastFixedTime() { UniqueKind::Holder(_lastFixedTime).Destroy(); }
