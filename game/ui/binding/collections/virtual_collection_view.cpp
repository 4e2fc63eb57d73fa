#include "game/ui/binding/collections/virtual_collection_view.h"

#include "platform/assets/registry.h"

namespace GameCore::UserInterfaceFramework::Binder::Collections {

void VirtualCollectionView::SetDirty(bool force) {
    _elementsIsDirty = _visibleIsDirty = true;
    _forceRefresh = _forceRefresh || force;
}

void VirtualCollectionView::OnAwake() {
    if (!_scrollRect) _scrollRect = GetComponent<Engine::ScrollView>();
    if (!_scrollRect) throw Engine::InvalidOperationError("The list on '" + Name() + "' has no scroll view");
    if (!_contentPanel) _contentPanel = _scrollRect->Content();
    SimpleCollectionView::OnAwake();
    _itemSize = _template->RectTransform().Size()[_axis];
}

void VirtualCollectionView::OnEnable() {
    SimpleCollectionView::OnEnable();
    _scrolled = _scrollRect->ValueChanged.Add(this, [this](Engine::Vector2) { _visibleIsDirty = true; });
    SetDirty(true);
}

void VirtualCollectionView::OnDisable() {
    SimpleCollectionView::OnDisable();
    _scrolled.Dispose();
    for (const ViewWithIdx& element : std::exchange(_elements, {})) ReturnViewElement(element.View);
}

// A change before the window shifts what is in it, too.
void VirtualCollectionView::OnItemRemoved(int idx) {
    _visibleIsDirty = true;
    if (idx <= _visibleRange.To) _forceRefresh = true;
}

void VirtualCollectionView::OnItemReplaced(int idx, const BindContextPtr& bindContext) {
    const auto element = std::ranges::find(_elements, idx, &ViewWithIdx::Idx);
    if (element == _elements.end()) return;
    element->View->DropContext();
    element->View->SetContext(bindContext.get());
}

void VirtualCollectionView::OnLateUpdate() {
    if (std::exchange(_visibleIsDirty, false)) {
        ComputeContentSize();
        const IdxRange range = ComputeVisibleRange();
        if (std::exchange(_visibleRange, range) != range) _elementsIsDirty = true;
    }
    if (!std::exchange(_elementsIsDirty, false) && !_forceRefresh) return;
    RefreshElements(std::exchange(_forceRefresh, false));
    for (const ViewWithIdx& element : _elements) Place(element);
}

float VirtualCollectionView::LeadingPadding() const { return IsVertical() ? _padding.Top : _padding.Left; }

float VirtualCollectionView::Progress() const {
    const float position = Engine::Clamp01(_scrollRect->NormalizedPosition()[_axis]);
    return IsVertical() ? 1 - position : position;
}

void VirtualCollectionView::ComputeContentSize() {
    const bool restsAtEnd = Engine::Approximately(Progress(), 1.0f);
    _count = ItemCount();
    _contentSize =
        _spacing * static_cast<float>(_count - 1) + _itemSize * static_cast<float>(_count) + _padding.Sum()[_axis];
    _viewportSize = _scrollRect->Viewport().Size()[_axis];
    _scrollRect->Content()->SetSizeKeepingAnchors(_axis, _contentSize);
    if (_scrollIfBordered && restsAtEnd && _contentSize > _viewportSize)
        _scrollRect->SetNormalizedPosition(_axis, IsVertical() ? 0 : 1);
}

IdxRange VirtualCollectionView::ComputeVisibleRange() const {
    const auto indexAt = [this](float distance) {
        return Engine::ToInteger<int>((distance - LeadingPadding()) / (_itemSize + _spacing));
    };
    const float start = Progress() * (_contentSize - _viewportSize);
    return IdxRange::Clamp({indexAt(start) - 1, indexAt(start + _viewportSize) + 1}, 0, _count - 1);
}

// Views of items that stay in the window keep their binding.
void VirtualCollectionView::RefreshElements(bool force) {
    std::erase_if(_elements, [&](const ViewWithIdx& element) {
        const bool leaves = force || !_visibleRange.Contains(element.Idx);
        if (leaves) ReturnViewElement(element.View);
        return leaves;
    });
    if (_visibleRange.Len() < 0) return;
    if (_elements.empty()) _elements.push_back(ShowItem(_visibleRange.From));
    while (_elements.back().Idx < _visibleRange.To) _elements.push_back(ShowItem(_elements.back().Idx + 1));
    while (_elements.front().Idx > _visibleRange.From) _elements.push_front(ShowItem(_elements.front().Idx - 1));
}

ViewWithIdx VirtualCollectionView::ShowItem(int idx) {
    const Engine::Ref<ViewElement> view = RentViewElement();
    view->SetContext(Binder()[idx].get());
    return {idx, view};
}

void VirtualCollectionView::Place(const ViewWithIdx& element) const {
    const float position = LeadingPadding() + (_itemSize + _spacing) * static_cast<float>(element.Idx);
    Engine::RectTransform& rect = element.View->RectTransform();
    rect.SetPivot({0, 1});
    rect.SetAnchorMin({0, IsVertical() ? 1 : 0});
    rect.SetAnchorMax({IsVertical() ? 1 : 0, 1});
    if (IsVertical()) {
        rect.SetOffsetMin({_padding.Left, -position - _itemSize});
        rect.SetOffsetMax({-_padding.Right, -position});
    } else {
        rect.SetOffsetMin({position, _padding.Bottom});
        rect.SetOffsetMax({position + _itemSize, -_padding.Top});
    }
}

REGISTER_TYPE(VerticalCollectionView)
REGISTER_TYPE(HorizontalCollectionView)

}
