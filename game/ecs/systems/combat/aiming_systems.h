#pragma once

#include <vector>

#include "game/ecs/systems/system_bases.h"

namespace GameCore::Entities::Views {
class IView;
}

namespace GameLayer::GameEntities::Views::Components {
class WeaponCharacterView;
}

// Where a character points its weapon, and what picks its enemy.
namespace Entities::EntitySystems::Aiming {

// The view aims straight ahead, whatever the camera does.
class AimTargetSystem final : public GameReactiveSystem {
public:
    explicit AimTargetSystem(GameContext& context);

private:
    using WeaponCharacterView = GameLayer::GameEntities::Views::Components::WeaponCharacterView;

    // The hands that a character's view had when it was last looked at. A view keeps the components that it had when
    // it woke, so they are looked for again only when the character has another view, or the view or the hands are
    // gone: every character moves every frame, and the view's list is long.
    struct Hands {
        const GameEntity* Character = nullptr;
        Engine::Ref<GameCore::Entities::Views::IView> View;
        Engine::Ref<WeaponCharacterView> Holder;
    };

    void Process(GameEntity& character) override;

    std::vector<Hands> _hands;  // One for each entity that has been a character with a view.
};

// A character keeps its targeting manager for life: its interest group reports to that one.
class CharacterTargetingCreationSystem final : public GameReactiveSystem {
public:
    explicit CharacterTargetingCreationSystem(GameContext& context);

private:
    void Process(GameEntity& character) override;
};

}
