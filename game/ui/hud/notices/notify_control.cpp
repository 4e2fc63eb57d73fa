/*
 * Keeps a column of timed messages whose slots come from a pool. A new message rents a slot,
 * configures it, records it in _templates with its two deadlines, moves the column one step and
 * starts the appearance. Late updates then drop a surplus message, start the hiding of those whose
 * time is up and give finished slots back. The pool is made in OnAwake, so no message may be shown
 * before that. NotifyBinder feeds the control from bound keys.
 */
#include "game/ui/hud/notices/notify_control.h"

#include "game/ui/binding/binders/view_binder_base.h"
#include "platform/assets/registry.h"
#include "platform/base/clock.h"

namespace GameLayer::UserInterface::UIControls {

REGISTER_TYPE(NotifyControl)

void NotifyControl::OnAwake() {
    _pool.emplace(_template, _contentRoot, _poolRoot);
    _pool->SetAutoTrimOption(Utility::Pooling::AutoTrimming::AutoTrimOption::After(_poolLifeTime, _poolMinCount));
    FitRoot();
}

void NotifyControl::ShowNotifyMessage(const std::string& message) {
    const Engine::Ref<NotifySlotComponent> slot = _pool->Rent();
    AddNotifyToFlow(*slot, message);
    slot->Show(_appearanceConfig);
}

void NotifyControl::AddNotifyToFlow(NotifySlotComponent& slot, const std::string& message) {
    // A slot starts centred half a height outside its entry edge and ends half a height inside. At
    // height 40, entering at the top, it starts at y 20 and the step of -40 takes it to -20.
    const float step = _invert ? _notifyDeltaSize.y : -_notifyDeltaSize.y;
    slot.SetConfig(message, _notifyForeground, _notifyBackground, _notifyDeltaSize,
                   _invert ? AnchorPresets::BottomCenter : AnchorPresets::TopCenter, PivotPreset::MiddleCenter,
                   {0, -step / 2});
    // The life counts from the end of the entering slide. At time 10, with a life of 3 and slides
    // of 0.5 each, hiding starts at 13.5 and removal is due at 14.
    const float timeToHide = Engine::Time::UnscaledNow() + _notifyLifeTime + _appearanceConfig.MovementDuration;
    _templates.insert(_invert ? _templates.end() : _templates.begin(),
                      {slot, timeToHide, timeToHide + _disappearanceConfig.MovementDuration});
    FitRoot();
    // The new record is moved too, as it still lies outside its edge.
    for (const NotifyTimeInfo& record : _templates) record.Content->Move(_durationAddedOffset, {0, step});
}

void NotifyControl::FitRoot() {
    using namespace Utility::UserInterface::AnchorPresets::RectTransformExtensions;
    // The root is as wide as the widest slot and as high as all of them together: 200 by 40 and
    // 300 by 40 give 300 by 80. An empty flow gives zero.
    Engine::Vector2 size{0};
    for (const NotifyTimeInfo& record : _templates)
        size = {std::max(size.x, record.Content->SizeDelta().x), size.y + record.Content->SizeDelta().y};
    // The two enumerations begin with the same nine points.
    SetAnchor(*_contentRoot, static_cast<AnchorPresets>(_alignment));
    SetPivot(*_contentRoot, _alignment);
    _contentRoot->SetSizeDelta(size);
}

// Each limit removes at most one notification a frame.
void NotifyControl::OnLateUpdate() {
    ControlNotifyMaxAmount();
    ControlNotifyTimeSpan();
}

void NotifyControl::ControlNotifyMaxAmount() {
    // The oldest record is at the end away from the entry edge, and it goes without a hiding
    // slide. A negative limit counts as 0, so the test passes only when there is a record to
    // remove, and size() - 1 cannot wrap round.
    if (std::ssize(_templates) > std::max(_maxCountNotify, 0)) ReturnNotify(_invert ? 0 : _templates.size() - 1);
}

void NotifyControl::ControlNotifyTimeSpan() {
    const float now = Engine::Time::UnscaledNow();
    for (size_t i = 0; i < _templates.size(); ++i) {
        NotifySlotComponent& slot = *_templates[i].Content;
        // A slot still moving along the flow is kept for a later frame. The loop ends here in
        // either case; after a removal, i would already stand for the following record.
        if (now >= _templates[i].TimeToRemove) {
            if (!slot.IsMoving()) ReturnNotify(i);
            return;
        }
        // The flag keeps the hiding from being started anew on each frame while it runs.
        if (now >= _templates[i].TimeToHide && !slot.Disappearance()) slot.Hide(_disappearanceConfig);
    }
}

void NotifyControl::ReturnNotify(size_t index) {
    // Copied first, because the record that holds the reference is erased before the slot goes
    // back to the pool.
    const Engine::Ref<NotifySlotComponent> slot = _templates[index].Content;
    _templates.erase(_templates.begin() + static_cast<std::ptrdiff_t>(index));
    FitRoot();
    _pool->Return(slot);
}

}

namespace GameLayer::UserInterface::GameHud {

// Colours and size only change stored settings, whereas a message uses them at once, so they have
// to arrive before the message they are meant for.
class NotifyBinder final : public GameCore::UserInterfaceFramework::Binder::ViewBinderBase {
public:
    STORED_FIELDS(_notifyMessageKey, _notifyForegroundColorKey, _notifyBackgroundColorKey, _notifySizeDeltaKey)

private:
    UIControls::INotifyControl& Control() const { return Own<UIControls::INotifyControl>(); }

    void OnBind(GameCore::UserInterfaceFramework::DataBinding::BindContext&) override {
        using Engine::Color;
        using Engine::Vector2;
        Binds().Signal<std::string>(_notifyMessageKey, this,
                                    [this](const std::string& text) { Control().ShowNotifyMessage(text); });
        Binds().Bind<Color>(_notifyForegroundColorKey, this,
                            [this](Color color) { Control().SetForegroundColor(color); });
        Binds().Bind<Color>(_notifyBackgroundColorKey, this,
                            [this](Color color) { Control().SetBackgroundColor(color); });
        Binds().Bind<Vector2>(_notifySizeDeltaKey, this, [this](Vector2 size) { Control().SetNotifySizeDelta(size); });
    }

    std::string _notifyMessageKey, _notifyForegroundColorKey, _notifyBackgroundColorKey, _notifySizeDeltaKey;
};
REGISTER_TYPE(NotifyBinder)

}
