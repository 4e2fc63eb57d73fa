/*
 * Projects world points through the game camera and folds them into the lowest and highest corner
 * as screen fractions. A box goes through its eight corners, and a rectangle in pixels is the two
 * fractions times the screen size. GetMinMax uses the matrix kept by ViewProjection, while
 * GetScreenPoint asks the camera itself.
 */
#include "game/presentation/camera/ui_rect_utils.h"

#include <array>

#include "platform/base/errors.h"
#include "platform/render/camera.h"

namespace GameCore::Cameras::Utils {

using namespace Engine;

void UiRectUtils::Initialize() { _camera = _gameCamera.CameraComponent(); }

const Matrix4& UiRectUtils::ViewProjection() const {
    const Engine::Camera& camera = Camera();
    const Matrix4 projection = camera.ProjectionMatrix();
    const uint32_t pose = camera.GetTransform().PoseVersion();
    // The three keys are stored together with the product below; one that changed without the
    // others would let an outdated matrix pass.
    if (_framedBy.Get() != &camera || pose != _framedPose || projection != _projection) {
        _framedBy = &camera;
        _framedPose = pose;
        _projection = projection;
        _viewProjection = projection * camera.WorldToCameraMatrix();
    }
    return _viewProjection;
}

MinMax UiRectUtils::GetMinMax(std::span<const Vector3> bounds, int offset, int count) const {
    // `count` is an end index: offset 2 with count 5 reads three points. An empty range passes and
    // leaves the minimum above the maximum, so callers need at least one point.
    if (offset < 0 || count > std::ssize(bounds)) throw IndexOutOfRangeError("The range leaves the points");
    const Matrix4& viewProjection = ViewProjection();
    Vector2 min(FloatMax), max(-FloatMax);
    for (int index = offset; index < count; ++index) {
        const Vector4 clip = viewProjection * Vector4(bounds[index], 1);
        // A w of zero cannot be divided by, so such a point counts as the centre of the screen.
        Vector2 point = clip.w != 0 ? Vector2(clip) / clip.w : Vector2();
        // The division mirrors what lies behind the camera; this puts it back on its own side.
        if (clip.w < 0 || clip.z < 0) point = -point;
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    // Maps -1 to 1 onto 0 to 1: -0.5 becomes 0.25.
    return {0.5f + 0.5f * min, 0.5f + 0.5f * max};
}

MinMax UiRectUtils::GetMinMax(const Bounds& bounds) const {
    std::array<Vector3, 8> corners;
    for (int bits = 0; bits < 8; ++bits) {
        // Each bit picks the minimum or maximum of one axis: 5, binary 101, takes the greatest x
        // and z and the least y.
        corners[bits] = glm::mix(bounds.Min(), bounds.Max(), glm::bvec3(bits & 1, bits & 2, bits & 4));
    }
    return GetMinMax(corners, 0, 8);
}

Rect UiRectUtils::GetScreenRect(const Bounds& bounds, Vector2 screenSize) const {
    const auto [min, max] = GetMinMax(bounds);
    return ScreenRect(screenSize, min, max);
}

Rect UiRectUtils::GetScreenRect(const Bounds& bounds, Vector2 screenSize, Vector2 minRectSize) const {
    Rect rect = GetScreenRect(bounds, screenSize);
    SetMinSize(minRectSize, rect);
    return rect;
}

Vector2 UiRectUtils::GetScreenPoint(Vector3 worldPoint) const { return Camera().WorldToScreenPoint(worldPoint); }

Rect UiRectUtils::ScreenRect(Vector2 screenSize, Vector2 min, Vector2 max) {
    return Rect::FromMinMax(min * screenSize, max * screenSize);
}

void UiRectUtils::SetMinSize(Vector2 minRectSize, Rect& rect) {
    // Only a side that is too short grows: 30 by 80 with a minimum of 50 by 50 gains 20 in width
    // and nothing in height, and x moves back by 10.
    const Vector2 growth = glm::max(Vector2(), minRectSize - rect.Size());
    rect = {rect.x - growth.x / 2, rect.y - growth.y / 2, rect.width + growth.x, rect.height + growth.y};
}

}
