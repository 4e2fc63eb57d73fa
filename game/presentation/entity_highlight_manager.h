// The highlight registry of a match, with the game's own categories.
#pragma once

#include "game/ecs/model/game/game_entity.h"
#include "game/presentation/highlight_category.h"
#include "game/presentation/highlight_manager.h"

namespace GameLayer::HighlightsManagement {

// Puts the typed HighlightCategory in front of the base registry, which counts categories as
// uint16_t. The enum overloads cast the category and call the base methods; the base keeps the
// lists and calls the On... hooks, which turn the number back into the enum and raise the typed
// events. The registry holds no state of its own here, so both kinds of call share one set of
// lists.
class EntityHighlightManager final : public GameCore::HighlightsManagement::HighlightManagerBase<GameEntity> {
public:
    using HighlightManagerBase::RegisterHighlightEntity;
    using HighlightManagerBase::RemoveHighlightEntity;
    using HighlightManagerBase::TryGetEntities;

    // Raised right after the base's events of the same names.
    Engine::Event<HighlightCategory, GameEntity&> HighlightEntityAdded;
    Engine::Event<HighlightCategory, GameEntity&> HighlightEntityRemoved;

    void RegisterHighlightEntity(HighlightCategory category, GameEntity& entity) {
        RegisterHighlightEntity(static_cast<uint16_t>(category), entity);
    }
    // The event carries the category the entity was really in: registered as Enemy and removed as
    // Teammate, it is reported as Enemy.
    void RemoveHighlightEntity(HighlightCategory category, GameEntity& entity) {
        RemoveHighlightEntity(static_cast<uint16_t>(category), entity);
    }
    // Once a category has had an entity, it answers true even after the last one left, with an
    // empty list.
    bool TryGetEntities(HighlightCategory category, const EntityList*& entities) const {
        return TryGetEntities(static_cast<uint16_t>(category), entities);
    }

private:
    void OnHighlightEntityAdded(uint16_t category, GameEntity& entity) override {
        HighlightEntityAdded(HighlightCategory{category}, entity);
    }
    void OnHighlightEntityRemoved(uint16_t category, GameEntity& entity) override {
        HighlightEntityRemoved(HighlightCategory{category}, entity);
    }
    std::string ConvertCategoryName(uint16_t category) const override {
        return Engine::EnumName(HighlightCategory{category});
    }
};

}
