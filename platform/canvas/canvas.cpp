#include "platform/canvas/canvas.h"

#include "platform/assets/registry.h"
#include "platform/base/loop.h"
#include "platform/base/prefetch.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/tree_version.h"

namespace Engine {
namespace {

std::vector<Canvas*> EnabledCanvases;

// The roots among them, kept until a canvas is enabled or disabled or the tree changes shape: the canvases are asked
// several times a frame, and most frames change neither.
struct RootList {
    std::vector<Canvas*> Canvases;
    uint64_t TreeVersion = 0;  // none yet
};

RootList KnownRoots;

void FitCanvasesToScreen() {
    // By index, since a canvas that fits itself could enable or disable another.
    const std::vector<Canvas*>& roots = Canvas::Roots();
    for (size_t i = 0; i < roots.size(); ++i) roots[i]->FitToScreen();
}

// Ahead of the pointers, since the window may just have changed; and ahead of the layout, since the camera has moved.
const Loop::System fitBeforePointers(Phase::Input, FitCanvasesToScreen, 50);
const Loop::System fitBeforeLayout(Phase::Layout, FitCanvasesToScreen, 50);
const ResetHook forgetRoots([] { KnownRoots = {}; });

}

REGISTER_TYPE(Canvas)
REGISTER_TYPE(CanvasGroup)
REGISTER_TYPE(Mask)
REGISTER_ACTION(CanvasGroup, SetAlpha)
REGISTER_ACTION(CanvasGroup, SetBlocksRaycasts)
REGISTER_ACTION(CanvasGroup, SetInteractable)

const std::vector<Canvas*>& Canvas::Roots() {
    const uint64_t version = TreeVersion::Current();
    if (KnownRoots.TreeVersion != version) {
        KnownRoots.TreeVersion = version;
        KnownRoots.Canvases.clear();
        AskWhetherRoots(EnabledCanvases);
        std::ranges::copy_if(EnabledCanvases, std::back_inserter(KnownRoots.Canvases), &Canvas::IsRoot);
    }
    return KnownRoots.Canvases;
}

void Canvas::AskWhetherRoots(std::span<Canvas* const> canvases) {
    for (const Canvas* canvas : canvases) {
        const char* const first = reinterpret_cast<const char*>(&canvas->_rootFoundAt);
        PrefetchBytes(first, static_cast<size_t>(reinterpret_cast<const char*>(&canvas->_topShape + 1) - first));
    }
    for (const Canvas* canvas : canvases) canvas->_top.Life().Prefetch();
}

// Asked of every canvas several times a frame, so the answer is kept until the tree changes, and past that while the
// tree that holds the canvas keeps its shape, as most changes are elsewhere; and it walks up by hand: no canvas on a
// node above, inactive ones too.
bool Canvas::IsRoot() const {
    const uint64_t version = TreeVersion::Current();
    if (_rootFoundAt == version) return _isRoot;
    _rootFoundAt = version;
    if (const Node* top = _top.Get(); top && top->ShapeVersion() == _topShape) return _isRoot;
    _isRoot = true;
    const Node* top = &GetNode();
    for (const Node* above = top->Parent().Get(); above; above = above->Parent().Get()) {
        top = above;
        if (_isRoot)
            _isRoot =
                std::ranges::none_of(above->Components(), [](const auto& part) { return As<Canvas>(part.get()); });
    }
    _top = top;
    _topShape = top->ShapeVersion();
    return _isRoot;
}

Ref<Canvas> Canvas::Root() { return IsRoot() ? this : Of(*GetNode().Parent())->Root(); }

float Canvas::ScaleFactor() {
    const Vector2 fit = Vector2(Screen::Size()) / Root()->_referenceSize;
    return std::max(std::min(fit.x, fit.y), 0.001f);
}

Camera* Canvas::ViewCamera() {
    if (Mode() == CanvasMode::Overlay) return nullptr;
    return WorldCamera() || Mode() == CanvasMode::Camera ? WorldCamera().Get() : Camera::Main().Get();
}

void Canvas::SetMode(CanvasMode mode) {
    _mode = mode;
    Refit();
}

void Canvas::SetWorldCamera(Ref<Camera> camera) {
    _camera = std::move(camera);
    Refit();
}

void Canvas::Refit() {
    _fittedScreen = Vector2Int(-1);
    FitToScreen();
}

void Canvas::FitToScreen() {
    if (_mode == CanvasMode::World || !IsRoot()) return;
    const Vector2Int pixels = Screen::Size();
    RectTransform& rect = GetRectTransform();
    if (_mode == CanvasMode::Overlay && pixels == _fittedScreen && rect.PoseVersion() == _fittedPose) return;
    const Vector2 screen = pixels;
    rect.Pin(Anchor::Center);
    rect.SetSizeDelta(screen / ScaleFactor());

    // A canvas seen through a camera follows the camera's every move, so it is fitted each time.
    const Camera* camera = ViewCamera();
    if (!camera) {
        rect.SetPosition(Vector3(screen / 2.0f, 0));
        rect.SetLocalScale(Vector3(ScaleFactor()));
        _fittedScreen = pixels;
        _fittedPose = rect.PoseVersion();
        return;
    }
    _fittedScreen = Vector2Int(-1);
    const Vector3 centre = camera->ViewportToWorldPoint({0.5f, 0.5f, _planeDistance});
    const float height = 2 * Distance(centre, camera->ViewportToWorldPoint({0.5f, 1, _planeDistance}));
    rect.SetPositionAndRotation(centre, camera->GetTransform().Rotation());
    rect.SetLocalScale(Vector3(height / rect.Size().y));
}

void Canvas::OnEnable() {
    EnabledCanvases.push_back(this);
    KnownRoots.TreeVersion = 0;
    Refit();
}

void Canvas::OnDisable() {
    std::erase(EnabledCanvases, this);
    KnownRoots.TreeVersion = 0;
}

}
