/*
 * Adopts the main camera or builds one, then leaves the work of each frame, and resets, to the
 * behaviour if one is set.
 */
#include "game/presentation/camera/game_camera.h"

namespace GameCore::Cameras {

void GameCamera::Initialize() {
    _camera = Engine::Camera::Main();
    if (_camera) return _camera->GetNode().SetParent({});
    const Engine::Ref<Engine::Node> node = Engine::Node::Create("Camera");
    node->SetTag(Engine::Camera::MainTag);
    _camera = node->AddComponent<Engine::Camera>();
}

void GameCamera::Update() {
    if (_cameraBehaviour) _cameraBehaviour->UpdateCameraBehaviour(*this);
}

void GameCamera::ResetState() {
    if (_cameraBehaviour) _cameraBehaviour->ResetState();
}

}
