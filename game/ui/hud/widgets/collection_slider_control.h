// A carousel on a scroll view. Elements that slide past an edge turn away, shrink and fade; a drag ends in a snap to
// the element nearest to where the fling would have stopped.
#pragma once

#include "platform/canvas/canvas.h"
#include "platform/canvas/controls/button.h"
#include "platform/canvas/controls/scroll_view.h"
#include "platform/rx/composite_disposable.h"
#include "platform/tween/tween.h"

namespace GameLayer::UserInterface::UIControls {

struct SliderArrowData {
    STORED_FIELDS(Button, CanvasGroup)
    Engine::Ref<Engine::Button> Button;
    Engine::Ref<Engine::CanvasGroup> CanvasGroup;
};

class CollectionSliderControl final : public Engine::UiComponent,
                                      public Engine::IBeginDragHandler,
                                      public Engine::IDragHandler,
                                      public Engine::IEndDragHandler {
public:
    STORED_FIELDS(_maxViewportCount, _defaultSelectedIndex, _tweenEase, _lerpTime, _leftArrow, _rightArrow)

    // Lays the content's active children out anew, and returns to the default one.
    void Refresh();
    // An index that cannot be the first in view is ignored.
    void SelectElement(int index);

    void OnBeginDrag(const Engine::PointerEvent&) override { _tween.Kill(); }
    void OnDrag(const Engine::PointerEvent&) override { UpdateMove(); }
    void OnEndDrag(const Engine::PointerEvent&) override;

private:
    static constexpr float MaxHiddenAngle = 90;
    static constexpr float ScaleAngleFactor = 3.5f;
    static constexpr float MaxAlpha = 1;
    static constexpr float MinAlpha = 0.4f;

    void OnEnable() override;
    void OnDisable() override { _clicks.Clear(); }

    Engine::ScrollView& Scroll() const { return *GetComponent<Engine::ScrollView>(); }
    float Offset() const { return Scroll().Content()->AnchoredPosition().x; }
    int MaxIdx() const { return static_cast<int>(_elements.size()) - _maxViewportCount; }
    int NearestTo(float offset) const;
    void MoveToIndex(int targetIndex, float time);
    void UpdateMove();
    void RefreshArrows(int idx);

    int _maxViewportCount = 1;
    // Negative for none.
    int _defaultSelectedIndex = 0;
    Tweens::Ease _tweenEase = Tweens::Ease::OutQuad;
    // Of a snap by one element.
    float _lerpTime = 0.5f;
    SliderArrowData _leftArrow, _rightArrow;

    std::vector<Engine::Ref<Engine::CanvasGroup>> _elements;
    float _childWidth = 0;
    int _selectedIdx = 0;
    Tweens::Tween _tween;
    Rx::CompositeDisposable _clicks;
};

}
