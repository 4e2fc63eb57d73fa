// The scene's camera as a service. In the menu nothing moves it; a match gives it a behaviour.
#pragma once

#include "game/presentation/camera/camera_interfaces.h"
#include "platform/di/life_cycle.h"
#include "platform/render/camera.h"

namespace GameCore::Cameras {

// Most accessors dereference _camera directly, so Initialize() has to run before they are called.
// The behaviour is optional: without one, Update() and ResetState() do nothing. Update() passes
// this object to the behaviour, which moves the camera through SetPosition() and SetRotation().
class GameCamera final : public Engine::Tracked, public Interfaces::IGameCamera, public Di::IInitializable {
public:
    // Takes the main camera from under its parent, or makes one.
    void Initialize() override;

    Engine::Camera& CameraComponent() const override { return *_camera; }
    Engine::Ray ScreenPointToRay(float x, float y) const override { return _camera->ScreenPointToRay({x, y}); }
    Engine::Ray ScreenPointToRay(Engine::Vector2 screenSpace) const override {
        return _camera->ScreenPointToRay(screenSpace);
    }
    // Gives up this object's share of the previous behaviour. A null pointer is allowed and leaves
    // the camera where it stands. The new behaviour is not reset here.
    void SetBehaviour(std::shared_ptr<Interfaces::ICameraBehaviour> behaviour) override {
        _cameraBehaviour = std::move(behaviour);
    }
    void Update() override;

    float Fov() const { return _camera->FieldOfView(); }
    // In degrees, as DirectionFollower adds it to a tilt in degrees: a field of view of 60 gives
    // 30.
    float HalfFov() const override { return Fov() / 2; }
    Engine::Vector3 Position() const override { return _camera->GetTransform().Position(); }
    void SetPosition(Engine::Vector3 position) override { _camera->GetTransform().SetPosition(position); }
    Engine::Quaternion Rotation() const override { return _camera->GetTransform().Rotation(); }
    void SetRotation(Engine::Quaternion rotation) override { _camera->GetTransform().SetRotation(rotation); }
    void ResetState() override;

private:
    std::shared_ptr<Interfaces::ICameraBehaviour> _cameraBehaviour;
    Engine::Ref<Engine::Camera> _camera;
};

}
