// What a camera behaviour can follow.
#pragma once

#include "game/presentation/camera/camera_interfaces.h"
#include "platform/scene/node.h"

namespace GameCore::Cameras::Targets {

// The one pose that the match writes every frame. It keeps its last value between matches.
class SingleCameraTarget final : public Interfaces::ICameraTarget {
public:
    static SingleCameraTarget& Instance();

    Engine::Vector3 Position() const { return _position; }
    void SetPosition(Engine::Vector3 position) { _position = position; }
    Engine::Quaternion Rotation() const { return _rotation; }
    void SetRotation(Engine::Quaternion rotation) { _rotation = rotation; }

    void GetTransform(Engine::Vector3& position, Engine::Vector3& fwd, Engine::Vector3& up) const override;

private:
    Engine::Vector3 _position;
    Engine::Quaternion _rotation;
};

}

namespace GameLayer::GameCameras::Targets {

class TransformTarget final : public GameCore::Cameras::Interfaces::ICameraTarget {
public:
    explicit TransformTarget(Engine::Ref<Engine::Transform> transform);

    void GetTransform(Engine::Vector3& position, Engine::Vector3& fwd, Engine::Vector3& up) const override;

private:
    Engine::Ref<Engine::Transform> _transform;
};

}
