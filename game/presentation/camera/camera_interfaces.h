// The contracts between the game camera, the behaviour that moves it, and what that behaviour follows.
#pragma once

#include <memory>

#include "platform/base/maths.h"

namespace Engine {
class Camera;
}

namespace GameCore::Cameras::Interfaces {

class ICameraTransform {
public:
    virtual ~ICameraTransform() = default;

    // Half the vertical field of view, in degrees.
    virtual float HalfFov() const = 0;
    virtual Engine::Vector3 Position() const = 0;
    virtual void SetPosition(Engine::Vector3 position) = 0;
    virtual Engine::Quaternion Rotation() const = 0;
    virtual void SetRotation(Engine::Quaternion rotation) = 0;
    // After a jump of the target: the next update goes straight there.
    virtual void ResetState() = 0;
};

class ICameraBehaviour {
public:
    virtual ~ICameraBehaviour() = default;
    virtual void UpdateCameraBehaviour(ICameraTransform& cameraTransform) = 0;
    virtual void ResetState() = 0;
};

class IGameCamera : public ICameraTransform {
public:
    virtual Engine::Camera& CameraComponent() const = 0;
    virtual Engine::Ray ScreenPointToRay(float x, float y) const = 0;
    virtual Engine::Ray ScreenPointToRay(Engine::Vector2 screenSpace) const = 0;
    // It may be null.
    virtual void SetBehaviour(std::shared_ptr<ICameraBehaviour> behaviour) = 0;
    // Runs the behaviour; once a frame.
    virtual void Update() = 0;
};

class ICameraTarget {
public:
    virtual ~ICameraTarget() = default;
    virtual void GetTransform(Engine::Vector3& position, Engine::Vector3& fwd, Engine::Vector3& up) const = 0;
};

}
