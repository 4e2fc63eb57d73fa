#include "platform/canvas/canvas_items.h"

#include <array>
#include <cstddef>
#include <typeinfo>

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

// The classes of a component that the walk asks about. The walk passes every component of every canvas each frame,
// so the places of all of them in one kind of component are worked out together, the first time the kind is met.
struct ComponentClasses {
    Canvas* AsCanvas = nullptr;
    Selectable* AsSelectable = nullptr;
    Graphic* AsGraphic = nullptr;
    IPointerHandler* AsHandler = nullptr;
    CanvasGroup* AsGroup = nullptr;
    PointerRelay* AsRelay = nullptr;
    Mask* AsMask = nullptr;
};

ComponentClasses ClassesOf(Component* part) {
    using Offsets = std::array<std::ptrdiff_t, 7>;
    static Casts::Memo places;  // the kind's row in the table
    static std::vector<Offsets> table;
    constexpr std::ptrdiff_t Unrelated = Casts::Memo::Unrelated;

    char* const bytes = reinterpret_cast<char*>(part);
    const auto offset = [&](auto* found) { return found ? reinterpret_cast<char*>(found) - bytes : Unrelated; };
    const std::type_info* const kind = &typeid(*part);
    const std::ptrdiff_t* row = places.Find(kind);
    if (!row) {
        table.push_back({offset(dynamic_cast<Canvas*>(part)), offset(dynamic_cast<Selectable*>(part)),
                         offset(dynamic_cast<Graphic*>(part)), offset(dynamic_cast<IPointerHandler*>(part)),
                         offset(dynamic_cast<CanvasGroup*>(part)), offset(dynamic_cast<PointerRelay*>(part)),
                         offset(dynamic_cast<Mask*>(part))});
        places.Remember(kind, static_cast<std::ptrdiff_t>(table.size() - 1));
        row = places.Find(kind);
    }
    const Offsets& at = table[static_cast<size_t>(*row)];
    const auto place = [&]<class T>(T*& target, std::ptrdiff_t from) {
        if (from != Unrelated) target = reinterpret_cast<T*>(bytes + from);
    };
    ComponentClasses classes;
    place(classes.AsCanvas, at[0]);
    place(classes.AsSelectable, at[1]);
    place(classes.AsGraphic, at[2]);
    place(classes.AsHandler, at[3]);
    place(classes.AsGroup, at[4]);
    place(classes.AsRelay, at[5]);
    place(classes.AsMask, at[6]);
    return classes;
}

NodeRoles Inherit(const Node& node, CanvasItem& item) {
    NodeRoles roles;
    for (const auto& component : node.Components()) {
        Component* const part = component.get();
        const ComponentClasses is = ClassesOf(part);
        if (const Canvas* canvas = is.AsCanvas) {
            roles.Hidden = !canvas->Enabled();
            if (canvas->OverrideSorting()) {
                item.Order = canvas->SortingOrder();
                item.Clip.reset();
            }
        } else if (part == item.Rectangle) {
            continue;
        } else if (const Selectable* off = is.AsSelectable; off && !off->Enabled()) {
            // A switched-off control takes no input, and says so.
            item.Tint = item.Tint * off->StateTint();
        } else if (!part->Enabled()) {
            continue;
        } else if (is.AsGraphic) {
            roles.Draws = true;
            roles.Handles |= is.AsHandler != nullptr;
        } else if (const CanvasGroup* group = is.AsGroup) {
            item.Tint.a *= Clamp01(group->Alpha());
            item.TakesHits &= group->BlocksRaycasts();
        } else if (is.AsHandler) {
            roles.Handles = true;
            if (const Selectable* control = is.AsSelectable) item.Tint = item.Tint * control->StateTint();
        } else if (const PointerRelay* relay = is.AsRelay) {
            roles.Handles |= relay->HasListeners();
        } else if (is.AsMask) {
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
