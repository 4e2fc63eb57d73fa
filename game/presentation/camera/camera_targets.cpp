/*
 * Gives whoever follows a target its position and its forward and up directions. One kind of
 * target derives the directions from a stored rotation, the other reads all three from a scene
 * transform at each call.
 */
#include "game/presentation/camera/camera_targets.h"

#include "platform/base/errors.h"
#include "platform/base/loop.h"

namespace GameCore::Cameras::Targets {
namespace {

// Assigns over the one object instead of replacing it, so references taken from Instance() stay
// valid across a reset.
const Engine::ResetHook resetSharedTarget([] { SingleCameraTarget::Instance() = {}; });

}

SingleCameraTarget& SingleCameraTarget::Instance() {
    static SingleCameraTarget instance;
    return instance;
}

void SingleCameraTarget::GetTransform(Engine::Vector3& position, Engine::Vector3& fwd, Engine::Vector3& up) const {
    position = _position;
    fwd = _rotation * Engine::Axis::Forward;
    up = _rotation * Engine::Axis::Up;
}

}

namespace GameLayer::GameCameras::Targets {

TransformTarget::TransformTarget(Engine::Ref<Engine::Transform> transform) : _transform(std::move(transform)) {
    if (!_transform) throw Engine::ArgumentNullError("A camera target needs a transform", "transform");
}

void TransformTarget::GetTransform(Engine::Vector3& position, Engine::Vector3& fwd, Engine::Vector3& up) const {
    position = _transform->Position();
    fwd = _transform->Forward();
    up = _transform->Up();
}

}
