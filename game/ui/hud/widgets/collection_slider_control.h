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

    // Lays every child of the content out anew, and returns to the default one.
    void Refresh();
    // Snaps to an index that can be the first in view; ignores any other.
    void SelectElement(int index);

    void OnBeginDrag(const Engine::PointerEvent&) override;
    void OnDrag(const Engine::PointerEvent&) override { UpdateMove(); }
    void OnEndDrag(const Engine::PointerEvent&) override;

private:
    static constexpr float MaxHiddenAngle = 90;
    static constexpr float ScaleAngleFactor = 3.5f;
    static constexpr float MaxAlpha = 1;
    static constexpr float MinAlpha = 0.4f;

    struct ElementPosition {
        Engine::Ref<Engine::RectTransform> Rect;
        Engine::Ref<Engine::CanvasGroup> Group;
        // The content's x that brings the element to the viewport's left edge.
        float Offset;
    };

    void OnEnable() override;
    void OnDisable() override { _clicks.Clear(); }

    Engine::ScrollView& Scroll() const { return *GetComponent<Engine::ScrollView>(); }
    float ContentX() const { return Scroll().Content()->LocalPosition().x; }
    int NearestTo(float x) const;
    void MoveToIndex(int targetIndex, float time);
    void UpdateMove();
    void RefreshArrows(int idx);
    void StepLeft();
    void StepRight();

    int _maxViewportCount = 1;
    // Negative for none.
    int _defaultSelectedIndex = 0;
    Tweens::Ease _tweenEase = Tweens::Ease::OutQuad;
    // Of a snap by one element.
    float _lerpTime = 0.5f;
    SliderArrowData _leftArrow, _rightArrow;

    std::vector<ElementPosition> _elementPositions;
    float _childWidth = 0, _childHeight = 0, _contentWidth = 0, _contentHeight = 0, _maxContentOffset = 0;
    // Where the last snap settled, where the arrows step from, and the last index that can be first in view.
    int _currentIndex = 0, _selectedIdx = 0, _maxIdx = 0;
    Tweens::Tween _tween;
    bool _isTweening = false;
    Rx::CompositeDisposable _clicks;
};

}
