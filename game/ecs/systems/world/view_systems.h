#pragma once

#include <map>
#include <string>

#include "game/ecs/entities/views/factory/i_entity_view_factory.h"
#include "game/ecs/systems/system_bases.h"

// An entity asks for a view by carrying a ViewKey. It is user-retained while it waits for one and while it has one, so
// that it is never destroyed under either.
namespace Entities::EntitySystems {

namespace View {

class ViewManageSystem final : public GameReactiveSystem {
public:
    ViewManageSystem(GameContext& context, IEntityViewFactory& viewFactory);

private:
    using ViewKeyComparer = GameCore::Entities::Views::ViewFactorySettings::ViewKeyComparer;

    void Process(GameEntity& entity) override;
    void CreateView(GameEntity& entity, const std::string& key);
    void ApplyView(GameEntity& entity, IView& view, const std::string& key);

    void StartWait(GameEntity& entity, const std::string& key);
    void BreakWait(GameEntity& entity);
    // Those that waited for the key, in the order in which they asked.
    GameEntities EndWaits(const std::string& key);
    void OnCreateSuccess(const std::string& key);
    void OnCreateFailed(const std::string& key, GameCore::Entities::Views::FailedReason failedReason);

    IEntityViewFactory& _viewFactory;
    Engine::Ref<Engine::Transform> _rootForViews;
    std::map<std::string, GameEntities, ViewKeyComparer> _entityViewRequests;
    std::map<GameEntity*, std::string> _awaitEntity;
};

}

namespace TearDownSystems {

// Gives the views that are left at the end of a match back to the factory, which outlives it.
class EntityViewTearDownSystem final : public Ecs::ITearDownSystem {
public:
    EntityViewTearDownSystem(GameContext& context, IEntityViewFactory& viewFactory);

    void TearDown() override;

private:
    IEntityViewFactory& _viewFactory;
    Ecs::Group<GameEntity>& _entityWithViewsGroup;
};

// The views of scene objects belong to the scene, and are only detached.
class SceneObjectEntityViewTearDownSystem final : public Ecs::ITearDownSystem {
public:
    explicit SceneObjectEntityViewTearDownSystem(GameContext& context);

    void TearDown() override;

private:
    Ecs::Group<GameEntity>& _entityWithViewsGroup;
};

}

}
