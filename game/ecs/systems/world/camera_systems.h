#pragma once

#include "game/ecs/systems/system_bases.h"
#include "game/presentation/camera/camera_configurations.h"

// The match's camera follows the shared camera target, and the target follows the player's avatar.
namespace Entities::EntitySystems::Camera {

using GameCore::Cameras::Configurations::CameraDirectionConfiguration;

// Between a death and the respawn the target stays where it is.
class CameraPositionUpdateSystem final : public GameHandleSystem, public Ecs::IInitializeSystem {
public:
    CameraPositionUpdateSystem(IGameCamera& gameCamera, Config<CameraDirectionConfiguration> directionCameraConfig,
                               GameContext& context);

    void Initialize() override;

private:
    void Process(GameEntity& avatar) override;

    IGameCamera& _gameCamera;
    Config<CameraDirectionConfiguration> _directionCameraConfig;
};

// The camera comes down on a new avatar from above.
class CameraStartTransformSystem final : public GameReactiveSystem {
public:
    CameraStartTransformSystem(GameContext& context, IGameCamera& gameCamera);

private:
    static constexpr Engine::Vector3 _spawnCameraOffset{0, 20.5f, 0};

    void Process(GameEntity& avatar) override;

    IGameCamera& _gameCamera;
};

class UpdateCameraSystem final : public Ecs::IExecuteSystem {
public:
    explicit UpdateCameraSystem(IGameCamera& gameCamera) : _gameCamera(gameCamera) {}

    void Execute() override;

private:
    IGameCamera& _gameCamera;
};

}
