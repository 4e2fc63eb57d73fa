// Plays the animations of panels from the keyboard, with sample numbers, so that they can be tuned without a match.
#include "game/ui/menu/tweens/executive_tween_manager.h"
#include "platform/assets/registry.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"

namespace Scenes::Animations {

using namespace Engine;
using namespace GameLayer::UserInterface::Panels::TweenAnimation::Control;
using Tweens::Ease;
using Timing = GameCore::UserInterfaceFramework::TweenAnimation::Data::TweenSettingsData;

// Runs the changes one after another, breaking whatever the control was doing.
template <class TInfo>
void Play(ITweenControl<TInfo>& control, std::vector<typename TInfo::Change> changes) {
    // Scheduling only hands over the changes; Run starts them. Code that needs several schedules
    // on one control therefore calls the two itself.
    control.ScheduleChanges({TInfo(0, 0, std::move(changes))});
    control.Run();
}

// Jumps to a value by playing a change that starts and ends there, with the default timing. The
// value's type comes from the control's change type and takes no part in deduction, so a plain 0
// converts to whatever the control animates.
template <class TInfo>
void Set(ITweenControl<TInfo>& control, decltype(typename TInfo::Change().Source()) value) {
    Play(control, {{value, value}});
}

// S shows the panel and H hides it.
class PanelTestControl : public Component {
public:
    STORED_FIELDS(_mainControl)

protected:
    virtual void Show() { _mainControl->Show(false); }
    virtual void Hide() { _mainControl->Hide(false); }

private:
    // Final, so that derived tests change what showing and hiding do but not the keys. If both
    // keys go down in one frame, S wins.
    void OnUpdate() final {
        if (Input::Pressed(Key::S))
            Show();
        else if (Input::Pressed(Key::H))
            Hide();
    }

    Ref<SimpleViewAnimationControlBase> _mainControl;
};

}

namespace Scenes::GameRewards {

using namespace Animations;

// The reward panel after a match, step by step: F1 resets it, and F2 to F5 play its four parts.
class GameRewardsTestControl final : public Component {
public:
    STORED_FIELDS(_currentLevel, _nextLevel, _expCount, _expBaseCount, _expObjCount, _expKillCount, _expAssistCount,
                  _countMoney, _countLvlUp, _countMoneyLvlUp, _expSliderValue, _expSliderText, _alphaSplitExp,
                  _alphaBase, _alphaObj, _alphaKill, _alphaAssist, _alphaMoney, _alphaXTwoMoney, _alphaLvlUp, _posBase,
                  _posObj, _posKill, _posAssist, _scaleMoney, _scaleXTwoMoney, _scaleLvlUp)

private:
    // One line of the experience breakdown.
    struct Source {
        NumberTweenControl& Count;
        AlphaTweenControl& Alpha;
        PositionTweenControl& Position;
        Vector3 Start;
        int Experience;
        float Delay;
    };

    static constexpr Vector3 Zero{0, 0, 0}, One{1, 1, 1};

    // The order counts: PlayExperience adds the lines up as they stand here, to 1000, 1200, 2000
    // and 2400. Delays lie 1 apart, while a line needs 0.35 to arrive and 0.3 to be added, so each
    // is done before the next begins. The controls are dereferenced here, so all twelve have to be
    // assigned.
    std::array<Source, 4> Sources() const {
        return {{{*_expBaseCount, *_alphaBase, *_posBase, {0, -100, 0}, 1000, 0.1f},
                 {*_expObjCount, *_alphaObj, *_posObj, {0, -160, 0}, 200, 1.1f},
                 {*_expKillCount, *_alphaKill, *_posKill, {0, -220, 0}, 800, 2.1f},
                 {*_expAssistCount, *_alphaAssist, *_posAssist, {0, -280, 0}, 400, 3.1f}}};
    }

    void OnUpdate() override {
        if (Input::Pressed(Key::F1))
            Reset();
        else if (Input::Pressed(Key::F2))
            PlayExperience();
        else if (Input::Pressed(Key::F3))
            PlayMoney();
        else if (Input::Pressed(Key::F4))
            PlayLevelUp();
        else if (Input::Pressed(Key::F5))
            PlayDoubledMoney();
    }

    // Puts back the values that the other parts start from. Those parts play fixed numbers and do
    // not read what is on show, so keys pressed out of order make the values jump: F4 starts the
    // money at 240 even if F3 was never pressed.
    void Reset() {
        Set(*_currentLevel, 1);
        Set(*_nextLevel, 2);
        PlaySliders({{540, 540, 1000}});
        for (const auto& count : {_expCount, _countMoney, _countLvlUp, _countMoneyLvlUp}) Set(*count, 0);
        for (const auto& alpha : {_alphaSplitExp, _alphaMoney, _alphaXTwoMoney, _alphaLvlUp}) Set(*alpha, 0);
        for (const auto& scale : {_scaleMoney, _scaleXTwoMoney, _scaleLvlUp}) Set(*scale, Zero);
        for (const Source& source : Sources()) {
            Set(source.Count, 0);
            Set(source.Alpha, 0);
            Set(source.Position, source.Start);
        }
    }

    void PlayExperience() {
        constexpr float Arrival = 0.35f;
        Set(*_alphaSplitExp, 1);
        int total = 0;
        for (const Source& source : Sources()) {
            const Timing arrive(Arrival, Ease::InOutSine, source.Delay);
            // The number is complete from the start; after a reset it stays unseen until the
            // line's alpha begins to rise from 0.
            Set(source.Count, source.Experience);
            Play(source.Alpha, {{0, 1, arrive}});
            // Each line rises by 60 while it fades in, the first from -100 to -40 and the last
            // from -280 to -220.
            Play(source.Position, {{source.Start, source.Start + Vector3(0, 60, 0), arrive}});
            // The total waits until its line has arrived: the first step has the delay 0.1 + 0.35
            // = 0.45 and counts from 0 to 1000, the second 1.45 and counts from 1000 to 1200. Play
            // would not do here, because each call would break the step before it.
            _expCount->ScheduleChanges(
                {{0, 0, {{total, total + source.Experience, Timing(0.3f, Ease::Linear, source.Delay + Arrival)}}}});
            total += source.Experience;
        }
        // One run after the loop starts all four scheduled steps.
        _expCount->Run();
    }

    void PlayMoney() {
        Play(*_alphaSplitExp, {{1, 0, Timing(0.3f, Ease::InOutSine)}});
        // The delay of 0.3 equals the fade above, so the money appears when the breakdown is gone.
        Play(*_alphaMoney, {{0, 1, Timing(0.3f, Ease::InOutSine, 0.3f)}});
        Play(*_scaleMoney, {{Zero, One, Timing(0.3f, Ease::InOutSine, 0.3f)}});
        Play(*_countMoney, {{0, 240, Timing(0.5f, Ease::InOutSine, 0.3f)}});
    }

    void PlayLevelUp() {
        const Timing appear(0.3f, Ease::InSine, 0.35f), vanish(0.3f, Ease::OutSine, 0.9f),
            later(0, Ease::InOutSine, 1.45f);
        // Fills up to 1000 first, then jumps to 0 with the third value raised to 1100. The jump
        // has no duration and waits until 1.3, after the bar has filled.
        PlaySliders({{540, 1000, 1000, Timing(0.3f, Ease::InOutSine)}, {0, 0, 1100, Timing(0, Ease::InOutSine, 1.3f)}});
        Play(*_alphaLvlUp, {{0, 1, appear}, {1, 0, vanish}});
        Play(*_scaleLvlUp, {{Zero, One, appear}, {One, Zero, vanish}});
        Set(*_countLvlUp, 2);
        Play(*_countMoneyLvlUp, {{0, 50, Timing(0.6f, Ease::InOutSine, 0.35f)}});
        // The same trick as in Set, but with a delay: equal ends and no duration make the levels
        // switch from 1 and 2 to 2 and 3 in one step.
        Play(*_currentLevel, {{2, 2, later}});
        Play(*_nextLevel, {{3, 3, later}});
        // Adds the 50 shown for the new level to the 240 of PlayMoney; PlayDoubledMoney goes on
        // from the resulting 290 to 580. Change these numbers together.
        Play(*_countMoney, {{240, 290, Timing(0.5f, Ease::InOutSine, 2)}});
    }

    void PlayDoubledMoney() {
        Play(*_alphaXTwoMoney, {{0, 1, Timing(0.35f, Ease::InCubic)}});
        Play(*_scaleXTwoMoney, {{Zero, One, Timing(0.35f, Ease::InCubic)}});
        Play(*_countMoney, {{290, 580, Timing(0.5f, Ease::InOutSine, 0.35f)}});
    }

    // The bar and its text get the same changes, which keeps them in step.
    void PlaySliders(
        const std::vector<GameCore::UserInterfaceFramework::TweenAnimation::Data::SliderTweenData>& changes) {
        Play(*_expSliderValue, changes);
        Play(*_expSliderText, changes);
    }

    Ref<NumberTweenControl> _currentLevel, _nextLevel, _expCount, _expBaseCount, _expObjCount, _expKillCount,
        _expAssistCount;
    Ref<NumberTweenControl> _countMoney, _countLvlUp, _countMoneyLvlUp;
    Ref<SliderValueTweenControl> _expSliderValue;
    Ref<SliderTextTweenControl> _expSliderText;
    Ref<AlphaTweenControl> _alphaSplitExp, _alphaBase, _alphaObj, _alphaKill, _alphaAssist, _alphaMoney,
        _alphaXTwoMoney, _alphaLvlUp;
    Ref<PositionTweenControl> _posBase, _posObj, _posKill, _posAssist;
    Ref<ScaleTweenControl> _scaleMoney, _scaleXTwoMoney, _scaleLvlUp;
};
REGISTER_TYPE(GameRewardsTestControl)

}

namespace Scenes::DailyRewards {

using namespace Animations;

class DailyTestControl final : public PanelTestControl {
public:
    STORED_FIELDS_WITH(PanelTestControl, _numberControl)

private:
    // The panel's showing sequence runs the count.
    void Show() override {
        // Scheduled without a run of its own, and before the panel is shown, so that the count is
        // ready when the sequence reaches it.
        _numberControl->ScheduleChanges({{0.3f, 0, {{0, 100, Timing(0.2f, Ease::Linear)}}}});
        PanelTestControl::Show();
    }

    Ref<NumberTweenControl> _numberControl;
};
REGISTER_TYPE(DailyTestControl)

}

namespace Scenes::GameOverAnim {

using namespace Animations;

class GameOverAnimTestControl final : public PanelTestControl {
public:
    STORED_FIELDS_WITH(PanelTestControl, _audioSource)

private:
    // The sound is started and stopped beside the panel's animation, not by it, so hiding cuts it
    // off without waiting for the panel to finish.
    void Show() override {
        PanelTestControl::Show();
        _audioSource->Play();
    }

    void Hide() override {
        PanelTestControl::Hide();
        _audioSource->Stop();
    }

    Ref<AudioSource> _audioSource;
};
REGISTER_TYPE(GameOverAnimTestControl)

}

namespace Scenes::PreloaderAnim {

// Needs nothing beyond the two keys; it gives the shared behaviour a registered type for its
// scene.
class PreloaderTestControl final : public Animations::PanelTestControl {};
REGISTER_TYPE(PreloaderTestControl)

}
