// Items that are reordered by dragging, within and between rows. A gap follows the pointer, and the item takes its
// place.
#include "game/ui/routes/views/view_element.h"
#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls/scroll_view.h"
#include "platform/canvas/layout/layout.h"

namespace Scenes::DragDrop {

using namespace Engine;

// A scroll view that its items hand their drags on to.
class PreventScrollRect final : public ScrollView {};
REGISTER_TYPE(PreventScrollRect)

class IDragParentInfo {
public:
    virtual ~IDragParentInfo() = default;

    // The item sets both lists when a drag begins, and the drop zones change them as the pointer
    // enters, leaves or drops. The item reads them to place its gap and itself.
    Ref<Node> ParentToReturnTo;   // the list that the item joins on release
    Ref<Node> PlaceHolderParent;  // the list that holds the gap
};

class IDropZone {
public:
    virtual ~IDropZone() = default;

    virtual Node& DropZoneTransform() const = 0;
    // Holds an item while it is dragged.
    virtual Node& TransitionTransform() const = 0;
    virtual Ref<DragDrop::PreventScrollRect> PreventScrollRect() const = 0;
    // Depends on the reference alone: a zone without a scroll view lets its items be dragged at
    // once.
    bool IsScrollZone() const { return PreventScrollRect() != nullptr; }
};

// While it is dragged, the item hangs under the zone's transition node and a gap holds its place
// in the list. Its parent has to carry an IDropZone, and the item itself a CanvasGroup and a
// LayoutElement.
class DragItemBase : public UiComponent,
                     public IDragParentInfo,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler {
public:
    IDragParentInfo& DragParentInfo() { return *this; }
    // The drag scrolls the list and leaves the item in it.
    bool IsDragLocked() const { return _isDragLocked; }

    void OnPointerDown(const PointerEvent&) override {}
    void OnPointerUp(const PointerEvent&) override {}

    void OnBeginDrag(const PointerEvent&) override {
        // Both start as the item's own list, so a release outside any zone brings it home. This
        // and the gap come before the change of parent, because they need the old parent and the
        // old place in it.
        ParentToReturnTo = PlaceHolderParent = DropZone().DropZoneTransform();
        MakePlaceHolder();
        GetNode().SetParent(DropZone().TransitionTransform());
        // Otherwise the item under the pointer would catch the raycasts meant for the zones below
        // it.
        Group().SetBlocksRaycasts(false);
    }

    void OnDrag(const PointerEvent& event) override {
        GetTransform().SetPosition({event.Position, 0});
        if (_placeHolder->Parent() != PlaceHolderParent) _placeHolder->SetParent(PlaceHolderParent, false);

        const std::vector<Node*>& items = PlaceHolderParent->Children();
        const auto next = std::ranges::find_if(
            items, [&](Node* item) { return event.Position.x <= item->GetTransform().Position().x; });
        const int index = static_cast<int>(next - items.begin());
        // The gap is itself one of the children, so moving it to the right shifts what follows it
        // by one. With A, B, gap, C and the pointer past C, index is 4 and the gap goes to 3, the
        // end. Before B, index is 1 and is used as it is. Only x is compared, so the children have
        // to run from left to right.
        _placeHolder->SetSiblingIndex(_placeHolder->SiblingIndex() < index ? index - 1 : index);
    }

    void OnEndDrag(const PointerEvent&) override {
        GetNode().SetParent(ParentToReturnTo);
        // The place is read from the gap, so the gap may be destroyed only after this.
        GetNode().SetSiblingIndex(_placeHolder->SiblingIndex());
        Group().SetBlocksRaycasts(true);
        Destroy(_placeHolder);
        // Forgotten so that the next press looks up the list the item is in now. During the drag
        // the cached zone was needed, since the parent was the transition node.
        _dropZone = {};
    }

protected:
    // Still the list that it came from while it is dragged.
    IDropZone& DropZone() {
        if (!_dropZone) _dropZone = GetNode().Parent()->GetComponent<IDropZone>();
        return *_dropZone;
    }
    CanvasGroup& Group() const { return *GetComponent<CanvasGroup>(); }

    bool _isDragLocked = false;

private:
    // The gap takes the item's preferred size and does not stretch, so the row keeps its length
    // while the item is away.
    void MakePlaceHolder() {
        _placeHolder = RectTransform::Create("Gap", PlaceHolderParent).GetNode();
        const Ref<LayoutElement> gap = _placeHolder->AddComponent<LayoutElement>();
        for (const UiAxis axis : {Horizontal, Vertical})
            gap->SetPreferredSize(axis, GetComponent<LayoutElement>()->PreferredSize(axis));
        gap->SetFlex(0);
        _placeHolder->SetSiblingIndex(GetNode().SiblingIndex());
    }

    Ref<IDropZone> _dropZone;
    Ref<Node> _placeHolder;
};
REGISTER_TYPE(DragItemBase)

// In a list that scrolls it has to be held for a moment first; a quicker drag scrolls the list.
class DragItemScroll final : public DragItemBase {
public:
    static constexpr float RequiredHoldTime = 0.2f;

    // The hold is asked for only in a zone that scrolls; elsewhere the item can be dragged at
    // once.
    void OnPointerDown(const PointerEvent&) override { _isLocked = DropZone().IsScrollZone(); }
    void OnPointerUp(const PointerEvent&) override { EndHold(1); }

    void OnBeginDrag(const PointerEvent& event) override {
        // Decides for the whole drag: if the hold is not over yet, every event of this drag goes
        // to the list, and waiting longer no longer frees the item.
        _isDragLocked = _isLocked;
        _isDragLocked ? List().OnBeginDrag(event) : DragItemBase::OnBeginDrag(event);
    }

    void OnDrag(const PointerEvent& event) override {
        _isDragLocked ? List().OnDrag(event) : DragItemBase::OnDrag(event);
    }

    void OnEndDrag(const PointerEvent& event) override {
        // Clears the flag for the next drag but still chooses by its old value, so the end goes to
        // whichever side got the beginning.
        std::exchange(_isDragLocked, false) ? List().OnEndDrag(event) : DragItemBase::OnEndDrag(event);
    }

private:
    void OnUpdate() override {
        if (!_isLocked) return;
        _pointerDownTimer += Time::Delta();
        // With updates 0.06 apart the fourth one, at 0.24, ends the hold. Half transparency then
        // shows that the item can be moved, and releasing the pointer makes it opaque again.
        if (_pointerDownTimer >= RequiredHoldTime && !_isDragLocked) EndHold(0.5f);
    }

    void EndHold(float alpha) {
        _pointerDownTimer = 0;
        _isLocked = false;
        Group().SetAlpha(alpha);
    }

    // Valid only in a zone that scrolls. Callers ask for it when the drag is locked, which can
    // happen only after a press in such a zone.
    ScrollView& List() { return *DropZone().PreventScrollRect(); }

    // Pressed, and not yet for long enough.
    bool _isLocked = false;
    float _pointerDownTimer = 0;
};
REGISTER_TYPE(DragItemScroll)

// T is the type of the list's elements.
template <class T>
class DropZoneBase : public UiComponent,
                     public IDropZone,
                     public IDropHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler {
public:
    STORED_FIELDS(_transitionTransform, _preventScrollRect)

    Node& DropZoneTransform() const override { return GetNode(); }
    Node& TransitionTransform() const override { return *_transitionTransform; }
    Ref<DragDrop::PreventScrollRect> PreventScrollRect() const override { return _preventScrollRect; }

    void OnDrop(const PointerEvent& event) override {
        // After a drag that only scrolled, the item never left its list, so its parent is not
        // changed.
        if (const auto item = Dragged<DragItemBase>(event); item && !item->IsDragLocked())
            item->ParentToReturnTo = GetNode();
        OnDropHandler(event);
    }

    void OnPointerEnter(const PointerEvent& event) override {
        // Only names the new list; the gap moves there on the item's next OnDrag.
        if (const auto item = Dragged<DragItemBase>(event)) item->PlaceHolderParent = GetNode();
    }

    void OnPointerExit(const PointerEvent& event) override {
        const auto item = Dragged<DragItemBase>(event);
        // Takes the gap back only if it is still assigned here. If another zone was entered first,
        // its claim stays.
        if (item && item->PlaceHolderParent.Get() == &GetNode()) item->PlaceHolderParent = item->ParentToReturnTo;
    }

protected:
    // Passes on only what carries a T; anything else dropped here is ignored. It is reached after
    // a locked drag as well.
    virtual void OnDropHandler(const PointerEvent& event) {
        if (const Ref<T> element = Dragged<T>(event)) OnDropHandlerView(*element);
    }
    virtual void OnDropHandlerView(T& element) = 0;

private:
    template <class TComponent>
    static Ref<TComponent> Dragged(const PointerEvent& event) {
        return event.Dragged ? event.Dragged->GetComponent<TComponent>() : nullptr;
    }

    Ref<Node> _transitionTransform;
    Ref<DragDrop::PreventScrollRect> _preventScrollRect;
};

// Adds nothing to the base, and neither does the simple one below: whether a zone scrolls is
// decided by its stored scroll view, not by its class.
template <class T>
class DropZoneScroll : public DropZoneBase<T> {};
template <class T>
class DropZoneSimple : public DropZoneBase<T> {};

using GameCore::UserInterfaceFramework::Views::ViewElement;

class DropZoneScrollView final : public DropZoneScroll<ViewElement> {
    // Nothing is left to do here, since the item places itself when its drag ends.
    void OnDropHandlerView(ViewElement&) override {}
};
REGISTER_TYPE(DropZoneScrollView)

class DropZoneSimpleView final : public DropZoneSimple<ViewElement> {
    void OnDropHandlerView(ViewElement&) override {}
};
REGISTER_TYPE(DropZoneSimpleView)

}
