#include "game/ui/hud/widgets/collection_slider_control.h"

#include "game/ui/binding/collections/collection_binder.h"
#include "platform/assets/registry.h"

namespace GameLayer::UserInterface {

namespace UIControls {

void CollectionSliderControl::Refresh() {
    _tween.Kill();
    const Engine::Vector2 viewport = Scroll().Viewport().Size();
    Engine::RectTransform& content = *Scroll().Content();
    _childWidth = viewport.x / static_cast<float>(_maxViewportCount);

    _elements.clear();
    for (Engine::Node* child : content.GetNode().Children()) {
        if (!child->ActiveSelf()) continue;
        const auto group = child->GetComponent<Engine::CanvasGroup>();
        Engine::RectTransform& rect =
            _elements.emplace_back(group ? group : child->AddComponent<Engine::CanvasGroup>())->GetRectTransform();
        rect.Pin(Engine::Anchor::BottomLeft);
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta({_childWidth, viewport.y});
    }
    content.Pin(Engine::Anchor::BottomLeft);
    content.SetAnchoredPosition({0, 0});
    content.SetSizeDelta({_childWidth * static_cast<float>(_elements.size()), viewport.y});

    _selectedIdx = _defaultSelectedIndex;
    RefreshArrows(_selectedIdx);
    SelectElement(_selectedIdx);
    UpdateMove();
}

void CollectionSliderControl::SelectElement(int index) {
    if (index >= 0 && index <= MaxIdx()) MoveToIndex(index, _lerpTime);
}

void CollectionSliderControl::OnEndDrag(const Engine::PointerEvent&) {
    const float rate = Scroll().DecelerationRate(), velocity = Scroll().Velocity().x;
    if (rate <= 0 || rate >= 1) return;
    Scroll().StopMovement();
    if (MaxIdx() < 0) return;

    // The way travelled until the speed, which falls by the rate each second, is down to 1.
    const float time = velocity == 0 ? 0 : std::abs(std::log(std::abs(velocity)) / std::log(rate));
    const int index = NearestTo(Offset() + velocity * (std::pow(rate, time) - 1) / std::log(rate));
    const int steps = std::max(std::abs(index - NearestTo(Offset())), 1);
    MoveToIndex(std::min(MaxIdx(), index), _lerpTime * static_cast<float>(steps));
}

void CollectionSliderControl::OnEnable() {
    Refresh();
    for (const auto& [arrow, step] : {std::pair(_leftArrow.Button, -1), std::pair(_rightArrow.Button, 1)}) {
        if (arrow) _clicks.Add(arrow->Clicked.Add(this, [this, step = step] { SelectElement(_selectedIdx + step); }));
    }
}

int CollectionSliderControl::NearestTo(float offset) const {
    return std::clamp(Engine::ToInteger<int>(std::ceil(-offset / _childWidth - 0.5f)), 0,
                      static_cast<int>(_elements.size()) - 1);
}

void CollectionSliderControl::MoveToIndex(int targetIndex, float time) {
    _tween.Kill();
    _selectedIdx = targetIndex;
    RefreshArrows(targetIndex);
    const auto slide = [this](float x) {
        Scroll().Content()->SetAnchoredPosition({x, 0});
        UpdateMove();
    };
    _tween = Tweens::To(
                 this, [this] { return Offset(); }, slide, -static_cast<float>(targetIndex) * _childWidth, time)
                 .SetEase(_tweenEase);
}

void CollectionSliderControl::UpdateMove() {
    const Engine::Vector2 viewport = Scroll().Viewport().Size();
    const float scrolled = std::clamp(-Offset(), 0.0f, std::max(MaxIdx(), 0) * _childWidth);
    for (size_t i = 0; i < _elements.size(); ++i) {
        const float start = static_cast<float>(i) * _childWidth;
        // From 1, wholly past the left edge, through 0, in view, to -1, wholly past the right.
        const float past = Engine::Clamp01((scrolled - start) / _childWidth) -
                           Engine::Clamp01((start + _childWidth - scrolled - viewport.x) / _childWidth);
        const float hidden = std::abs(past), scale = 1 - hidden / ScaleAngleFactor;

        Engine::RectTransform& rect = _elements[i]->GetRectTransform();
        rect.SetAnchoredPosition({start + _childWidth * (1 + past) / 2, viewport.y / 2});
        rect.SetLocalRotation(Engine::AngleAxis(MaxHiddenAngle * past, Engine::Axis::Up));
        rect.SetLocalScale({scale, scale, 1});
        _elements[i]->SetAlpha(hidden <= 0.5f ? 1 : (1 - hidden) / hidden);
    }
}

void CollectionSliderControl::RefreshArrows(int idx) {
    if (_leftArrow.CanvasGroup) _leftArrow.CanvasGroup->SetAlpha(MaxIdx() >= 1 && idx >= 1 ? MaxAlpha : MinAlpha);
    if (_rightArrow.CanvasGroup)
        _rightArrow.CanvasGroup->SetAlpha(MaxIdx() >= 1 && idx < MaxIdx() ? MaxAlpha : MinAlpha);
}
REGISTER_TYPE(CollectionSliderControl)

}

namespace GameHud {

// Lays the slider beside it out anew at every change of the list.
class CollectionSliderBinder final
    : public GameCore::UserInterfaceFramework::Binder::Collections::CollectionBinderBase {
    using Item = GameCore::UserInterfaceFramework::DataBinding::BindContextPtr;

    void OnReset() override { Own<UIControls::CollectionSliderControl>().Refresh(); }
    void OnReplace(const Rx::CollectionReplaceEvent<Item>&) override { OnReset(); }
    void OnRemove(const Rx::CollectionRemoveEvent<Item>&) override { OnReset(); }
    void OnMove(const Rx::CollectionMoveEvent<Item>&) override { OnReset(); }
    void OnAdd(const Rx::CollectionAddEvent<Item>&) override { OnReset(); }
};
REGISTER_TYPE(CollectionSliderBinder)

}

}
