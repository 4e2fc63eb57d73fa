/*
 * Places a rectangle relative to its parent's and derives size, corners and hit tests on demand
 * from anchors, pivot, size delta and anchored position. Setters announce a changed pose, and a
 * newly asked size also marks the layout dirty. Place and FitTo change the size without touching
 * the asked one. Loading turns the shorthand of content into these same fields once.
 */
#include "platform/canvas/rect_transform.h"

#include "platform/assets/registry.h"
#include "platform/canvas/layout/layout.h"
#include "platform/render/camera.h"

namespace Engine {

REGISTER_TYPE(RectTransform)

RectTransform& RectTransform::Create(std::string name, const Ref<Node>& parent) {
    return *Node::Create(std::move(name), parent)->AddComponent<RectTransform>();
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    if (std::exchange(_anchorMin, anchor) != anchor) PoseChanged();
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    if (std::exchange(_anchorMax, anchor) != anchor) PoseChanged();
}

void RectTransform::SetPivot(Vector2 pivot) {
    if (std::exchange(_pivot, pivot) != pivot) PoseChanged();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    if (std::exchange(_anchoredPosition, position) != position) PoseChanged();
}

void RectTransform::SetSizeDelta(Vector2 size) {
    if (std::exchange(_sizeDelta, size) != size) PoseChanged();
    // Compared separately, because FitTo can change the size delta while the wanted size stays. An
    // unset wanted size differs from any value, so the first call marks the layout.
    if (std::exchange(_wantedSize, size) != size) Layout::MarkDirty(GetNode());
}

void RectTransform::Pin(Anchor anchor) {
    SetAnchorMin(PointOf(anchor));
    SetAnchorMax(PointOf(anchor));
    SetPivot(PointOf(anchor));
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    // The size goes first, since the position uses the new delta: offsets 10 and 110 with pivot
    // 0.5 give size 100 and position 60.
    SetSizeDelta(max - min);
    SetAnchoredPosition(min + _sizeDelta * Pivot());
}

// From the parent's transform, which this one keeps, so that a climb through rectangles that stretch over their parents
// reads no node on the way.
Rect RectTransform::ParentRect() const {
    const RectTransform* rect = As<RectTransform>(Parent().Get());
    return rect ? rect->LocalRect() : Rect{};
}

Vector2 RectTransform::Size() const {
    const Vector2 span = AnchorMax() - AnchorMin();
    // With both anchors at one point the parent is not read. Otherwise a parent 800 wide, anchors
    // 0.25 and 0.75 and a delta of -20 give 380.
    return span == Vector2(0) ? _sizeDelta : ParentRect().Size() * span + _sizeDelta;
}

Rect RectTransform::LocalRect() const {
    const Vector2 size = Size();
    return {-Pivot().x * size.x, -Pivot().y * size.y, size.x, size.y};
}

void RectTransform::SetSizeKeepingAnchors(UiAxis axis, float size) {
    Vector2 delta = _sizeDelta;
    delta[axis] += size - Size()[axis];
    SetSizeDelta(delta);
}

void RectTransform::PinAxis(UiAxis axis, float anchor) {
    Vector2 min = AnchorMin(), max = AnchorMax();
    min[axis] = max[axis] = anchor;
    SetAnchorMin(min);
    SetAnchorMax(max);
}

void RectTransform::Place(UiAxis axis, float inset, float size) {
    // Pinning first makes the anchor span 0 on this axis, so that FitTo stores the size itself.
    // Vertically the inset counts down from the top while y points up: inset 10, height 40 and
    // pivot 0.5 give -30.
    PinAxis(axis, axis == Horizontal ? 0 : 1);
    FitTo(axis, size);
    Vector2 position = _anchoredPosition;
    position[axis] = axis == Horizontal ? inset + size * Pivot().x : -inset - size * (1 - Pivot().y);
    SetAnchoredPosition(position);
}

void RectTransform::FitTo(UiAxis axis, float size) {
    // Settles the wanted size, as 0 if none was set, before the delta changes. SetSizeDelta is
    // avoided below because it would overwrite the wanted size and mark the layout dirty.
    _wantedSize = WantedSize();
    const float delta = size - (ParentRect().Size() * (AnchorMax() - AnchorMin()))[axis];
    if (std::exchange(_sizeDelta[axis], delta) != delta) PoseChanged();
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const Vector2 min = LocalRect().Min(), max = min + Size();
    return {TransformPoint({min.x, min.y, 0}), TransformPoint({min.x, max.y, 0}), TransformPoint({max.x, max.y, 0}),
            TransformPoint({max.x, min.y, 0})};
}

// Solved in the rectangle's own plane: the matrix has no inverse while the scale along z is zero.
std::optional<Vector2> RectTransform::ScreenToLocal(Vector2 screenPoint, const Camera* camera) const {
    const Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray{Vector3(screenPoint, 0), Axis::Forward};
    const Matrix4& matrix = LocalToWorld();
    // Solves origin + t * direction = translation + x * right + y * up by Cramer's rule; t drops
    // out.
    const Vector3 right = matrix[0], up = matrix[1], offset = ray.origin - Vector3(matrix[3]);
    const float facing = Dot(Cross(right, up), ray.direction);
    // The negated comparison turns away NaN as well.
    if (!(std::abs(facing) > 1e-12f)) return std::nullopt;
    return Vector2(Dot(Cross(offset, up), ray.direction), Dot(Cross(right, offset), ray.direction)) / facing;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint, const Camera* camera) const {
    const std::optional<Vector2> local = ScreenToLocal(screenPoint, camera);
    return local && LocalRect().Contains(*local);
}

Vector2 RectTransform::AnchorPoint() const {
    const Rect parent = ParentRect();
    return parent.Min() + parent.Size() * (AnchorMin() + (AnchorMax() - AnchorMin()) * Pivot());
}

Vector3 RectTransform::OwnLocalPosition() const {
    return {AnchorPoint() + _anchoredPosition, Transform::OwnLocalPosition().z};
}

void RectTransform::SetOwnLocalPosition(Vector3 position) {
    Transform::SetOwnLocalPosition({0, 0, position.z});
    SetAnchoredPosition(Vector2(position) - AnchorPoint());
}

// A clone arrives with the wanted size of its original, whose shorthand has been applied already.
void RectTransform::OnLoaded() {
    if (!_wantedSize) ApplyShorthand();
    PoseChanged();
}

void RectTransform::ApplyShorthand() {
    // Kept before the margins shrink the delta. Once set, it also stops OnLoaded from applying the
    // shorthand again.
    _wantedSize = _sizeDelta;
    const Vector2 point = PointOf(_preset.value_or(Anchor::Center));
    if (!_pivot) _pivot = point;
    // Without explicit anchors, an axis with a positive size is pinned and any other keeps the
    // default stretch. The test stands outside the loop because PinAxis fills both anchors for the
    // first axis.
    if (!_anchorMin && !_anchorMax) {
        for (const UiAxis axis : {Horizontal, Vertical}) {
            if (_sizeDelta[axis] > 0) PinAxis(axis, point[axis]);
        }
    }
    // The pivot weighs the margins: with 24 on each side, pivot 1 moves by -24 and pivot 0.5 not
    // at all. A stretched axis then also loses 48 of its size.
    _anchoredPosition += _margin.Low() * (1.0f - *_pivot) - _margin.High() * *_pivot;
    for (const UiAxis axis : {Horizontal, Vertical}) {
        if (AnchorMin()[axis] != AnchorMax()[axis]) _sizeDelta[axis] -= _margin.Sum()[axis];
    }
}

void RectTransform::OnEnable() { Layout::MarkDirty(GetNode()); }
void RectTransform::OnDisable() { Layout::MarkDirty(GetNode()); }
void RectTransform::OnChildrenChanged() { Layout::MarkDirty(GetNode()); }

RectTransform& UiComponent::GetRectTransform() const {
    RectTransform* rect = RectTransform::Of(GetNode());
    return rect ? *rect : *GetNode().AddComponent<RectTransform>();
}

}
