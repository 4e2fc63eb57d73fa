#include "platform/base/loop.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/audience.h"
#include "platform/base/log.h"

namespace Engine {
namespace {

constexpr int UncappedFrameRate = 240;
// An undrawn frame wakes this long after its fixed step falls due, so that the rounding of the clocks cannot leave
// the step for the frame after.
constexpr double AfterStepDue = 0.0001;

// A hook lies in its phase's list itself, so that running a phase reads the list and each owner's state, and no
// object in between. One line of memory each.
struct alignas(64) PhaseHook {
    std::function<void()> run;
    Owner owner;
    uint64_t id = 0;
    int order = 0;
};

struct PhaseHooks {
    std::vector<PhaseHook> running;
    std::vector<PhaseHook> added;
};

struct LoopState {
    std::array<PhaseHooks, static_cast<size_t>(Phase::Count)> phases;
    uint64_t hooksGiven = 0;
    std::vector<std::pair<ResetHook::Stage, void (*)()>> resets;
    std::vector<std::shared_ptr<void>> released;
    std::vector<std::function<void()>> pruned;  // Kept empty between prunings, for its room.
    std::mutex postLock;
    std::vector<Callback<>> posted;
    // Whether `posted` may hold anything, so that a frame with nothing posted takes no lock. Set under the lock.
    std::atomic<bool> anyPosted = false;
    int targetFrameRate = -1;
    double nextFrameAt = 0;
    bool quitting = false;
};

// Never destroyed: other files' statics use it while they are made and unmade.
LoopState& TheLoop() {
    static LoopState& state = *new LoopState;
    return state;
}

// Disposing a hook lets go of its owner; the phase drops it when it next runs.
class HookHandle : public IDisposable {
public:
    HookHandle(Phase phase, uint64_t id) : _phase(phase), _id(id) {}

    void Dispose() override {
        PhaseHooks& hooks = TheLoop().phases[static_cast<size_t>(_phase)];
        for (std::vector<PhaseHook>* list : {&hooks.running, &hooks.added}) {
            const auto hook = std::ranges::find(*list, _id, &PhaseHook::id);
            if (hook != list->end()) {
                hook->owner = {};
                return;
            }
        }
    }

private:
    Phase _phase;
    uint64_t _id;
};

void Admit(PhaseHooks& hooks) {
    for (PhaseHook& hook : hooks.added) {
        const auto place = std::ranges::upper_bound(hooks.running, hook.order, {}, &PhaseHook::order);
        hooks.running.insert(place, std::move(hook));
    }
    hooks.added.clear();
}

// What a dropped hook holds goes only once the list is whole again, as letting go of it may dispose other hooks.
void Prune(PhaseHooks& hooks) {
    std::vector<PhaseHook>& list = hooks.running;
    std::vector<std::function<void()>> gone = std::exchange(TheLoop().pruned, {});
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].owner.IsAlive()) {
            gone.push_back(std::move(list[i].run));
        } else {
            if (kept != i) list[kept] = std::move(list[i]);
            ++kept;
        }
    }
    list.resize(kept);
    gone.clear();
    TheLoop().pruned = std::move(gone);
}

// A hook whose owner has gone is dropped after the run that finds it gone.
void RunPhase(Phase phase) {
    PhaseHooks& hooks = TheLoop().phases[static_cast<size_t>(phase)];
    if (!hooks.added.empty()) Admit(hooks);
    // The owners' states are asked for at once, rather than each after the hook before it ran.
    for (const PhaseHook& hook : hooks.running) hook.owner.Prefetch();
    bool foundGone = false;
    for (PhaseHook& hook : hooks.running) {
        if (hook.owner.IsAlive())
            Guarded(hook.run);
        else
            foundGone = true;
    }
    if (foundGone) Prune(hooks);
}

// An action posted while this reads the flag waits for the next frame, as one posted a moment later would.
std::vector<Callback<>> TakePosted() {
    LoopState& loop = TheLoop();
    if (!loop.anyPosted.load(std::memory_order_acquire)) return {};
    const std::lock_guard lock(loop.postLock);
    loop.anyPosted.store(false, std::memory_order_relaxed);
    return std::exchange(loop.posted, {});
}

void ReleaseHeldObjects() {
    while (!TheLoop().released.empty()) {
        for (auto& object : std::exchange(TheLoop().released, {})) object.reset();
    }
}

void WaitForFrame() {
    LoopState& loop = TheLoop();
    const double now = Time::RealSeconds();
    const int rate = loop.targetFrameRate > 0 ? loop.targetFrameRate : UncappedFrameRate;
    double period = 1.0 / rate;
    double start = std::max(loop.nextFrameAt, now);
    if (!Audience::Drawn() && period <= Time::FixedDelta()) {
        period = Time::FixedDelta();
        // Woken on time for the next step where it falls due within a frame: a frame then runs one step, rather
        // than none or two as the frames and the steps drift apart, or as a late frame leaves the next one none.
        const double due = Time::NextFixedStepDue() + AfterStepDue;
        if (due > start && due <= start + period + AfterStepDue) start = due;
    }
    if (start > now) std::this_thread::sleep_for(std::chrono::duration<double>(start - now));
    loop.nextFrameAt = start + period;
}

}

Subscription Loop::On(Phase phase, Owner owner, std::function<void()> hook, int order) {
    LoopState& loop = TheLoop();
    const uint64_t id = ++loop.hooksGiven;
    loop.phases[static_cast<size_t>(phase)].added.push_back(
        {.run = std::move(hook), .owner = std::move(owner), .id = id, .order = order});
    // Components that are enabled again and again take and give back a hook's handle, so it comes from the spare
    // blocks.
    return Subscription(std::allocate_shared<HookHandle>(Detail::SpareBlockAllocator<HookHandle>(), phase, id));
}

void Loop::Post(Owner owner, std::function<void()> action) {
    LoopState& loop = TheLoop();
    const std::lock_guard lock(loop.postLock);
    loop.posted.emplace_back(std::move(owner), std::move(action));
    loop.anyPosted.store(true, std::memory_order_release);
}

void Loop::ReleaseAtFrameEnd(std::shared_ptr<void> object) { TheLoop().released.push_back(std::move(object)); }

void Loop::Step(float seconds) {
    if (Time::IsVirtual())
        Time::Spend(seconds);
    else
        WaitForFrame();
    Time::BeginFrame();

    RunPhase(Phase::Input);
    for (const Callback<>& action : TakePosted()) Guarded(action);
    RunPhase(Phase::Answers);
    RunPhase(Phase::Start);
    while (Time::BeginFixedStep()) RunPhase(Phase::FixedUpdate);
    for (int phase = static_cast<int>(Phase::Update); phase < static_cast<int>(Phase::Count); ++phase) {
        RunPhase(static_cast<Phase>(phase));
    }
    ReleaseHeldObjects();
}

void Loop::StepFrames(int count, float seconds) {
    while (count-- > 0) Step(seconds);
}

void Loop::RunFor(float seconds) {
    RunUntil([] { return false; }, seconds);
}

bool Loop::RunUntil(const std::function<bool()>& done, float mostSeconds) {
    const double end = Time::RealSeconds() + mostSeconds;
    while (!done()) {
        if (Time::RealSeconds() >= end) return false;
        Step();
    }
    return true;
}

int Loop::TargetFrameRate() { return TheLoop().targetFrameRate; }
void Loop::SetTargetFrameRate(int framesPerSecond) { TheLoop().targetFrameRate = framesPerSecond; }
void Loop::Quit() { TheLoop().quitting = true; }
bool Loop::IsQuitting() { return TheLoop().quitting; }

ResetHook::ResetHook(void (*reset)(), Stage stage) { TheLoop().resets.emplace_back(stage, reset); }

void ResetAll() {
    LoopState& loop = TheLoop();
    for (int stage = ResetHook::Services; stage <= ResetHook::Last; ++stage) {
        for (const auto& [ownStage, reset] : loop.resets) {
            if (ownStage == stage) Guarded(reset);
        }
        // What the scene's objects use must outlast their last hooks.
        if (stage != ResetHook::Services) ReleaseHeldObjects();
    }
    TakePosted();
    for (PhaseHooks& hooks : loop.phases) {
        Admit(hooks);
        Prune(hooks);
    }
    ReleaseHeldObjects();
    loop.targetFrameRate = -1;
    loop.nextFrameAt = 0;
    loop.quitting = false;
}

}
