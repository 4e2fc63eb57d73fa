/*
 * Gives each unfrozen character that has a body radius a pooled hit box, keeps it at the
 * character's position and returns it on freezing or destruction. The HitBox component is the link
 * between the systems: creation adds it, the position update needs it, and removal takes it off
 * before the box goes back to the pool.
 */
#include "game/ecs/systems/combat/hit_box_systems.h"

#include "game/ecs/entities/views/physics/character_physics.h"
#include "game/ecs/systems/system_helpers.h"
#include "platform/assets/layers.h"
#include "platform/base/prefetch.h"
#include "platform/ecs/entity_link.h"

namespace Entities::EntitySystems {

// A character that is unfrozen matches again and so gets a box again.
HitBoxCreationSystem::HitBoxCreationSystem(GameContext& context, CharacterHitBoxPool& pool)
    : GameReactiveSystem(context, AllOf(Kind::Character, Kind::BodyRadius).NoneOf(Kind::Frozen)),
      _pool(pool),
      _layer(Engine::LayerByName("HitBox")),
      _rootTransform(Engine::Node::Create("[HitBoxes]")->GetTransform()) {}

void HitBoxCreationSystem::Process(GameEntity& character) {
    // Creating and resizing share one path, so a character that has a box keeps it and only gets
    // new sizes.
    if (!character.hasHitBox()) AddHitBox(character);
    auto& hitBox = *character.hitBox().Value;
    hitBox.SetBodyRadius(character.bodyRadius().Value);
    // Height isn't part of the matcher, so it may be absent here.
    if (character.hasBodyHeight()) hitBox.SetBodyHeight(character.bodyHeight().Value);
}

void HitBoxCreationSystem::AddHitBox(GameEntity& character) {
    const auto hitBox = _pool.CreateHitBox();
    Engine::Node& node = hitBox->GetNode();
    node.SetLayer(_layer);
    node.SetName("[HitBox] Character " + std::to_string(character.CreationIndex()));
    node.GetTransform().SetParent(_rootTransform);
    Ecs::EntityLink::Link(node, character);
    // Places the box before the character receives it. Without one of these components, that part
    // of the pose stays as the pool handed it over.
    if (character.hasPosition()) hitBox->SetPosition(character.position().Value);
    if (character.hasLookRotation()) hitBox->SetForward(LookDirection(character));
    character.AddHitBox(hitBox);
}

CharacterHitBoxDestroySystem::CharacterHitBoxDestroySystem(GameContext& context,
                                                           CharacterHitBoxPool& characterHitBoxPool)
    : GameReactiveSystem(context, AllOf(Kind::HitBox).AnyOf(Kind::Destroy, Kind::Frozen)),
      _characterHitBoxPool(characterHitBoxPool) {}

void CharacterHitBoxDestroySystem::Process(GameEntity& character) {
    // Takes its own reference, because the component that held the box is removed on the next
    // line.
    const auto hitBox = character.hitBox().Value;
    character.RemoveHitBox();
    hitBox->GetNode().SetActive(false);
    // Must happen before the release, or the box's next user would start with a link to this
    // character.
    Ecs::EntityLink::Unlink(hitBox->GetNode());
    _characterHitBoxPool.Release(hitBox);
}

namespace Physics {

HitBoxPositionUpdateSystem::HitBoxPositionUpdateSystem(GameContext& context)
    : GameReactiveSystem(context, AllOf(Kind::Position, Kind::HitBox)) {}

// Each step reads, for all the characters at once, what the step before asked for: their positions and hit boxes,
// each box's node, and the part of its transform that a new position is written to.
void HitBoxPositionUpdateSystem::Execute(const GameEntities& characters) {
    for (const GameEntity* character : characters) {
        Engine::PrefetchLine(&character->position());
        Engine::PrefetchLine(&character->hitBox());
    }
    for (const GameEntity* character : characters) {
        if (const auto* hitBox = character->hitBox().Value.Get()) hitBox->GetNode().AskForTransform();
    }
    for (const GameEntity* character : characters) {
        if (const auto* hitBox = character->hitBox().Value.Get()) hitBox->GetTransform().AskForLocalPose();
    }
    // Only this loop moves the boxes; the ones before it are there for speed.
    for (GameEntity* character : characters) Process(*character);
}

void HitBoxPositionUpdateSystem::Process(GameEntity& character) {
    character.hitBox().Value->SetPosition(character.position().Value);
}

}

}
