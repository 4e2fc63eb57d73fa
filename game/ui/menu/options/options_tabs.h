// What the option screens share: a set of tabs that are sub-routes, and the notice that fades in and out.
#pragma once

#include "game/ui/routes/tweens/tween_data.h"
#include "game/ui/screen.h"

namespace GameLayer::UserInterface::Panels::Options {

struct OptionsTabInfo {
    const std::string NamePath;  // the term of its title
    const std::string ViewName;
};

// At most one tab is open.
class OptionsTabs {
public:
    // Does nothing when that tab is the open one.
    void ToSubOptions(IRoute& shell, const std::string& routeKey);
    void Close();

private:
    RoutePtr _selectedSubRoute;
};

// Binds "NotifyActivation", "NotifyTween" and "NotifyTweenComplete".
class FadingNotice : public Engine::Tracked {
public:
    explicit FadingNotice(float staySeconds);

    void Bind(BindContext& context);
    bool IsOn() const { return _notifyActivationProperty.Value(); }
    void Play();
    void SwitchOff() { _notifyActivationProperty.SetValue(false); }

private:
    using AlphaChangeInfo = Framework::TweenAnimation::Data::AlphaChangeInfo;
    static constexpr Framework::TweenAnimation::Data::TweenSettingsData Settings{0.3f, Tweens::Ease::InOutSine};

    Rx::ReactiveCommand<AlphaChangeInfo> _notifyAnim;
    AlphaChangeInfo _notifyAlphaChangeInfo;
    Rx::ReactiveProperty<bool> _notifyActivationProperty;
};

}
