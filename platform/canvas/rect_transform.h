#pragma once

#include <array>
#include <optional>

#include "platform/base/prefetch.h"
#include "platform/canvas/alignment.h"
#include "platform/scene/node.h"

namespace Engine {

class Camera;

// A rectangle inside its parent's, y up. Its two anchors are fractions of the parent's rectangle; its size is the
// space between them plus the size delta, and its pivot lies at the anchored position from the matching point of that
// space. Everything derived can be read right after a write.
//
// In content, `anchor` sets the anchors and the pivot at once, and an axis whose `size` is 0 stretches over the parent:
//     RectTransform: {anchor: Top, size: [0, 120], margin: 24}
class RectTransform : public Transform {
public:
    // Null when the node has a plain transform.
    static RectTransform* Of(const Node& node) { return As<RectTransform>(&node.GetTransform()); }

    // A new node whose rectangle fills its parent's.
    static RectTransform& Create(std::string name, const Ref<Node>& parent = {});

    Vector2 AnchorMin() const { return _anchorMin.value_or(Vector2(0)); }
    void SetAnchorMin(Vector2 anchor);
    Vector2 AnchorMax() const { return _anchorMax.value_or(Vector2(1)); }
    void SetAnchorMax(Vector2 anchor);
    Vector2 Pivot() const { return _pivot.value_or(Vector2(0.5f)); }
    void SetPivot(Vector2 pivot);
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 position);
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 size);

    // Puts both anchors and the pivot at one point.
    void Pin(Anchor anchor);

    // The bottom-left corner from the lower anchor, and the top-right one from the upper anchor.
    Vector2 OffsetMin() const { return _anchoredPosition - _sizeDelta * Pivot(); }
    void SetOffsetMin(Vector2 offset) { SetOffsets(offset, OffsetMax()); }
    Vector2 OffsetMax() const { return _anchoredPosition + _sizeDelta * (1.0f - Pivot()); }
    void SetOffsetMax(Vector2 offset) { SetOffsets(OffsetMin(), offset); }

    Vector2 Size() const;
    // Asks for what Size reads of this rectangle, ahead of it.
    void AskForSize() const {
        const char* const first = reinterpret_cast<const char*>(&_anchorMin);
        PrefetchBytes(first, static_cast<size_t>(reinterpret_cast<const char*>(&_sizeDelta + 1) - first));
    }
    // In its own space, whose origin is the pivot.
    Rect LocalRect() const;
    void SetSizeKeepingAnchors(UiAxis axis, float size);

    // Bottom left, top left, top right, bottom right. On an overlay canvas the world is the screen, in pixels.
    std::array<Vector3, 4> WorldCorners() const;

    // The camera is none on an overlay canvas. Nothing when the rectangle is seen edge-on or has no scale.
    std::optional<Vector2> ScreenToLocal(Vector2 screenPoint, const Camera* camera = nullptr) const;
    bool ContainsScreenPoint(Vector2 screenPoint, const Camera* camera = nullptr) const;

    bool IsInherited() const override { return true; }

    // The size that content or code last gave it, whatever a layout group has made of that. Zero leaves it open.
    Vector2 WantedSize() const { return _wantedSize.value_or(Vector2(0)); }
    // For layout groups: `inset` is from the parent's left or top edge. The wanted size stays.
    void Place(UiAxis axis, float inset, float size);
    void FitTo(UiAxis axis, float size);

    void OnLoaded() override;

    template <class Fields>
    void VisitFields(Fields& fields) {
        fields.AddAll("anchor, margin, at, size, pivot, anchorMin, anchorMax, wantedSize", _preset, _margin,
                      _anchoredPosition, _sizeDelta, _pivot, _anchorMin, _anchorMax, _wantedSize);
    }

protected:
    Vector3 OwnLocalPosition() const override;
    void SetOwnLocalPosition(Vector3 position) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnChildrenChanged() override;

private:
    Rect ParentRect() const;
    Vector2 AnchorPoint() const;
    void SetOffsets(Vector2 min, Vector2 max);
    void PinAxis(UiAxis axis, float anchor);
    void ApplyShorthand();

    std::optional<Anchor> _preset;
    Insets _margin;
    std::optional<Vector2> _anchorMin, _anchorMax, _pivot, _wantedSize;
    Vector2 _anchoredPosition{0};
    Vector2 _sizeDelta{0};
};

// The base of components that live on a rectangle.
class UiComponent : public Component {
public:
    // Gives the node a rectangle if it has none yet.
    RectTransform& GetRectTransform() const;
};

}
