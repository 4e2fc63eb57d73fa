// Holds, for one match, which entity the player observes and which is the target. A sign is the marker around either.
#pragma once

#include "game/ecs/model/game/game_entity.h"
#include "game/ui/routes/controls/i_sign_manager.h"
#include "platform/ecs/handle.h"

namespace GameLayer::UserInterface::GameHud {

class SignManager final : public GameCore::UserInterfaceFramework::UserControls::UiSign::ISignManager<GameEntity> {
public:
    GameEntity* ObservableEntity() const override { return _observableEntity.Get(); }
    GameEntity* TargetEntity() const override { return _targetEntity.Get(); }

    void SetTargetEntity(GameEntity* entity) override {
        _targetEntity = entity;
        TargetEntityChanged(entity);
    }
    void RemoveTargetEntity() override { SetTargetEntity(nullptr); }

    void SetObservableEntity(GameEntity* entity) override {
        _observableEntity = entity;
        ObservableEntityChanged(entity);
    }
    void RemoveObservableEntity() override { SetObservableEntity(nullptr); }

private:
    Ecs::Handle<GameEntity> _observableEntity, _targetEntity;
};

}
