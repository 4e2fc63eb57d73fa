#pragma once

#include <functional>
#include <memory>

#include "platform/base/clock.h"
#include "platform/base/event.h"

namespace Engine {

// What a frame does, in order.
enum class Phase {
    Input,        // devices are read, pointer events go out
    Answers,      // posted actions, service answers and finished loads
    Start,        // components see their first frame
    FixedUpdate,  // once for each fixed step that the frame holds
    Update,
    Routines,
    Tweens,
    Animation,
    LateUpdate,
    Layout,  // constraints, particles, canvas layout and sound follow the final poses
    Destroy,
    Draw,
    Count
};

// The player loop. A failure that leaves a hook is logged, and the frame goes on.
namespace Loop {

constexpr float DefaultFrame = 1.0f / 60.0f;

// Hooks of a phase run by ascending order, then as added. One added during its phase first runs the next time.
Subscription On(Phase phase, Owner owner, std::function<void()> hook, int order = 0);

// A hook of the platform itself, for the life of the program:  const Loop::System tweens(Phase::Tweens, &Advance);
class System : public Tracked {
public:
    System(Phase phase, std::function<void()> hook, int order = 0) { On(phase, this, std::move(hook), order); }
};

// Runs the action on the main thread in the next Answers phase. Any thread may post, with an Owner that was taken
// on the main thread.
void Post(Owner owner, std::function<void()> action);

// Keeps the object until the frame is over, so that it can let go of itself inside its own methods. Objects are
// released in the order given.
void ReleaseAtFrameEnd(std::shared_ptr<void> object);

// Runs one frame. On the virtual clock it takes `seconds`.
void Step(float seconds = DefaultFrame);
void StepFrames(int count, float seconds = DefaultFrame);
void RunFor(float seconds);
// False when the time ran out first.
bool RunUntil(const std::function<bool()>& done, float mostSeconds = 60);

// On the real clock, Step waits so as not to exceed this. 0 and -1 leave the choice to the loop. Where nothing is drawn
// (`Audience::Drawn`), a frame shows nothing, so the loop then runs at most one for each fixed step, whatever the
// target frame rate, and wakes as the next step falls due, so that each frame runs one.
int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);

void Quit();
bool IsQuitting();

}

// Puts a piece of static state back when the engine is reset:  const ResetHook reset([] { instance = nullptr; });
class ResetHook {
public:
    enum Stage { Services, Scene, Normal, Assets, Last };
    explicit ResetHook(void (*reset)(), Stage stage = Normal);
};

// Ends everything that is running and returns to the state at start-up: between tests, and before exit.
void ResetAll();

}
