// A flow of short notifications. Each enters at one edge, pushes the others a step away, and fades after a fixed life.
#pragma once

#include "game/core/pooling/component_pool.h"
#include "game/ui/hud/notices/notify_slot_component.h"

namespace GameLayer::UserInterface::UIControls {

// The setters apply to the notifications that follow.
class INotifyControl {
public:
    virtual ~INotifyControl() = default;

    virtual void SetForegroundColor(Engine::Color foreground) = 0;
    virtual void SetBackgroundColor(Engine::Color background) = 0;
    virtual void SetNotifySizeDelta(Engine::Vector2 sizeDelta) = 0;
    virtual void ShowNotifyMessage(const std::string& message) = 0;
};

class NotifyControl final : public Engine::Component, public INotifyControl {
public:
    STORED_FIELDS(_maxCountNotify, _notifyLifeTime, _durationAddedOffset, _invert, _alignment, _poolLifeTime,
                  _poolMinCount, _template, _poolRoot, _contentRoot, _notifyForeground, _notifyBackground,
                  _notifyDeltaSize, _appearanceConfig, _disappearanceConfig)

    void SetForegroundColor(Engine::Color foreground) override { _notifyForeground = foreground; }
    void SetBackgroundColor(Engine::Color background) override { _notifyBackground = background; }
    void SetNotifySizeDelta(Engine::Vector2 sizeDelta) override { _notifyDeltaSize = sizeDelta; }
    void ShowNotifyMessage(const std::string& message) override;

private:
    // Times are on the unscaled clock.
    struct NotifyTimeInfo {
        Engine::Ref<NotifySlotComponent> Content;
        float TimeToHide;
        float TimeToRemove;
    };

    void OnAwake() override;
    void OnLateUpdate() override;

    void AddNotifyToFlow(NotifySlotComponent& slot, const std::string& message);
    void ControlNotifyMaxAmount();
    void ControlNotifyTimeSpan();
    void ReturnNotify(size_t index);
    void FitRoot();

    int _maxCountNotify = 0;
    float _notifyLifeTime = 0;
    float _durationAddedOffset = 1;
    bool _invert = false;  // enters at the bottom, and runs upwards
    PivotPreset _alignment = PivotPreset::TopLeft;
    float _poolLifeTime = 10;
    int _poolMinCount = 3;
    Engine::Ref<NotifySlotComponent> _template;
    Engine::Ref<Engine::RectTransform> _poolRoot, _contentRoot;
    Engine::Color _notifyForeground, _notifyBackground;
    Engine::Vector2 _notifyDeltaSize{0};
    NotifyTweenConfig _appearanceConfig, _disappearanceConfig;

    // From top to bottom.
    std::vector<NotifyTimeInfo> _templates;
    std::optional<Utility::Pooling::VessinComponentPool<NotifySlotComponent>> _pool;
};

}
