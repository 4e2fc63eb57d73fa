#pragma once

#include <span>

#include "platform/canvas/rect_transform.h"

namespace Engine {

enum class CanvasMode {
    Overlay,  // covers the screen; world units are pixels
    Camera,   // covers the view of its camera, at the plane distance
    World,    // stays where it is put in the world
};
ENUM_NAMES(CanvasMode, Overlay, Camera, World)

// The root of a tree of rectangles that is drawn and takes pointers. A root canvas is scaled so that its reference
// size just fits the screen, and grows along the other axis. A canvas below another only sorts, if it is told to.
class Canvas : public UiComponent {
public:
    // The nearest one at or above the node.
    static Ref<Canvas> Of(const Node& node) { return node.GetComponentInParent<Canvas>(Search::IncludeInactive); }

    // The enabled root canvases, in the order they were enabled. Good until a canvas is enabled or disabled, or the
    // tree changes shape.
    static const std::vector<Canvas*>& Roots();

    Ref<Canvas> Root();
    bool IsRoot() const;

    // These are the root's.
    CanvasMode Mode() { return Root()->_mode; }
    Ref<Camera> WorldCamera() { return Root()->_camera; }
    float ScaleFactor();  // pixels to a unit

    // The camera that its points are seen through: none on an overlay.
    Camera* ViewCamera();

    void SetMode(CanvasMode mode);
    void SetWorldCamera(Ref<Camera> camera);

    // Higher orders are drawn later and hit first.
    int SortingOrder() const { return _order; }
    void SetSortingOrder(int order) { _order = order; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool overrides) { _overrideSorting = overrides; }

    // Brings a root's rectangle in line with the screen. The player loop asks every frame; an overlay is fitted again
    // only once the screen has changed its size or something has moved its rectangle.
    void FitToScreen();

    // Others find their canvas at its full size when they wake.
    int ExecutionOrder() const override { return -1000; }

    STORED_FIELDS(_mode, _camera, _planeDistance, _referenceSize, _order, _overrideSorting)

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override { Refit(); }

private:
    CanvasMode _mode = CanvasMode::Overlay;
    Ref<Camera> _camera;
    float _planeDistance = 10;
    Vector2 _referenceSize{1920, 1080};
    int _order = 0;
    bool _overrideSorting = false;
    // What the last fit of an overlay found: while the screen keeps its size and the rectangle its pose version, the
    // fit would give the same again.
    Vector2Int _fittedScreen{-1};
    uint32_t _fittedPose = 0;

    void Refit();
    // Asks for what IsRoot reads once the tree has changed, for many canvases at once: the canvases, and then the
    // lives of the tops of their trees.
    static void AskWhetherRoots(std::span<Canvas* const> canvases);

    // What IsRoot reads, side by side, from here to the end.
    mutable uint64_t _rootFoundAt = 0;  // the tree's version when IsRoot was last worked out
    mutable bool _isRoot = true;
    // The top of the tree that the canvas was in then, and that top's shape version: while it keeps it, nothing above
    // the canvas can have changed.
    mutable Ref<const Node> _top;
    mutable uint64_t _topShape = 0;
};

// Fades everything at and below its node, and can keep pointers from it.
class CanvasGroup : public UiComponent {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }

    // Off: pointers pass through to what lies beneath.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    // Off: the controls are disabled.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    STORED_FIELDS(_alpha, _blocksRaycasts, _interactable)

private:
    float _alpha = 1;
    bool _blocksRaycasts = true;
    bool _interactable = true;
};

// What lies below its node is drawn and hit only inside its rectangle.
class Mask : public UiComponent {};

}
