// Helpers that relate scene objects to a camera.
#pragma once

#include "platform/scene/constraints.h"

namespace Engine {
class Camera;
}

namespace Utility {

struct CameraUtils {
    // The point of the plane z = 0 under a screen position. False, and zero, when the ray misses the plane.
    static bool ScreenToWorldWithPlane(const Engine::Camera& camera, Engine::Vector2 screenPos,
                                       Engine::Vector3& worldPos);
};

}

namespace Utility::CameraUtility {

// Makes its node face the main camera while enabled, and leaves the constraint as it found it.
class CameraLookAtConstraint final : public Engine::Component {
public:
    STORED_FIELDS(_lookAtConstraint)

private:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;

    // -1 when the camera is not among the sources.
    int IndexOfCamera() const;

    Engine::Ref<Engine::Transform> _mainCameraTransform;
    // By default the one on the same node.
    Engine::Ref<Engine::LookAtConstraint> _lookAtConstraint;
    bool _wasActive = false;
    int _sourceAdded = -1;
};

}
