#pragma once

#include "game/ecs/systems/system_bases.h"

// The HUD marks teammates and active objectives. These systems give and take the HighlightCategory, and mirror it in
// the highlight manager, which the HUD reads.
namespace Entities::EntitySystems::HighlightSystems {

class TeammateAvatarsHighlightSystem final : public GameReactiveSystem {
public:
    TeammateAvatarsHighlightSystem(GameContext& context, ISessionController& sessionController);

private:
    void Process(GameEntity& character) override;

    ISessionController& _sessionController;
};

class TeammateAvatarsRemoveHighlightingSystem final : public GameReactiveSystem {
public:
    explicit TeammateAvatarsRemoveHighlightingSystem(GameContext& context);

private:
    void Process(GameEntity& character) override;
};

class ObjectivesHighlightSystem final : public GameReactiveSystem {
public:
    explicit ObjectivesHighlightSystem(GameContext& context);

private:
    void Process(GameEntity& objective) override;
};

class ObjectiveRemoveHighlightsSystem final : public GameReactiveSystem {
public:
    explicit ObjectiveRemoveHighlightsSystem(GameContext& context);

private:
    void Process(GameEntity& objective) override;
};

class HighlightedEntityRegisterSystem final : public GameReactiveSystem {
public:
    HighlightedEntityRegisterSystem(GameContext& context, EntityHighlightManager& highlightManager);

private:
    void Process(GameEntity& entity) override;

    EntityHighlightManager& _highlightManager;
};

class HighlightedEntityUnRegisterSystem final : public GameReactiveSystem {
public:
    HighlightedEntityUnRegisterSystem(GameContext& context, EntityHighlightManager& highlightManager);

private:
    // The manager must also forget an entity that has been destroyed.
    bool Filter(GameEntity& entity) override { return !entity.hasHighlightCategory(); }
    void Process(GameEntity& entity) override;

    EntityHighlightManager& _highlightManager;
};

}
