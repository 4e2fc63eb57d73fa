/*
 * Steers the camera through one shared object, SingleCameraTarget. Initialize hands that target to
 * the camera's behaviour, one system then writes the avatar's position into it in every run, and
 * another sets target and camera together when an avatar gets its view. UpdateCameraSystem only
 * advances the camera.
 */
#include "game/ecs/systems/world/camera_systems.h"

#include "game/presentation/camera/camera_targets.h"
#include "game/presentation/camera/look_at_direction_camera_behavior.h"

namespace Entities::EntitySystems::Camera {

using GameCore::Cameras::Targets::SingleCameraTarget;

// Removals are watched too: an avatar that gains Died or Destroy is collected again, fails the
// filter and is handled no more, so the target keeps its last position.
CameraPositionUpdateSystem::CameraPositionUpdateSystem(IGameCamera& gameCamera,
                                                       Config<CameraDirectionConfiguration> directionCameraConfig,
                                                       GameContext& context)
    : GameHandleSystem(context, AllOf(Kind::LocallyOwned, Kind::LocallyManaged, Kind::Character, Kind::Position)
                                    .NoneOf(Kind::Died, Kind::Destroy)
                                    .AddedOrRemoved()),
      _gameCamera(gameCamera),
      _directionCameraConfig(std::move(directionCameraConfig)) {}

void CameraPositionUpdateSystem::Initialize() {
    using Behaviour = GameCore::Cameras::Behaviors::LookAtDirectionCameraBehavior<SingleCameraTarget>;
    _gameCamera.SetBehaviour(
        std::make_shared<Behaviour>(SingleCameraTarget::Instance(), _directionCameraConfig.Value()));
}

void CameraPositionUpdateSystem::Process(GameEntity& avatar) {
    SingleCameraTarget::Instance().SetPosition(avatar.position().Value);
}

// The trigger names fewer kinds than the filter. Position and LookRotation must be there when the
// system runs, as their later arrival does not collect the avatar again.
CameraStartTransformSystem::CameraStartTransformSystem(GameContext& context, IGameCamera& gameCamera)
    : GameReactiveSystem(context, AllOf(Kind::LocallyOwned, Kind::Character, Kind::EntityView),
                         AllOf(Kind::LocallyOwned, Kind::LocallyManaged, Kind::EntityView, Kind::Character,
                               Kind::Position, Kind::LookRotation)),
      _gameCamera(gameCamera) {}

void CameraStartTransformSystem::Process(GameEntity& avatar) {
    // An avatar at (3, 0, 5) gives a start at (3, 20.5, 5).
    const Engine::Vector3 position = avatar.position().Value + _spawnCameraOffset;
    const Engine::Quaternion rotation = avatar.rotation().Value;
    SingleCameraTarget::Instance().SetPosition(position);
    SingleCameraTarget::Instance().SetRotation(rotation);
    _gameCamera.SetPosition(position);
    _gameCamera.SetRotation(rotation);
    _gameCamera.ResetState();
}

void UpdateCameraSystem::Execute() { _gameCamera.Update(); }

}
