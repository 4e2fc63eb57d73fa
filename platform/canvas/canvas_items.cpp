#include "platform/canvas/canvas_items.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <span>
#include <type_traits>
#include <typeinfo>

#include "platform/base/loop.h"
#include "platform/base/prefetch.h"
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

// The classes of a component that the walk asks about, as places from the component's start. The places of all of them
// in one kind of component are worked out together, the first time the kind is met, and a kind that has none of them
// is passed over.
class ComponentClasses {
public:
    // Good for as long as the program runs.
    static const ComponentClasses& Of(Component* part) {
        const std::type_info* const kind = &typeid(*part);
        if (const std::ptrdiff_t* row = places.Find(kind)) return table[static_cast<size_t>(*row)];
        return Learn(part, kind);
    }

    bool Any() const { return _any; }
    // What a hit test can find: a picture, a handler's rectangle or a relay's.
    bool Hittable() const { return _hittable; }

    template <class T>
    T* As(Component* part) const {
        const std::ptrdiff_t from = _at[Index<T>()];
        return from == Unrelated ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(part) + from);
    }

private:
    static constexpr std::ptrdiff_t Unrelated = Casts::Memo::Unrelated;

    template <class T>
    static constexpr size_t Index() {
        if constexpr (std::is_same_v<T, Canvas>) return 0;
        if constexpr (std::is_same_v<T, Selectable>) return 1;
        if constexpr (std::is_same_v<T, Graphic>) return 2;
        if constexpr (std::is_same_v<T, IPointerHandler>) return 3;
        if constexpr (std::is_same_v<T, CanvasGroup>) return 4;
        if constexpr (std::is_same_v<T, PointerRelay>) return 5;
        if constexpr (std::is_same_v<T, Mask>) return 6;
    }

    [[gnu::noinline]] static const ComponentClasses& Learn(Component* part, const std::type_info* kind) {
        table.push_back(Work(part));
        places.Remember(kind, static_cast<std::ptrdiff_t>(table.size() - 1));
        return table.back();
    }

    static ComponentClasses Work(Component* part) {
        char* const bytes = reinterpret_cast<char*>(part);
        const auto offset = [&](auto* found) { return found ? reinterpret_cast<char*>(found) - bytes : Unrelated; };
        ComponentClasses classes;
        classes._at = {offset(dynamic_cast<Canvas*>(part)),      offset(dynamic_cast<Selectable*>(part)),
                       offset(dynamic_cast<Graphic*>(part)),     offset(dynamic_cast<IPointerHandler*>(part)),
                       offset(dynamic_cast<CanvasGroup*>(part)), offset(dynamic_cast<PointerRelay*>(part)),
                       offset(dynamic_cast<Mask*>(part))};
        classes._any = std::ranges::any_of(classes._at, [](std::ptrdiff_t at) { return at != Unrelated; });
        classes._hittable = classes._at[Index<Graphic>()] != Unrelated ||
                            classes._at[Index<IPointerHandler>()] != Unrelated ||
                            classes._at[Index<PointerRelay>()] != Unrelated;
        return classes;
    }

    static Casts::Memo places;  // the kind's row in the table
    static std::deque<ComponentClasses> table;

    std::array<std::ptrdiff_t, 7> _at{};
    bool _any = false;
    bool _hittable = false;
};

Casts::Memo ComponentClasses::places;
std::deque<ComponentClasses> ComponentClasses::table;

// What the walk makes of the tree below a root canvas, kept for as long as the branch keeps its shape (the root's
// ShapeVersion): its nodes in the walk's order, each with its rectangle and those of its components that mean
// something to the walk, with their classes, and whether a hit test can find them. All that changes without changing
// the shape, such as which nodes are active, which components enabled, the settings of canvases, groups and graphics
// (but whether a graphic can ever be hit, which its loaded fields settle), and every pose, is read afresh by each walk.
// A walk passes every node of every canvas, and this lets it pass over the components that it has no use for and over
// the branches where a hit test can find nothing, without touching them.
struct CanvasOutline {
    struct Part {
        Component* Self;
        const ComponentClasses* Is;
        Graphic* Picture;  // the component as a graphic, if it is one: asked for ahead of a walk without reading Is
        // False for a graphic that can never be hit and handles no pointer, which a hit test passes over.
        bool ForHits;
    };

    struct Place {
        const Node* Self;
        RectTransform* Rectangle;
        uint64_t Version;  // the node's shape version when it was traced
        uint32_t End;      // the place after its branch
        uint32_t FirstPart, EndPart;
        bool Hittable;  // some component at or below it is one that a hit test can find
    };

    const Canvas* Owner = nullptr;
    bool Used = false;
    std::vector<Place> Places;
    std::vector<Part> Parts;

    std::span<const Part> PartsOf(const Place& place) const {
        return std::span(Parts).subspan(place.FirstPart, place.EndPart - place.FirstPart);
    }

    bool Fits(const Node& root) const {
        return !Places.empty() && Places.front().Self == &root && Places.front().Version == root.ShapeVersion();
    }

    // Traces the tree again, taking over every branch that kept its shape from the outline before.
    void Renew(const Node& root) {
        std::swap(Places, _oldPlaces);
        std::swap(Parts, _oldParts);
        Places.clear();
        Parts.clear();
        Trace(root, !_oldPlaces.empty() && _oldPlaces.front().Self == &root ? 0 : Nowhere);
        _oldPlaces.clear();
        _oldParts.clear();
    }

private:
    static constexpr size_t Nowhere = SIZE_MAX;

    // `was` is the node's place in the outline before, if it had one.
    void Trace(const Node& node, size_t was) {
        if (was != Nowhere && _oldPlaces[was].Version == node.ShapeVersion()) return TakeOver(was);
        const size_t at = Places.size();
        Places.push_back(
            {&node, RectTransform::Of(node), node.ShapeVersion(), 0, static_cast<uint32_t>(Parts.size()), 0, false});
        bool hittable = false;
        const Component* const transform = &node.GetTransform();
        for (const auto& component : node.Components()) {
            Component* const part = component.get();
            if (part == transform) continue;
            const ComponentClasses& is = ComponentClasses::Of(part);
            if (!is.Any()) continue;
            Graphic* const picture = is.As<Graphic>(part);
            const bool forHits = !picture || picture->MayTakeHits() || is.As<IPointerHandler>(part);
            Parts.push_back({part, &is, picture, forHits});
            hittable |= forHits && is.Hittable();
        }
        Places[at].EndPart = static_cast<uint32_t>(Parts.size());
        size_t next = was == Nowhere ? Nowhere : was + 1;
        for (const Node* child : node.Children()) {
            const size_t place = Places.size();
            Trace(*child, FormerPlace(*child, was, next));
            hittable |= Places[place].Hittable;
        }
        Places[at].End = static_cast<uint32_t>(Places.size());
        Places[at].Hittable = hittable;
    }

    // Where a child stood below its parent's former place; the children mostly keep their order, so the search
    // starts at `next`, which it moves on.
    size_t FormerPlace(const Node& child, size_t parent, size_t& next) const {
        if (parent == Nowhere) return Nowhere;
        const size_t end = _oldPlaces[parent].End;
        if (next >= end || _oldPlaces[next].Self != &child) {
            next = parent + 1;
            while (next < end && _oldPlaces[next].Self != &child) next = _oldPlaces[next].End;
            if (next >= end) return Nowhere;
        }
        const size_t found = next;
        next = _oldPlaces[found].End;
        return found;
    }

    // The branch is as it was: its places and parts are copied, and only their indices move.
    void TakeOver(size_t was) {
        const Place& top = _oldPlaces[was];
        const uint32_t firstPart = top.FirstPart, endPart = _oldPlaces[top.End - 1].EndPart;
        const auto placeShift = static_cast<uint32_t>(Places.size() - was);
        const auto partShift = static_cast<uint32_t>(Parts.size() - firstPart);
        Parts.insert(Parts.end(), _oldParts.begin() + firstPart, _oldParts.begin() + endPart);
        for (size_t index = was; index < top.End; ++index) {
            Place place = _oldPlaces[index];
            place.End += placeShift;
            place.FirstPart += partShift;
            place.EndPart += partShift;
            Places.push_back(place);
        }
    }

    std::vector<Place> _oldPlaces;
    std::vector<Part> _oldParts;
};

// A few root canvases at a time; those that were not walked last time are let go.
std::vector<CanvasOutline> outlines;

const CanvasOutline& OutlineOf(const Canvas& canvas) {
    const Node& root = canvas.GetNode();
    auto outline = std::ranges::find(outlines, &canvas, &CanvasOutline::Owner);
    if (outline == outlines.end()) {
        outlines.emplace_back().Owner = &canvas;
        outline = outlines.end() - 1;
    }
    outline->Used = true;
    if (!outline->Fits(root)) outline->Renew(root);
    return *outline;
}

const ResetHook resetOutlines([] { outlines.clear(); });

// What the enabled components of one node mean to the walk, and the graphics that it draws, most nodes having few.
struct NodeRoles {
    bool Hidden = false, Masks = false, Handles = false, Draws = false;
    std::array<Graphic*, 4> Pictures{};
    size_t PictureCount = 0;  // more than the array holds: look again
};

// A hit test needs no tint, so it asks no control for its state.
NodeRoles Inherit(std::span<const CanvasOutline::Part> parts, CanvasItem& item, bool forHits) {
    NodeRoles roles;
    for (const auto& [part, classes, asPicture, takesPart] : parts) {
        if (forHits && !takesPart) continue;
        const ComponentClasses& is = *classes;
        if (Graphic* picture = is.As<Graphic>(part); picture && picture->Enabled()) {
            if (roles.PictureCount < roles.Pictures.size()) roles.Pictures[roles.PictureCount] = picture;
            ++roles.PictureCount;
        }
        if (const Canvas* canvas = is.As<Canvas>(part)) {
            roles.Hidden = !canvas->Enabled();
            if (canvas->OverrideSorting()) {
                item.Order = canvas->SortingOrder();
                item.Clip.reset();
            }
        } else if (const Selectable* off = is.As<Selectable>(part); off && !off->Enabled()) {
            // A switched-off control takes no input, and says so.
            if (!forHits) item.Tint = item.Tint * off->StateTint();
        } else if (!part->Enabled()) {
            continue;
        } else if (is.As<Graphic>(part)) {
            roles.Draws = true;
            roles.Handles |= is.As<IPointerHandler>(part) != nullptr;
        } else if (const CanvasGroup* group = is.As<CanvasGroup>(part)) {
            item.Tint.a *= Clamp01(group->Alpha());
            item.TakesHits &= group->BlocksRaycasts();
        } else if (is.As<IPointerHandler>(part)) {
            roles.Handles = true;
            if (const Selectable* control = is.As<Selectable>(part); control && !forHits) {
                item.Tint = item.Tint * control->StateTint();
            }
        } else if (const PointerRelay* relay = is.As<PointerRelay>(part)) {
            roles.Handles |= relay->HasListeners();
        } else if (is.As<Mask>(part)) {
            roles.Masks = true;
        }
    }
    return roles;
}

// Where one walk puts its items: all of them, for drawing, or only those hit at a point. A hit test is asked every
// frame while the mouse is captured, so it keeps no item that it could not hit and walks no branch that takes none.
struct Walk {
    std::vector<CanvasItem>& Items;
    std::optional<Vector2> HitPoint;

    void Add(const CanvasItem& item) {
        if (!HitPoint || item.IsHitAt(*HitPoint)) Items.push_back(item);
    }
};

// Most of what is drawn takes no hits, and a hit test need not even make its item.
void AddGraphic(Graphic* picture, const CanvasItem& inherited, Walk& walk) {
    const bool takesHits = inherited.TakesHits && picture->RaycastTarget();
    if (walk.HitPoint && !takesHits) return;
    CanvasItem item = inherited;
    item.Picture = picture;
    item.TakesHits = takesHits;
    walk.Add(item);
}

void AddGraphics(std::span<const CanvasOutline::Part> parts, const NodeRoles& roles, const CanvasItem& inherited,
                 Walk& walk) {
    if (roles.PictureCount <= roles.Pictures.size()) {
        for (size_t index = 0; index < roles.PictureCount; ++index) AddGraphic(roles.Pictures[index], inherited, walk);
        return;
    }
    for (const auto& [part, is, asPicture, forHits] : parts) {
        if (walk.HitPoint && !forHits) continue;
        Graphic* const picture = is->As<Graphic>(part);
        if (picture && picture->Enabled()) AddGraphic(picture, inherited, walk);
    }
}

void Collect(const CanvasOutline& outline, size_t at, CanvasItem item, Walk& walk) {
    const CanvasOutline::Place& place = outline.Places[at];
    const std::span<const CanvasOutline::Part> parts = outline.PartsOf(place);
    item.Rectangle = place.Rectangle;
    const NodeRoles roles = Inherit(parts, item, walk.HitPoint.has_value());
    if (roles.Hidden) return;
    // What lets pointers through does so for everything below it too.
    if (walk.HitPoint && !item.TakesHits) return;
    if (item.Rectangle) {
        if (roles.Handles) walk.Add(item);
        if (roles.Draws) AddGraphics(parts, roles, item, walk);
        if (roles.Masks) item.Clip = item.Clip ? CommonPart(*item.Clip, item.ScreenBounds()) : item.ScreenBounds();
    }
    for (size_t child = at + 1; child < place.End; child = outline.Places[child].End) {
        const CanvasOutline::Place& below = outline.Places[child];
        if ((below.Hittable || !walk.HitPoint) && below.Self->ActiveSelf()) Collect(outline, child, item, walk);
    }
}

// A walk reads a line of each node that it passes and one or two of each component that it asks about, scattered over
// the heap, and a frame that follows a rest finds none of them in the caches. So before a walk they are asked for a
// level at a time: the nodes that it may pass, and then the components of those that it will pass (active, below active
// ones), so that the misses of a level go out side by side instead of one after another. A hit test asks only for the
// branches and the components that it can find something in.
void AskAhead(const CanvasOutline& outline, bool forHits) {
    const std::vector<CanvasOutline::Place>& places = outline.Places;
    for (size_t at = 0; at < places.size(); at = forHits && !places[at].Hittable ? places[at].End : at + 1) {
        places[at].Self->AskForActivity();
    }
    for (size_t at = 0; at < places.size();) {
        const CanvasOutline::Place& place = places[at];
        if ((forHits && !place.Hittable) || (at > 0 && !place.Self->ActiveSelf())) {
            at = place.End;
            continue;
        }
        for (const auto& [part, is, picture, takesPart] : outline.PartsOf(place)) {
            if (forHits && !takesPart) continue;
            PrefetchLine(is);
            if (picture)
                picture->AskForHitTest();
            else
                part->AskForEnabled();
        }
        ++at;
    }
}

void CollectAll(Walk walk) {
    walk.Items.clear();
    for (CanvasOutline& outline : outlines) outline.Used = false;
    const std::vector<Canvas*>& roots = Canvas::Roots();
    for (size_t index = 0; index < roots.size(); ++index) {
        Canvas* const root = roots[index];
        Camera* const camera = root->ViewCamera();
        if (root->Mode() == CanvasMode::World && !camera) continue;
        const CanvasOutline& outline = OutlineOf(*root);
        if (walk.HitPoint && !outline.Places.front().Hittable) continue;
        AskAhead(outline, walk.HitPoint.has_value());
        Collect(outline, 0, {.View = camera, .PixelsPerUnit = root->ScaleFactor(), .Order = root->SortingOrder()},
                walk);
    }
    std::erase_if(outlines, [](const CanvasOutline& outline) { return !outline.Used; });
    // World canvases first; then by order, keeping the walk's order among equals.
    const auto key = [](const CanvasItem& item) { return std::pair(!item.View, item.Order); };
    if (!std::ranges::is_sorted(walk.Items, {}, key)) std::ranges::stable_sort(walk.Items, {}, key);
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

void CollectCanvasItems(std::vector<CanvasItem>& items) { CollectAll({items, std::nullopt}); }

void CollectCanvasHits(Vector2 screenPoint, std::vector<CanvasItem>& hits) { CollectAll({hits, screenPoint}); }

}
