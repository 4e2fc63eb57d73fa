// Collection views for long lists in a scroll view. Only the items in the viewport, and one more on each side, have
// views; all items are as long as the template.
#pragma once

#include "game/collections/deque.h"
#include "game/ui/binding/collections/collection_view.h"
#include "platform/base/routine.h"
#include "platform/canvas/controls/scroll_view.h"

namespace GameCore::UserInterfaceFramework::Binder::Collections {

// Both ends belong to it; it is empty when To is below From.
struct IdxRange {
    IdxRange() = default;
    IdxRange(int from, int to) : From(from), To(to) {}
    explicit IdxRange(int idx) : From(idx), To(idx) {}

    static IdxRange Clamp(IdxRange range, int min, int max) {
        return {std::max(min, range.From), std::min(max, range.To)};
    }

    int Len() const { return To - From; }
    bool Contains(int value) const { return From <= value && value <= To; }
    std::string ToString() const { return Engine::Format("[{0}:{1}]", From, To); }
    bool operator==(const IdxRange&) const = default;
    int32_t HashCode() const {
        return static_cast<int32_t>(static_cast<uint32_t>(From) * 397u ^ static_cast<uint32_t>(To));
    }

    int From = 0;
    int To = 0;
};

// A shown item view and the index of its item.
class ViewWithIdx {
public:
    ViewWithIdx() = default;
    ViewWithIdx(int idx, Engine::Ref<ViewElement> view) : _idx(idx), _view(std::move(view)) {}

    int Idx() const { return _idx; }
    const Engine::Ref<ViewElement>& View() const { return _view; }

private:
    int _idx = 0;
    Engine::Ref<ViewElement> _view;
};

class VirtualCollectionView : public SimpleCollectionView {
public:
    STORED_FIELDS_WITH(SimpleCollectionView, _scrollRect, _padding, _spacing, _scrollIfBordered)

    // With `force`, the shown views are made anew.
    void SetDirty(bool force);
    IdxRange VisibleRange() const { return _visibleRange; }

    // Ahead of the scroll view, which clamps to the content's size.
    int ExecutionOrder() const override { return -10; }

protected:
    explicit VirtualCollectionView(Engine::UiAxis axis) : _axis(axis) {}

private:
    void OnAwake() override;
    void OnStart() override;
    Engine::Routine RebuildAfterFirstFrame();
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    void OnItemAdded(int idx, const BindContextPtr&) override { OnItemRemoved(idx); }
    void OnItemRemoved(int idx) override;
    void OnItemReplaced(int idx, const BindContextPtr& bindContext) override;
    void OnClear() override { _visibleIsDirty = true; }

    bool IsVertical() const { return _axis == Engine::Vertical; }
    float LeadingPadding() const;
    // 0 at the list's first item and 1 at its last.
    float Progress() const;
    void ComputeContentSize();
    IdxRange ComputeVisibleRange() const;
    void RefreshElements(bool force);
    void DropAll();
    void Drop(const ViewWithIdx& element);
    ViewWithIdx ShowItem(int idx);
    void Place(const ViewWithIdx& element) const;

    const Engine::UiAxis _axis;
    Engine::Ref<Engine::ScrollView> _scrollRect;
    Engine::WholeInsets _padding;
    float _spacing = 0;
    // A list that rests at its end stays there as it grows.
    bool _scrollIfBordered = true;

    Utility::Collections::Deque<ViewWithIdx> _elements;
    Engine::Subscription _scrolled;
    IdxRange _visibleRange;
    int _count = 0;
    float _itemSize = 0, _contentSize = 0, _viewportSize = 0;
    bool _elementsIsDirty = false, _visibleIsDirty = false, _forceRefresh = false;
};

class VerticalCollectionView final : public VirtualCollectionView {
public:
    VerticalCollectionView() : VirtualCollectionView(Engine::Vertical) {}
};

class HorizontalCollectionView final : public VirtualCollectionView {
public:
    HorizontalCollectionView() : VirtualCollectionView(Engine::Horizontal) {}
};

}
