/*
 * Converts between the world, the view and the screen for a node that looks along its own +z.
 * Matrices for drawing and visibility come from the node's pose and the clip settings, while the
 * point and ray conversions skip them and work from half the view's size at a given distance. Both
 * routes use the same field of view or orthographic size, so a change to one must be matched in
 * the other. Screen points are viewport points scaled by the screen's size.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/registry.h"
#include "platform/render/draw_list.h"
#include "platform/render/screen.h"

namespace Engine {

REGISTER_TYPE(Camera)

Ref<Camera> Camera::Main() {
    for (Camera* camera : AllEnabled()) {
        if (camera->GetNode().Tag() == MainTag) return camera;
    }
    return {};
}

float Camera::Aspect() const { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

Matrix4 Camera::WorldToCameraMatrix() const {
    const Transform& transform = GetTransform();
    // Read from the right: move the camera to the origin, undo its rotation, then mirror z,
    // because the node looks along +z and camera space along -z. The node's scale is left out.
    return Trs({}, {}, {1, 1, -1}) * glm::mat4_cast(Inverse(transform.Rotation())) *
           Trs(-transform.Position(), {}, Vector3(1));
}

Matrix4 Camera::ProjectionFor(float aspect) const {
    if (!_orthographic) return glm::perspectiveRH_NO(_fieldOfView * DegreesToRadians, aspect, _nearClip, _farClip);
    float halfWidth = _orthographicSize * aspect;
    return glm::orthoRH_NO(-halfWidth, halfWidth, -_orthographicSize, _orthographicSize, _nearClip, _farClip);
}

Viewpoint Camera::ViewpointFor(float aspect) const {
    const Transform& transform = GetTransform();
    return {WorldToCameraMatrix(), ProjectionFor(aspect), transform.Position(),
            transform.Right(),     transform.Up(),        transform.Forward()};
}

Vector2 Camera::HalfViewAt(float distance) const {
    // Half the height seen at that distance: 60 degrees at 10 units gives tan(30°) * 10, about
    // 5.77. An orthographic view has the same height everywhere.
    float half = _orthographic ? _orthographicSize : std::tan(_fieldOfView * DegreesToRadians / 2) * distance;
    return {half * Aspect(), half};
}

Vector3 Camera::WorldToViewportPoint(Vector3 point) const {
    Vector3 local = GetTransform().InverseTransformDirection(point - GetTransform().Position());
    Vector2 half = HalfViewAt(local.z);
    // In perspective the view shrinks to a point at the camera's own depth, so there is nothing to
    // divide by. Behind the camera the half size is negative: x and y come out mirrored, and the
    // negative z tells the caller so.
    if (half.y == 0) return {};
    return {Vector2(local) / half * 0.5f + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 point) const {
    return WorldToViewportPoint(point) * Vector3(Screen::Size(), 1);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
    Vector3 local((Vector2(point) * 2.0f - 1.0f) * HalfViewAt(point.z), point.z);
    return GetTransform().Position() + GetTransform().TransformDirection(local);
}

Ray Camera::ViewportPointToRay(Vector2 point) const {
    // Orthographic rays all run parallel to the node's forward axis; perspective rays fan out
    // through the point's place at distance 1.
    Vector3 local = _orthographic ? Axis::Forward : Vector3((point * 2.0f - 1.0f) * HalfViewAt(1), 1);
    return {ViewportToWorldPoint({point, _nearClip}), GetTransform().TransformDirection(Normalized(local))};
}

Ray Camera::ScreenPointToRay(Vector2 point) const { return ViewportPointToRay(point / Vector2(Screen::Size())); }

bool Camera::MaySee(const Bounds& bounds) const {
    // Uses the screen's aspect, so the answer may not hold for a viewpoint made with another one.
    return Extent{bounds.Min(), bounds.Max()}.MayBeSeenBy(ProjectionMatrix() * WorldToCameraMatrix());
}

}
