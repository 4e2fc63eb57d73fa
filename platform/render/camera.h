#pragma once

#include "platform/assets/layers.h"
#include "platform/base/enum_names.h"
#include "platform/render/listed.h"

namespace Engine {

struct Viewpoint;

enum class ClearMode : uint8_t { Sky, Color, Depth };
ENUM_NAMES(ClearMode, Sky, Color, Depth)

// Looks along its node's forward axis and fills the screen. Screen points are pixels and viewport points fractions,
// both from the bottom-left corner; their z is the distance in front of the camera.
class Camera : public Listed<Camera> {
public:
    static constexpr const char* MainTag = "MainCamera";

    // The first enabled camera whose node has the main tag; there may be none.
    static Ref<Camera> Main();

    // Vertical, in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    void SetNearClip(float distance) { _nearClip = distance; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    // Half the height of what an orthographic camera sees.
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    LayerMask CullingMask() const { return _cullingMask; }
    void SetCullingMask(LayerMask layers) { _cullingMask = layers; }
    ClearMode Clear() const { return _clear; }
    void SetClear(ClearMode mode) { _clear = mode; }
    Color Background() const { return _background; }
    void SetBackground(Color color) { _background = color; }
    // A camera of greater depth draws later.
    float Depth() const { return _depth; }
    float Aspect() const;

    // Camera space looks along -z; in clip space w is positive in front, and z is -w on the near plane.
    Matrix4 WorldToCameraMatrix() const;
    Matrix4 ProjectionMatrix() const { return ProjectionFor(Aspect()); }
    Viewpoint ViewpointFor(float aspect) const;

    Vector3 WorldToViewportPoint(Vector3 point) const;
    Vector3 WorldToScreenPoint(Vector3 point) const;
    Vector3 ViewportToWorldPoint(Vector3 point) const;
    // From the near plane.
    Ray ViewportPointToRay(Vector2 point) const;
    Ray ScreenPointToRay(Vector2 point) const;

    // False only when the box lies wholly outside the view.
    bool MaySee(const Bounds& bounds) const;

    STORED_FIELDS(_fieldOfView, _nearClip, _farClip, _orthographic, _orthographicSize, _cullingMask, _clear,
                  _background, _depth)

private:
    Matrix4 ProjectionFor(float aspect) const;
    Vector2 HalfViewAt(float distance) const;

    float _fieldOfView = 60;
    float _nearClip = 0.3f;
    float _farClip = 1000;
    bool _orthographic = false;
    float _orthographicSize = 5;
    LayerMask _cullingMask = LayerMask::All();
    ClearMode _clear = ClearMode::Sky;
    Color _background = Color::Black();
    float _depth = 0;
};

}
