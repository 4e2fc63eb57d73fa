/*
 * Lays the children of a scroll's content out as cells of equal width, slides the content to a
 * chosen cell and folds away the cells that pass the viewport's edges. Refresh must run first, as
 * the other methods rely on the positions, cell width and _maxIdx it leaves. Arrows, the end of a
 * drag and SelectElement all go through MoveToIndex, whose tween calls UpdateMove at each step.
 */
#include "game/ui/hud/widgets/collection_slider_control.h"

#include "game/ui/binding/collections/collection_binder.h"
#include "platform/assets/registry.h"
#include "platform/canvas/layout/layout.h"

namespace GameLayer::UserInterface {

namespace UIControls {

void CollectionSliderControl::Refresh() {
    Engine::RectTransform& content = *Scroll().Content();
    const std::vector<Engine::Node*> children = content.GetNode().Children();
    const int n = static_cast<int>(children.size());
    const Engine::Vector2 viewport = Scroll().Viewport().Size();
    _childHeight = viewport.y;
    // With a viewport 300 wide, 3 cells to show and 5 children, a cell is 100 wide, the content
    // 500 and the largest offset 200.
    _childWidth = viewport.x / static_cast<float>(_maxViewportCount);
    _contentHeight = viewport.y;
    _contentWidth = _childWidth * static_cast<float>(n);
    _maxContentOffset = _contentWidth - viewport.x;

    content.Pin(Engine::Anchor::BottomLeft);
    content.SetAnchoredPosition({0, 0});
    content.SetSizeDelta({_contentWidth, _contentHeight});
    Engine::Layout::RebuildNow(content.GetNode());

    _elementPositions.clear();
    // A new layout drops the current selection and goes back to the default one.
    _currentIndex = _selectedIdx = _defaultSelectedIndex;
    for (int i = 0; i < n; ++i) {
        Engine::Node& child = *children[static_cast<size_t>(i)];
        const float x = static_cast<float>(i) * _childWidth;
        Engine::Ref<Engine::CanvasGroup> group = child.GetComponent<Engine::CanvasGroup>();
        // UpdateMove fades each cell through its group, so a child without one gets one.
        if (!group) group = child.AddComponent<Engine::CanvasGroup>();
        Engine::RectTransform& rect = group->GetRectTransform();
        rect.Pin(Engine::Anchor::BottomLeft);
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta({_childWidth, _childHeight});
        rect.SetAnchoredPosition({x + _childWidth * 0.5f, _childHeight * 0.5f});
        rect.SetLocalScale({1, 1, 1});
        // Offset is the content's x that brings this cell to the viewport's left edge, hence
        // negative: 0, -100, -200 for cells 100 wide.
        _elementPositions.push_back({&rect, group, -x});
    }
    Scroll().SetNormalizedPosition(Engine::Horizontal, 0);
    // The last index that can stand at the left edge with the viewport still full: 5 children and
    // 3 shown give 2. It is negative when there are fewer children than places.
    _maxIdx = static_cast<int>(_elementPositions.size()) - _maxViewportCount;

    if (_currentIndex > _maxIdx) return;
    if (_currentIndex >= 0) MoveToIndex(_currentIndex, _lerpTime);
    UpdateMove();
}

void CollectionSliderControl::SelectElement(int index) {
    if (index >= 0 && index <= _maxIdx) MoveToIndex(index, _lerpTime);
}

void CollectionSliderControl::OnBeginDrag(const Engine::PointerEvent&) {
    // A running slide would fight the finger over the content's position.
    if (!_tween.IsActive()) return;
    _isTweening = false;
    _tween.Kill();
}

void CollectionSliderControl::OnEndDrag(const Engine::PointerEvent&) {
    const float rate = Scroll().DecelerationRate(), velocity = Scroll().Velocity().x;
    // The formula below divides by the logarithm of the rate, which is 0 at 1 and has no finite
    // value at 0.
    if (rate <= 0 || rate >= 1) return;
    // The way travelled until the speed, which falls by the rate each second, is down to 1.
    const float time = std::abs(std::log(std::abs(velocity)) / std::log(rate));
    // At a velocity of 1000 and a rate of 0.1 the time is 3 s and the distance about 434. A
    // velocity of 0 gives a distance of 0.
    const float distance = velocity * (std::pow(rate, time) - 1) / std::log(rate);
    // Ends the scroll's own glide so that the slide replaces it; the velocity had to be read
    // before this.
    Scroll().StopMovement();

    const float x = ContentX();
    const int index = NearestTo(x + distance);
    // The slide lasts longer the more cells it crosses. With cells 100 wide, x at -20 and a
    // distance of -190 lead to -210, so index 2 from index 0: two steps and twice _lerpTime.
    const int steps = std::abs(index - NearestTo(x));
    const int target = std::min(_maxIdx, index);
    // Negative when the list is empty or doesn't fill the viewport; there is nothing to snap to
    // then.
    if (target < 0) return;
    _selectedIdx = target;
    MoveToIndex(target, steps < 1 ? _lerpTime : _lerpTime * static_cast<float>(steps));
}

void CollectionSliderControl::OnEnable() {
    Refresh();
    if (_defaultSelectedIndex >= 0) {
        if (_defaultSelectedIndex <= _maxIdx) MoveToIndex(_defaultSelectedIndex, _lerpTime);
        // Needed for a default beyond _maxIdx, where MoveToIndex isn't called and can't set the
        // arrows.
        RefreshArrows(_defaultSelectedIndex);
    }
    if (_leftArrow.Button) _clicks.Add(_leftArrow.Button->Clicked.Add(this, &CollectionSliderControl::StepLeft));
    if (_rightArrow.Button) _clicks.Add(_rightArrow.Button->Clicked.Add(this, &CollectionSliderControl::StepRight));
}

// The first of the nearest on a tie.
int CollectionSliderControl::NearestTo(float x) const {
    // Stays -1 for an empty list, which OnEndDrag turns away.
    int nearest = -1;
    float best = 0;
    for (size_t i = 0; i < _elementPositions.size(); ++i) {
        const float distance = std::abs(_elementPositions[i].Offset - x);
        if (nearest >= 0 && distance >= best) continue;
        nearest = static_cast<int>(i);
        best = distance;
    }
    return nearest;
}

// The index must be valid in _elementPositions; the callers check it against 0 and _maxIdx
// beforehand.
void CollectionSliderControl::MoveToIndex(int targetIndex, float time) {
    if (_tween.IsActive()) _tween.Kill();
    const int shown = std::min(_maxIdx, targetIndex);
    RefreshArrows(shown);
    const auto slide = [this](float x) {
        Engine::RectTransform& content = *Scroll().Content();
        Engine::Vector3 position = content.LocalPosition();
        position.x = x;
        content.SetLocalPosition(position);
        // The folding depends on where the content stands, so it is worked out again at each step
        // of the slide.
        UpdateMove();
    };
    const float offset = _elementPositions[static_cast<size_t>(targetIndex)].Offset;
    _tween = Tweens::To(
                 this, [this] { return ContentX(); }, slide, offset, time)
                 .SetEase(_tweenEase)
                 .OnComplete(this, [this, shown] {
                     // The current index changes when the slide completes, not when it starts.
                     if (shown != _currentIndex) _currentIndex = shown;
                     _isTweening = false;
                     UpdateMove();
                 });
    _isTweening = true;
}

void CollectionSliderControl::UpdateMove() {
    Engine::Layout::RebuildNow(Scroll().Content()->GetNode());
    // Content narrower than the viewport rests at its start.
    const float o = std::clamp(ContentX(), -std::max(_maxContentOffset, 0.0f), 0.0f);
    const float viewport = Scroll().Viewport().Size().x, w = _childWidth;
    const auto angleOf = [w](float past) { return past < w ? MaxHiddenAngle * past / w : MaxHiddenAngle; };
    for (const auto& [rect, group, offset] : _elementPositions) {
        float angle = 0, pull = 0;
        // With cells 100 wide, a viewport of 300 and the content at -130, cell 1 is 30 past the
        // left edge: it turns by 0.3 of MaxHiddenAngle and moves 15 back inwards. Cell 4 is 70
        // past the right edge, so it turns the other way by 0.7 and moves 35 inwards.
        if (o - offset < 0) {
            angle = angleOf(offset - o);
            pull = angle;
        } else if (const float q = (viewport - o) + offset - w; q < 0) {
            angle = -angleOf(-q);
            pull = angle;
        }
        const float hidden = std::abs(angle), t = Engine::Clamp01(hidden / MaxHiddenAngle);
        const float scale = 1 - Engine::Clamp01(hidden / MaxHiddenAngle / ScaleAngleFactor);
        Engine::Vector3 position = rect->LocalPosition();
        position.x = w * 0.5f - offset + pull * (w * 0.5f) / MaxHiddenAngle;
        rect->SetLocalPosition(position);
        rect->SetLocalRotation(Engine::AngleAxis(angle, Engine::Axis::Up));
        rect->SetLocalScale({scale, scale, 1});
        // Amounts to (1 - t) / t: full up to half hidden, a third at t = 0.75 and 0 at t = 1. At t
        // = 0 the division gives infinity, which is clamped to 1.
        group->SetAlpha(Engine::Clamp01((1 - t) / (1 - (1 - t))));
    }
}

void CollectionSliderControl::RefreshArrows(int idx) {
    const auto set = [](const SliderArrowData& arrow, float alpha) {
        if (arrow.CanvasGroup) arrow.CanvasGroup->SetAlpha(alpha);
    };
    // No index above 0 can be reached, so both arrows are dimmed. Only their alpha changes here;
    // StepLeft and StepRight check the bounds themselves.
    if (_maxIdx < 1) {
        set(_leftArrow, MinAlpha);
        set(_rightArrow, MinAlpha);
    } else if (idx < 1) {
        set(_leftArrow, MinAlpha);
        set(_rightArrow, MaxAlpha);
    } else {
        set(_leftArrow, MaxAlpha);
        set(_rightArrow, idx < _maxIdx ? MaxAlpha : MinAlpha);
    }
}

// A step may leave the index outside the snapping range, so that the arrows bring it back once the list has shrunk.
void CollectionSliderControl::StepRight() {
    if (_selectedIdx >= _maxIdx) return;
    ++_selectedIdx;
    // From a default of -1 the first step gives 0, which is in range as soon as the children fill
    // the viewport.
    if (_selectedIdx >= 0 && _selectedIdx <= _maxIdx) MoveToIndex(_selectedIdx, _lerpTime);
    UpdateMove();
}

void CollectionSliderControl::StepLeft() {
    if (_selectedIdx <= 0) return;
    --_selectedIdx;
    // With _selectedIdx at 4 and _maxIdx at 1, the first two steps only count down to 2, and the
    // third reaches 1 and moves.
    if (_selectedIdx <= _maxIdx) MoveToIndex(_selectedIdx, _lerpTime);
    UpdateMove();
}

REGISTER_TYPE(CollectionSliderControl)

}

namespace GameHud {

// Lays the slider beside it out anew at every change of the list.
class CollectionSliderBinder final
    : public GameCore::UserInterfaceFramework::Binder::Collections::CollectionBinderBase {
    using Item = GameCore::UserInterfaceFramework::DataBinding::BindContextPtr;

    // The slider must be on the binder's own node. As each kind of change ends in Refresh, it also
    // puts the selection back to the default.
    void OnReset() override { Own<UIControls::CollectionSliderControl>().Refresh(); }
    void OnReplace(const Rx::CollectionReplaceEvent<Item>&) override { OnReset(); }
    void OnRemove(const Rx::CollectionRemoveEvent<Item>&) override { OnReset(); }
    void OnMove(const Rx::CollectionMoveEvent<Item>&) override { OnReset(); }
    void OnAdd(const Rx::CollectionAddEvent<Item>&) override { OnReset(); }
};
REGISTER_TYPE(CollectionSliderBinder)

}

}
