// What the tests of the match's systems do to a world, and ask of it.
#pragma once

#include "game/ecs/entities/shooting/i_shooting_manager.h"
#include "game/ecs/entities/users/i_entities_user_context.h"
#include "game/ecs/entities/views/characters/weapon_character_view.h"
#include "game/ecs/entities/views/factory/i_entity_view_factory.h"
#include "game/gameplay/combat/damage/i_damage_manager.h"
#include "game/gameplay/combat/items/records/i_items.h"
#include "tests/support/game/world_rig.h"

namespace Entities::EntitySystems {

using Engine::Loop::RunFor;
using Engine::Loop::Step;
using Engine::Loop::StepFrames;
using Testing::World;

// The direction of every bullet made in a world. The spread follows from a shot's time, so it names the shot.
class Shots : public Engine::Tracked {
public:
    explicit Shots(World& world) {
        world.Game()
            .GetGroup(AllOf(Kind::Bullet, Kind::LookRotation))
            .OnEntityAdded.Add(this, [this](auto&, GameEntity& bullet, int, auto&) {
                Directions.push_back(LookDirection(bullet));
                StartTimes.push_back(bullet.time().Value);
            });
    }

    std::vector<Vector3> Directions;
    std::vector<float> StartTimes;
};

class MatchWorld : public Testing::WorldRig {
protected:
    static void Face(GameEntity& character, Vector3 direction) {
        character.ReplaceLookRotation(Engine::LookRotation(direction));
    }

    static float Cooldown(World& world, GameEntity& character) {
        return world.WeaponOf(character)->shootCooldown().Seconds;
    }

    static GameEntity& ViewedEntity(World& world, const std::string& key) {
        GameEntity& entity = world.Game().CreateEntity();
        entity.AddViewKey(key);
        return entity;
    }
};

}
