/*
 * Projects screen points onto the plane z = 0, and keeps the main camera among a look-at
 * constraint's sources while a component is enabled. Enabling notes whether it added the source
 * and whether the constraint was active before; disabling reads both notes to undo its own change.
 */
#include "game/core/graphics/camera_helpers.h"

#include "platform/assets/registry.h"
#include "platform/render/camera.h"

namespace Utility {

bool CameraUtils::ScreenToWorldWithPlane(const Engine::Camera& camera, Engine::Vector2 screenPos,
                                         Engine::Vector3& worldPos) {
    const Engine::Ray ray = camera.ScreenPointToRay(screenPos);
    const std::optional<float> distance = ray.HitPlane(Engine::Axis::Forward, {});
    worldPos = distance ? ray.PointAt(*distance) : Engine::Vector3();
    return distance.has_value();
}

}

namespace Utility::CameraUtility {

REGISTER_TYPE(CameraLookAtConstraint)

void CameraLookAtConstraint::OnAwake() {
    if (!_lookAtConstraint) _lookAtConstraint = GetComponent<Engine::LookAtConstraint>();
}

void CameraLookAtConstraint::OnEnable() {
    const auto camera = Engine::Camera::Main();
    if (!camera) return;
    _mainCameraTransform = camera->GetTransform();
    // A camera that is already a source was not added here. _sourceAdded stays -1, so OnDisable
    // will leave that source in place.
    if (IndexOfCamera() >= 0) return;

    _sourceAdded = _lookAtConstraint->AddSource({_mainCameraTransform, 1});
    _wasActive = _lookAtConstraint->ConstraintActive();
    _lookAtConstraint->SetConstraintActive(true);
}

void CameraLookAtConstraint::OnDisable() {
    // The mark is reset before anything can return, so each added source is taken out at most
    // once.
    if (std::exchange(_sourceAdded, -1) < 0 || !_lookAtConstraint) return;
    // Others may have removed sources since, so the index is looked up again.
    const int index = IndexOfCamera();
    if (index < 0) return;
    _lookAtConstraint->RemoveSource(index);
    if (!_wasActive) _lookAtConstraint->SetConstraintActive(false);
}

int CameraLookAtConstraint::IndexOfCamera() const {
    const auto& sources = _lookAtConstraint->Sources();
    const auto found = std::ranges::find(sources, _mainCameraTransform, &Engine::ConstraintSource::source);
    return found == sources.end() ? -1 : static_cast<int>(found - sources.begin());
}

}
