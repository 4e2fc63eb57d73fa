// The look, the timing and the sounds of the markers on the observed entity and on the target.
#pragma once

#include <string>

#include "game/core/config/game_config_base.h"
#include "platform/base/maths.h"
#include "platform/rx/property.h"

namespace GameCore::UserInterfaceFramework::UserControls::UiSign::Configs {

// Keeps the look and the timing in reactive properties, so a view can follow a value as it changes
// instead of reading it once. The getters return const references to the properties themselves: a
// reader can observe them but not set them, and must not keep the reference longer than the
// configuration lives.
class UiSignConfiguration final : public Configuration::GameConfigBase {
public:
    STORED_FIELDS(_signSize, _idleSignSize, _minTargetSignSize, _margin, _signScreenPositionPct, _focusingLerpTime,
                  _backTargetLerpTime, _observeSignColor, _targetSignColor, _observeBarGlowColor,
                  _targetBarHealthGlowColor, _targetBarShieldGlowColor, _inspectedLockSfxKey, _inspectedLostSfxKey,
                  _targetLockSfxKey, _targetLostSfxKey)

    const Rx::ReactiveProperty<Engine::Vector2>& SignSize() const { return _signSize; }
    const Rx::ReactiveProperty<Engine::Vector2>& IdleSignSize() const { return _idleSignSize; }
    const Rx::ReactiveProperty<Engine::Vector2>& MinTargetSingSize() const { return _minTargetSignSize; }
    const Rx::ReactiveProperty<Engine::Vector4>& Margin() const { return _margin; }
    const Rx::ReactiveProperty<Engine::Vector2>& SignScreenPositionPct() const { return _signScreenPositionPct; }
    const Rx::ReactiveProperty<float>& FocusingLerpTime() const { return _focusingLerpTime; }
    const Rx::ReactiveProperty<float>& BackTargetLerpTime() const { return _backTargetLerpTime; }
    // Observed entity and target have separate colours, so a view must choose the getter that fits
    // the role of its marker.
    const Rx::ReactiveProperty<Engine::Color>& ObserveSignColor() const { return _observeSignColor; }
    const Rx::ReactiveProperty<Engine::Color>& TargetSignColor() const { return _targetSignColor; }
    const Rx::ReactiveProperty<Engine::Color>& ObserveBarGlowColor() const { return _observeBarGlowColor; }
    // The target's bar has one glow for health and one for shield, while the observed entity's bar
    // has a single glow.
    const Rx::ReactiveProperty<Engine::Color>& TargetBarHealthGlowColor() const { return _targetBarHealthGlowColor; }
    const Rx::ReactiveProperty<Engine::Color>& TargetBarShieldGlowColor() const { return _targetBarShieldGlowColor; }

    // The sound keys are plain strings, unlike the properties above. A change to one is not
    // announced, so read the key when the sound is due rather than keeping a copy.
    const std::string& InspectedLockSfxKey() const { return _inspectedLockSfxKey; }
    const std::string& InspectedLostSfxKey() const { return _inspectedLostSfxKey; }
    const std::string& TargetLockSfxKey() const { return _targetLockSfxKey; }
    const std::string& TargetLostSfxKey() const { return _targetLostSfxKey; }

private:
    // No starting values are given here or below: until the stored data is read, each property
    // holds whatever its own default constructor gives.
    Rx::ReactiveProperty<Engine::Vector2> _signSize;
    Rx::ReactiveProperty<Engine::Vector2> _idleSignSize;
    Rx::ReactiveProperty<Engine::Vector2> _minTargetSignSize;
    Rx::ReactiveProperty<Engine::Vector4> _margin;
    Rx::ReactiveProperty<Engine::Vector2> _signScreenPositionPct;
    Rx::ReactiveProperty<float> _focusingLerpTime;
    Rx::ReactiveProperty<float> _backTargetLerpTime;
    Rx::ReactiveProperty<Engine::Color> _observeSignColor;
    Rx::ReactiveProperty<Engine::Color> _targetSignColor;
    Rx::ReactiveProperty<Engine::Color> _observeBarGlowColor;
    Rx::ReactiveProperty<Engine::Color> _targetBarHealthGlowColor;
    Rx::ReactiveProperty<Engine::Color> _targetBarShieldGlowColor;
    // These four pair up as lock and lost, once for the inspected entity and once for the target.
    std::string _inspectedLockSfxKey;
    std::string _inspectedLostSfxKey;
    std::string _targetLockSfxKey;
    std::string _targetLostSfxKey;
};

}
