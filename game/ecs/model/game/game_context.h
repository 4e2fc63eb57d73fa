// The entity world of one match: characters, weapons, bullets, effects, decals, scene objects and objectives.
#pragma once

#include "game/ecs/model/game/game_entity.h"
#include "game/ecs/model/game/game_matcher.h"
#include "platform/ecs/context.h"

class GameContext final : public Ecs::Context<GameEntity> {
public:
    GameContext();

    // LastFixedTime is unique: it has an entity of its own, which Set makes and Remove destroys.
    GameEntity* lastFixedTimeEntity();
    Entities::Components::Common::Times::LastFixedTimeComponent& lastFixedTime();
    bool hasLastFixedTime() { return lastFixedTimeEntity() != nullptr; }
    GameEntity& SetLastFixedTime(float newTime);
    void ReplaceLastFixedTime(float newTime);
    void RemoveLastFixedTime();

private:
    Ecs::Group<GameEntity>& _lastFixedTime;
};
