#include "platform/canvas/canvas_items.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/controls/button.h"
#include "platform/canvas/events/pointer_relay.h"
#include "platform/canvas/graphics/graphic.h"
#include "platform/render/camera.h"

namespace Engine {
namespace {

Rect CommonPart(const Rect& a, const Rect& b) {
    const Vector2 min = glm::max(a.Min(), b.Min());
    return Rect::FromMinMax(min, glm::max(min, glm::min(a.Max(), b.Max())));
}

// What the enabled components of one node mean to the walk.
struct NodeRoles {
    bool Hidden = false, Masks = false, Handles = false, Draws = false;
};

NodeRoles Inherit(const Node& node, CanvasItem& item) {
    NodeRoles roles;
    for (const auto& component : node.Components()) {
        Component* const part = component.get();
        if (const auto* canvas = As<Canvas>(part)) {
            roles.Hidden = !canvas->Enabled();
            if (canvas->OverrideSorting()) {
                item.Order = canvas->SortingOrder();
                item.Clip.reset();
            }
        } else if (part == item.Rectangle) {
            continue;
        } else if (const auto* off = As<Selectable>(part); off && !off->Enabled()) {
            // A switched-off control takes no input, and says so.
            item.Tint = item.Tint * off->StateTint();
        } else if (!part->Enabled()) {
            continue;
        } else if (As<Graphic>(part)) {
            roles.Draws = true;
            roles.Handles |= As<IPointerHandler>(part) != nullptr;
        } else if (const auto* group = As<CanvasGroup>(part)) {
            item.Tint.a *= Clamp01(group->Alpha());
            item.TakesHits &= group->BlocksRaycasts();
        } else if (As<IPointerHandler>(part)) {
            roles.Handles = true;
            if (const auto* control = As<Selectable>(part)) item.Tint = item.Tint * control->StateTint();
        } else if (const auto* relay = As<PointerRelay>(part)) {
            roles.Handles |= relay->HasListeners();
        } else if (As<Mask>(part)) {
            roles.Masks = true;
        }
    }
    return roles;
}

void AddGraphics(const Node& node, const CanvasItem& inherited, std::vector<CanvasItem>& items) {
    for (const auto& component : node.Components()) {
        auto* graphic = As<Graphic>(component.get());
        if (!graphic || !graphic->Enabled()) continue;
        CanvasItem& item = items.emplace_back(inherited);
        item.Picture = graphic;
        item.TakesHits &= graphic->RaycastTarget();
    }
}

void Collect(const Node& node, CanvasItem item, std::vector<CanvasItem>& items) {
    item.Rectangle = RectTransform::Of(node);
    const NodeRoles roles = Inherit(node, item);
    if (roles.Hidden) return;
    if (item.Rectangle) {
        if (roles.Handles) items.push_back(item);
        if (roles.Draws) AddGraphics(node, item, items);
        if (roles.Masks) item.Clip = item.Clip ? CommonPart(*item.Clip, item.ScreenBounds()) : item.ScreenBounds();
    }
    for (const Node* child : node.Children()) {
        if (child->ActiveSelf()) Collect(*child, item, items);
    }
}

}

std::optional<Vector2> CanvasItem::ToScreen(Vector3 worldPoint) const {
    if (!View) return Vector2(worldPoint);
    const Vector3 projected = View->WorldToScreenPoint(worldPoint);
    return projected.z > 0 ? std::optional(Vector2(projected)) : std::nullopt;
}

Rect CanvasItem::ScreenBounds() const {
    Vector2 min(FloatMax), max(-FloatMax);
    for (const Vector3& corner : Rectangle->WorldCorners()) {
        const std::optional<Vector2> point = ToScreen(corner);
        if (!point) return {};
        min = glm::min(min, *point);
        max = glm::max(max, *point);
    }
    return Rect::FromMinMax(min, max);
}

bool CanvasItem::IsHitAt(Vector2 screenPoint) const {
    return TakesHits && (!Clip || Clip->Contains(screenPoint)) && Rectangle->ContainsScreenPoint(screenPoint, View);
}

void CollectCanvasItems(std::vector<CanvasItem>& items) {
    items.clear();
    for (Canvas* root : Canvas::Roots()) {
        Camera* const camera = root->ViewCamera();
        if (root->Mode() == CanvasMode::World && !camera) continue;
        Collect(root->GetNode(), {.View = camera, .PixelsPerUnit = root->ScaleFactor(), .Order = root->SortingOrder()},
                items);
    }
    std::ranges::stable_sort(items, {}, [](const CanvasItem& item) { return std::pair(!item.View, item.Order); });
}

}
