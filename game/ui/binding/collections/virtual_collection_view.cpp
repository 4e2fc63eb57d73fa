/*
 * Shows a long list through a few pooled views: those for the items inside the scroll window and
 * one more at each side. Scrolling and removals only set flags; the late update then works out the
 * content size and the window, refreshes the views and places them. The views held form one
 * unbroken run of indices, so a moved window is served by adding and dropping at the two ends. One
 * item size, read from the template at start, underlies both the window and the placing.
 */
#include "game/ui/binding/collections/virtual_collection_view.h"

#include "platform/assets/registry.h"

namespace GameCore::UserInterfaceFramework::Binder::Collections {

void VirtualCollectionView::SetDirty(bool force) {
    _elementsIsDirty = _visibleIsDirty = true;
    // A forced request stays in force until the next refresh, even if an unforced one follows.
    _forceRefresh = _forceRefresh || force;
}

void VirtualCollectionView::OnAwake() {
    if (!_scrollRect) _scrollRect = GetComponent<Engine::ScrollView>();
    if (!_scrollRect) throw Engine::InvalidOperationError("The list on '" + Name() + "' has no scroll view");
    // Settled before the inherited OnAwake, which builds the pool with this panel as the views'
    // parent.
    if (!_contentPanel) _contentPanel = _scrollRect->Content();
    SimpleCollectionView::OnAwake();
}

// The first frame's layout may still change the template's size.
void VirtualCollectionView::OnStart() {
    _itemSize = _template->RectTransform().Size()[_axis];
    Engine::Start(this, RebuildAfterFirstFrame());
}

Engine::Routine VirtualCollectionView::RebuildAfterFirstFrame() {
    co_await Engine::NextFrame();
    SetDirty(true);
}

void VirtualCollectionView::OnEnable() {
    SimpleCollectionView::OnEnable();
    _scrolled = _scrollRect->ValueChanged.Add(this, [this](Engine::Vector2) { _visibleIsDirty = true; });
    // Forced, because the items may have changed while no events were heard.
    SetDirty(true);
}

void VirtualCollectionView::OnDisable() {
    SimpleCollectionView::OnDisable();
    _scrolled.Dispose();
    DropAll();
}

// A change before the window shifts what is in it, too.
void VirtualCollectionView::OnItemRemoved(int idx) {
    _visibleIsDirty = true;
    if (idx <= _visibleRange.To) _forceRefresh = true;
}

void VirtualCollectionView::OnItemReplaced(int idx, const BindContextPtr& bindContext) {
    const int position = idx - _visibleRange.From;
    if (!_visibleRange.Contains(idx) || position >= _elements.Count()) return;
    const Engine::Ref<ViewElement>& view = _elements.PeekItem(position).View();
    view->DropContext();
    view->SetContext(bindContext.get());
}

void VirtualCollectionView::OnLateUpdate() {
    if (std::exchange(_visibleIsDirty, false)) {
        // Comes before the window, which is worked out from the count and sizes set here.
        ComputeContentSize();
        const IdxRange range = ComputeVisibleRange();
        if (std::exchange(_visibleRange, range) != range) _elementsIsDirty = true;
    }
    if (!std::exchange(_elementsIsDirty, false) && !_forceRefresh) return;
    RefreshElements(std::exchange(_forceRefresh, false));
    for (int i = 0; i < _elements.Count(); ++i) Place(_elements.PeekItem(i));
}

float VirtualCollectionView::LeadingPadding() const {
    return static_cast<float>(IsVertical() ? _padding.Top : _padding.Left);
}

float VirtualCollectionView::Progress() const {
    const float position = Engine::Clamp01(_scrollRect->NormalizedPosition()[_axis]);
    // The vertical position runs from 1 at the top down to 0; flipping it makes 0 the start on
    // both axes.
    return IsVertical() ? 1 - position : position;
}

void VirtualCollectionView::ComputeContentSize() {
    // Read before the size changes, as the new size may shift the position. It decides whether a
    // list resting at its end is moved to the new end.
    const bool restsAtEnd = Engine::Approximately(Progress(), 1.0f);
    _count = ItemCount();
    // Ten items of 50 with spacing 5 and padding 10 at each end take 45 + 500 + 20 = 565.
    _contentSize = _spacing * static_cast<float>(_count - 1) + _itemSize * static_cast<float>(_count) +
                   _padding.ToInsets().Sum()[_axis];
    _viewportSize = _scrollRect->Viewport().Size()[_axis];
    _scrollRect->Content()->SetSizeKeepingAnchors(_axis, _contentSize);
    if (_scrollIfBordered && restsAtEnd && _contentSize > _viewportSize)
        _scrollRect->SetNormalizedPosition(_axis, IsVertical() ? 0 : 1);
}

IdxRange VirtualCollectionView::ComputeVisibleRange() const {
    const auto indexAt = [this](float distance) {
        return Engine::ToInteger<int>((distance - LeadingPadding()) / (_itemSize + _spacing));
    };
    // With content of 565, a viewport of 200, items of 50, spacing 5, padding 10 and progress 1,
    // start is 365. The indices are 355 / 55, or 6, and 555 / 55, or 10; one more at each side
    // gives 5 to 11, clamped for ten items to 5 to 9.
    const float start = Progress() * (_contentSize - _viewportSize);
    return IdxRange::Clamp({indexAt(start) - 1, indexAt(start + _viewportSize) + 1}, 0, _count - 1);
}

// Views of items that stay in the window keep their binding.
void VirtualCollectionView::RefreshElements(bool force) {
    const auto [from, to] = _visibleRange;
    if (_elements.Count() > 0 && force) DropAll();
    if (_elements.Count() == 0) {
        for (int idx = from; idx <= to; ++idx) _elements.AddToRight(ShowItem(idx));
        return;
    }
    // Past this test the held run and the window share an index, so the trimming loops below stop
    // before the queue is empty. With 3 to 8 held and a window of 5 to 10, items 9 and 10 are
    // added and 3 and 4 dropped.
    if (to < _elements.PeekBegin().Idx() || _elements.PeekEnd().Idx() < from) {
        DropAll();
        for (int idx = from; idx <= to; ++idx) _elements.AddToRight(ShowItem(idx));
        return;
    }
    if (const int last = _elements.PeekEnd().Idx(); last < to) {
        do _elements.AddToRight(ShowItem(_elements.PeekEnd().Idx() + 1));
        while (_elements.PeekEnd().Idx() < to && _elements.PeekEnd().Idx() < _count);
    } else if (last > to) {
        while (true) {
            const ViewWithIdx removed = _elements.PopEnd();
            Drop(removed);
            if (removed.Idx() == to + 1) break;
        }
    }
    if (const int first = _elements.PeekBegin().Idx(); first > from) {
        do _elements.AddBegin(ShowItem(_elements.PeekBegin().Idx() - 1));
        while (_elements.PeekBegin().Idx() > from && _elements.PeekBegin().Idx() > 0);
    } else if (first < from) {
        while (true) {
            const ViewWithIdx removed = _elements.PopBegin();
            Drop(removed);
            if (removed.Idx() == from - 1) break;
        }
    }
}

// In queue order.
void VirtualCollectionView::DropAll() {
    for (int i = 0; i < _elements.Count(); ++i) Drop(_elements.PeekItem(i));
    _elements.Clear();
}

void VirtualCollectionView::Drop(const ViewWithIdx& element) { ReturnViewElement(element.View()); }

ViewWithIdx VirtualCollectionView::ShowItem(int idx) {
    const Engine::Ref<ViewElement> view = RentViewElement();
    view->SetContext(Binder()[idx].get());
    return {idx, view};
}

void VirtualCollectionView::Place(const ViewWithIdx& element) const {
    // Item 2 with padding 10, size 50 and spacing 5 starts at 120. In a vertical list y grows
    // upwards from the top edge, so its offsets are -170 and -120.
    const float position = LeadingPadding() + (_itemSize + _spacing) * static_cast<float>(element.Idx());
    Engine::RectTransform& rect = element.View()->RectTransform();
    rect.SetPivot({0, 1});
    // Anchored to the leading edge along the scroll axis and stretched across the other, where the
    // offsets hold only the padding.
    rect.SetAnchorMin({0, IsVertical() ? 1 : 0});
    rect.SetAnchorMax({IsVertical() ? 1 : 0, 1});
    if (IsVertical()) {
        rect.SetOffsetMin({static_cast<float>(_padding.Left), -position - _itemSize});
        rect.SetOffsetMax({-static_cast<float>(_padding.Right), -position});
    } else {
        rect.SetOffsetMin({position, static_cast<float>(_padding.Bottom)});
        rect.SetOffsetMax({position + _itemSize, -static_cast<float>(_padding.Top)});
    }
}

REGISTER_TYPE(VerticalCollectionView)
REGISTER_TYPE(HorizontalCollectionView)

}
