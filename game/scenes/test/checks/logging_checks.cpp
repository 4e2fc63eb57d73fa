// Scripts that each write to the log at the press of a key.
#include <bit>

#include "game/core/flow/task_scheduler.h"
#include "game/core/logging/debug_log.h"
#include "platform/animation/animator.h"
#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/base/log.h"
#include "platform/base/noise.h"
#include "platform/base/text.h"
#include "platform/input/input.h"
#include "platform/render/debug_draw.h"

// Something for the developer console to show: 2 warns and 3 reports an error.
class GameConsoleTest final : public Engine::Component {
    void OnUpdate() override {
        if (Engine::Input::Pressed(Engine::Key::Digit2)) GameCore::Logging::DebugLog::Warning("Warning message");
        if (Engine::Input::Pressed(Engine::Key::Digit3)) GameCore::Logging::DebugLog::Error("Error message");
    }
};
REGISTER_TYPE(GameConsoleTest)

namespace Scenes::RandomTest {

using namespace Engine;

// Space logs seeded random numbers and Q a row of noise, whose scale W and S change.
class MathematicsRandomTest final : public Component {
public:
    STORED_FIELDS(_seed, _scale)

private:
    class XorShift {
    public:
        // Advance hands back the state from before its step, so without this call the first number
        // would come straight from the seed: 4 >> 9 is 0, giving 0.0. With it the state is 1081476
        // and the first number about 0.00025. A seed of 0 stays 0 for ever.
        explicit XorShift(uint32_t seed) : _state(seed) { Advance(); }

        // In [0, 1).
        float Next() { return std::bit_cast<float>((Advance() >> 9) | 0x3F800000u) - 1; }

    private:
        // Next puts the top 23 bits of the returned state into the fraction of a float in [1, 2)
        // and subtracts 1, so 0x80000000 becomes 1.5 and then 0.5. The order of the three shifts
        // fixes the sequence.
        uint32_t Advance() {
            const uint32_t before = _state;
            _state ^= _state << 13;
            _state ^= _state >> 17;
            _state ^= _state << 5;
            return before;
        }

        uint32_t _state;
    };

    static constexpr float _scaleModifier = 1.2f;
    static constexpr int _probeCount = 10;

    void OnUpdate() override {
        if (Input::Pressed(Key::Space)) LogNumbers();
        // W wins over S. Scaling comes before the Q test, so W and Q in one frame log the noise at
        // the new scale.
        if (Input::Pressed(Key::W))
            Rescale(_scaleModifier);
        else if (Input::Pressed(Key::S))
            Rescale(1 / _scaleModifier);
        if (Input::Pressed(Key::Q)) LogNoise();
    }

    void LogNumbers() {
        // Neighbouring seeds, three numbers from each. The seed lives on between presses: starting
        // from 4, the first press uses 4, 5 and 6, and the next 7, 8 and 9.
        for (int generator = 0; generator < 3; ++generator) {
            XorShift random(_seed++);
            for (int number = 0; number < 3; ++number) Log::Message(ToText(random.Next()));
        }
    }

    void Rescale(float factor) {
        _scale *= factor;
        Log::Message(Format("Scale: {0}", _scale));
    }

    void LogNoise() const {
        std::vector<std::string> values;
        // The samples lie at multiples of the scale along one axis: a scale of 1.2 reads 1.2, 2.4
        // and so on to 12.
        for (int i = 0; i < _probeCount; ++i)
            values.push_back(ToText(_noise.At(_scale + _scale * static_cast<float>(i), 0), "F3"));
        Log::Message(Join(values, ", "));
    }

    uint32_t _seed = 4;
    float _scale = 1;
    Noise2D _noise{1337};
};
REGISTER_TYPE(MathematicsRandomTest)

}

namespace Scenes::StrideplayTest {

using namespace Engine;

// Advances an animation, in one step, by as long as P was held, and shows the root motion that came of it.
class StrideplayTest final : public Component {
    void OnAwake() override {
        _animator = GetComponent<Animator>();
        _animator->SetFireEvents(false);
        // The animation stands still between presses; Play lifts the speed just for its own Update
        // call.
        _animator->SetSpeed(0);
        _animator->SetFloat("ForwardMovement", 1);
        _animator->SetFloat("Acceleration", 1);
        _animator->Moved.Add(this, &StrideplayTest::OnAnimatorMove);
    }

    void OnUpdate() override {
        // Pressed at 10.0 and released at 12.5, P plays 2.5 seconds. The sum is cleared at the
        // press, so the last line stays visible until then.
        if (Input::Pressed(Key::P)) {
            _positionDelta = {};
            _recordedTime = Time::Now();
        } else if (Input::Released(Key::P) && Time::Now() > _recordedTime) {
            Play(Time::Now() - _recordedTime);
        }
    }

    void OnLateUpdate() override {
        DebugDraw::Line(GetTransform().Position(), GetTransform().Position() + _positionDelta, Color::White());
    }

    void Play(float seconds) {
        Log::Message(Format("Play({0:F2}, {1})", seconds, _animator->DeltaPosition()));
        _animator->SetSpeed(1);
        _animator->Update(seconds);
        _animator->SetSpeed(0);
        Log::Message(Format("Stop({0})", _animator->DeltaPosition()));
    }

    // Sums the deltas rather than keeping the last, so the line covers every move reported since
    // the press.
    void OnAnimatorMove() {
        Log::Message(Format("OnAnimatorMove({0})", _animator->DeltaPosition()));
        _positionDelta += _animator->DeltaPosition();
    }

    Ref<Animator> _animator;
    Vector3 _positionDelta;
    float _recordedTime = 0;
};
REGISTER_TYPE(StrideplayTest)

}

namespace GameCore::Utilities::TaskSchedulers::Examples {

// The keys 1 to 3 each schedule two lines, which the log then shows in the order of their times.
class TaskSchedulerExample final : public Engine::Component {
    void OnUpdate() override {
        using Engine::Input::Pressed, Engine::Key;
        // Case 1 puts its second line one second in the past, ahead of the first; case 2 uses 2
        // and 1 seconds, so its second line again comes first. Scheduling precedes DoTime, so a
        // line already due is there for this frame's call.
        if (Pressed(Key::Digit1)) ScheduleCase(1, 1, -1);
        if (Pressed(Key::Digit2)) ScheduleCase(2, 2, 1);
        if (Pressed(Key::Digit3)) ScheduleCase(3, 1, -1);
        _taskManager.DoTime(Engine::Time::Now());
    }

    void ScheduleCase(int number, float firstDelay, float secondDelay) {
        ScheduleLine(firstDelay, Engine::Format("Case {0} task 1", number));
        ScheduleLine(secondDelay, Engine::Format("Case {0} task 2", number));
    }

    void ScheduleLine(float delay, const std::string& line) {
        // Times are absolute, on the same clock that DoTime is given. The text is captured by
        // value, because the parameter may be gone when the task runs.
        _taskManager.Schedule(Engine::Time::Now() + delay, {this, [line] { Engine::Log::Message(line); }});
    }

    Utility::Flow::Schedulers::TaskSchedulerManager _taskManager;
};
REGISTER_TYPE(TaskSchedulerExample)

}
