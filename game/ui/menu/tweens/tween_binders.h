// Binders through which a presenter animates its view: it sends change infos and run signals, and hears of their ends.
#pragma once

#include "game/ui/binding/binders/view_binder_base.h"
#include "game/ui/menu/tweens/executive_tween_manager.h"
#include "platform/rx/sources.h"

namespace GameLayer::UserInterface::Panels::TweenAnimation::Binder {

using GameCore::UserInterfaceFramework::Binder::ViewBinderBase;
using GameCore::UserInterfaceFramework::DataBinding::BindContext;

// The execution key carries a bool, whether to jump to the end; the two change keys carry a StepChange.
template <class TInfo, class TControl>
class TweenBinderBase : public ViewBinderBase {
public:
    STORED_FIELDS(_scheduleKey, _executionKey, _completeAllKey, _completeAutoChangeKey, _completeChangeKey, _isAuto,
                  _control)

private:
    TControl& Control() const { return _control ? *_control : Own<TControl>(); }

    void OnBind(BindContext&) final {
        const auto pair = [](std::uint16_t step, std::uint16_t change) { return TweenData::StepChange(step, change); };
        TControl& control = Control();
        Binds().template Signal<TInfo>(_scheduleKey, this, &TweenBinderBase::OnValueScheduled);
        Binds().template Signal<bool>(_executionKey, this, &TweenBinderBase::OnValueExecuted);
        Binds().Trigger(_completeAllKey, Rx::FromEvent(control, control.FullComplete));
        Binds().Trigger(_completeAutoChangeKey, Rx::FromEvent(control, control.AutoChangeComplete, pair));
        Binds().Trigger(_completeChangeKey, Rx::FromEvent(control, control.ChangeComplete, pair));
    }

    void OnValueScheduled(const TInfo& data) {
        Control().ScheduleChanges({data});
        if (_isAuto) Control().Run();
    }

    void OnValueExecuted(bool isForce) {
        if (Control().ChangesIsEmpty()) throw Engine::InvalidOperationError("Can't run. Changes empty in this control");
        Control().Run();
        if (isForce) Control().ForceComplete();
    }

    std::string _scheduleKey, _executionKey, _completeAllKey, _completeAutoChangeKey, _completeChangeKey;
    bool _isAuto = false;            // each info that arrives is played at once
    Engine::Ref<TControl> _control;  // by default the one on the same node
};

class AlphaTweenBinder final : public TweenBinderBase<TweenData::AlphaChangeInfo, Control::AlphaTweenControl> {};
class NumberTweenBinder final : public TweenBinderBase<TweenData::NumberChangeInfo, Control::NumberTweenControl> {};
class SliderValueTweenBinder final
    : public TweenBinderBase<TweenData::SliderValueChangeInfo, Control::SliderValueTweenControl> {};
class SliderTextTweenBinder final
    : public TweenBinderBase<TweenData::SliderTextChangeInfo, Control::SliderTextTweenControl> {};
class VectorTweenBinder final : public TweenBinderBase<TweenData::VectorChangeInfo, Control::VectorTweenControlBase> {};

// Drives a SimpleViewAnimationControlBase. The view starts hidden whenever it is enabled. Both signals carry a bool,
// whether to jump to the end.
template <class TControl>
class SimpleViewAnimationBinderBase : public ViewBinderBase {
public:
    STORED_FIELDS(_showSignalKey, _hideSignalKey, _showedTriggerKey, _hiddenTriggerKey, _control)

private:
    TControl& Control() const { return _control ? *_control : Own<TControl>(); }

    void OnComponentEnabled() final {
        ViewBinderBase::OnComponentEnabled();
        Control().Hide(true);
    }

    void OnBind(BindContext&) final {
        TControl& control = Control();
        _control = control;
        Binds().template Signal<bool>(_showSignalKey, &control, &TControl::Show);
        Binds().template Signal<bool>(_hideSignalKey, &control, &TControl::Hide);
        Binds().Trigger(_showedTriggerKey, Rx::FromEvent(control, control.Showed));
        Binds().Trigger(_hiddenTriggerKey, Rx::FromEvent(control, control.Hidden));
    }

    void OnUnbind() final {
        if (_control) _control->Reset();
    }

    std::string _showSignalKey, _hideSignalKey, _showedTriggerKey, _hiddenTriggerKey;
    Engine::Ref<TControl> _control;  // by default the one on the same node
};

}
