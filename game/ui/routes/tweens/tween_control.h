// A component that animates one other component through change infos: its automatic ones, which play on every run, and
// the scheduled ones, which play once. All steps of a run start together.
#pragma once

#include "game/ui/routes/tweens/tween_data.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"

namespace Engine {
class RectTransform;
}

namespace GameCore::UserInterfaceFramework::TweenAnimation::Control {

// (step, change); steps count within their own group, automatic or scheduled.
using TweenChangeComplete = Engine::Event<std::uint16_t, std::uint16_t>;

// The sequence of the current or last run, and the two ways to end it early. Neither calls `onComplete`.
class TweenRun {
public:
    // Breaks the run before.
    const Tweens::Sequence& Begin(Engine::Callback<> onComplete);
    // Everything jumps to its end, with the callbacks of what is nested. Only a warning unless it is playing.
    Tweens::Tween ForceComplete();
    // Everything stays where it is.
    void Break() { _sequence.Kill(); }

private:
    Tweens::Sequence _sequence;
};

// What every control does, whatever it animates.
class TweenControl : public Engine::Component {
public:
    virtual bool ChangesIsEmpty() const = 0;

    Tweens::Tween Run();
    Tweens::Tween ForceComplete() { return _run.ForceComplete(); }
    void Break() { _run.Break(); }

    // The run ended by itself.
    Engine::Event<> FullComplete;
    TweenChangeComplete ChangeComplete;
    TweenChangeComplete AutoChangeComplete;

protected:
    // Lays out the timeline of one change info.
    class StepBuilder {
    public:
        StepBuilder(TweenControl& control, const Data::ChangeInfoBase& info, std::uint16_t step,
                    const TweenChangeComplete& onComplete);

        void Add(const Tweens::Tween& tween, const Data::TweenSettingsData& settings, bool isForce, bool isLast);
        Tweens::Sequence Finish();

    private:
        TweenControl& _control;
        Data::ChangeInfoBase _info;
        const TweenChangeComplete& _onComplete;
        Tweens::Sequence _sequence;
        std::uint16_t _step;
        std::uint16_t _change = 0;
        bool _animates = false;
    };

    virtual void JoinSteps(const Tweens::Sequence& sequence) = 0;
    static void WarnNothingScheduled();

private:
    TweenRun _run;
};

template <class TTweenChange>
class ITweenControl : public TweenControl {
public:
    // They wait for the next run.
    virtual void ScheduleChanges(const std::vector<TTweenChange>& changes) = 0;
};

template <class TComponent, class TTweenChange, class TChange = typename TTweenChange::Change>
class TweenControlBase : public ITweenControl<TTweenChange> {
public:
    STORED_FIELDS(_autoChanges, _component)

    bool ChangesIsEmpty() const final { return _changes.empty() && _autoChanges.empty(); }

    void ScheduleChanges(const std::vector<TTweenChange>& changes) final {
        if (changes.empty()) this->WarnNothingScheduled();
        _changes.insert(_changes.end(), changes.begin(), changes.end());
    }

protected:
    // The tween of one change, with its duration, ease and loops; the step adds the delays.
    virtual Tweens::Tween ConstructChange(TComponent& component, const TChange& change) = 0;

private:
    void JoinSteps(const Tweens::Sequence& sequence) final {
        if (!_component) _component = this->template GetComponent<TComponent>();
        RunChanges(sequence, _autoChanges, this->AutoChangeComplete);
        RunChanges(sequence, std::exchange(_changes, {}), this->ChangeComplete);
    }

    void RunChanges(const Tweens::Sequence& sequence, std::vector<TTweenChange> infos,
                    const TweenChangeComplete& onComplete) {
        std::uint16_t step = 0;
        for (TTweenChange& info : infos) sequence.Join(RunStep(step++, info, onComplete));
    }

    Tweens::Sequence RunStep(std::uint16_t step, TTweenChange& info, const TweenChangeComplete& onComplete) {
        TweenControl::StepBuilder builder(*this, info, step, onComplete);
        for (int i = 0; i < info.Count(); ++i) {
            const TChange change = info.Changes()[i];
            builder.Add(ConstructChange(*_component, change), change.TweenSettings(), change.IsForce(),
                        i == info.Count() - 1);
        }
        const Tweens::Sequence sequence = builder.Finish();
        info.Reset();
        return sequence;
    }

    std::vector<TTweenChange> _autoChanges;
    // By default the one on the same node.
    Engine::Ref<TComponent> _component;
    std::vector<TTweenChange> _changes;
};

class VectorTweenControlBase : public TweenControlBase<Engine::RectTransform, Data::VectorChangeInfo> {
protected:
    virtual Tweens::Tween DoAnimate(Engine::RectTransform& component, const Data::VectorTweenData& vectorData) = 0;

private:
    Tweens::Tween ConstructChange(Engine::RectTransform& component, const Data::VectorTweenData& change) final {
        return DoAnimate(component, change);
    }
};

}
