#include "platform/canvas/canvas.h"

#include "platform/assets/registry.h"
#include "platform/base/loop.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/tree_version.h"

namespace Engine {
namespace {

std::vector<Canvas*> EnabledCanvases;

void FitCanvasesToScreen() {
    for (Canvas* canvas : Canvas::Roots()) canvas->FitToScreen();
}

// Ahead of the pointers, since the window may just have changed; and ahead of the layout, since the camera has moved.
const Loop::System fitBeforePointers(Phase::Input, FitCanvasesToScreen, 50);
const Loop::System fitBeforeLayout(Phase::Layout, FitCanvasesToScreen, 50);

}

REGISTER_TYPE(Canvas)
REGISTER_TYPE(CanvasGroup)
REGISTER_TYPE(Mask)
REGISTER_ACTION(CanvasGroup, SetAlpha)
REGISTER_ACTION(CanvasGroup, SetBlocksRaycasts)
REGISTER_ACTION(CanvasGroup, SetInteractable)

std::vector<Canvas*> Canvas::Roots() {
    std::vector<Canvas*> roots;
    std::ranges::copy_if(EnabledCanvases, std::back_inserter(roots), &Canvas::IsRoot);
    return roots;
}

// Asked of every canvas several times a frame, so the answer is kept until the tree changes; and it walks up by hand:
// no canvas on a node above, inactive ones too.
bool Canvas::IsRoot() const {
    const uint64_t version = TreeVersion::Current();
    if (_rootFoundAt == version) return _isRoot;
    _rootFoundAt = version;
    _isRoot = true;
    for (Ref<Node> above = GetNode().Parent(); above && _isRoot; above = above->Parent()) {
        _isRoot = std::ranges::none_of(above->Components(), [](const auto& part) { return As<Canvas>(part.get()); });
    }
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
    FitToScreen();
}

void Canvas::SetWorldCamera(Ref<Camera> camera) {
    _camera = std::move(camera);
    FitToScreen();
}

void Canvas::FitToScreen() {
    if (_mode == CanvasMode::World || !IsRoot()) return;
    const Vector2 screen = Screen::Size();
    RectTransform& rect = GetRectTransform();
    rect.Pin(Anchor::Center);
    rect.SetSizeDelta(screen / ScaleFactor());

    const Camera* camera = ViewCamera();
    if (!camera) {
        rect.SetPosition(Vector3(screen / 2.0f, 0));
        rect.SetLocalScale(Vector3(ScaleFactor()));
        return;
    }
    const Vector3 centre = camera->ViewportToWorldPoint({0.5f, 0.5f, _planeDistance});
    const float height = 2 * Distance(centre, camera->ViewportToWorldPoint({0.5f, 1, _planeDistance}));
    rect.SetPositionAndRotation(centre, camera->GetTransform().Rotation());
    rect.SetLocalScale(Vector3(height / rect.Size().y));
}

void Canvas::OnEnable() {
    EnabledCanvases.push_back(this);
    FitToScreen();
}

void Canvas::OnDisable() { std::erase(EnabledCanvases, this); }

}
