#include "platform/base/loop.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/log.h"

namespace Engine {
namespace {

constexpr int UncappedFrameRate = 240;

struct PhaseHook : IDisposable {
    void Dispose() override { owner = {}; }

    Owner owner;
    std::function<void()> run;
    int order = 0;
};

struct PhaseHooks {
    std::vector<std::shared_ptr<PhaseHook>> running;
    std::vector<std::shared_ptr<PhaseHook>> added;
};

struct LoopState {
    std::array<PhaseHooks, static_cast<size_t>(Phase::Count)> phases;
    std::vector<std::pair<ResetHook::Stage, void (*)()>> resets;
    std::vector<std::shared_ptr<void>> released;
    std::mutex postLock;
    std::vector<Callback<>> posted;
    int targetFrameRate = -1;
    double nextFrameAt = 0;
    bool quitting = false;
};

// Never destroyed: other files' statics use it while they are made and unmade.
LoopState& TheLoop() {
    static LoopState& state = *new LoopState;
    return state;
}

void AdmitAndPrune(PhaseHooks& hooks) {
    if (!hooks.added.empty()) {
        for (auto& hook : std::exchange(hooks.added, {})) {
            const auto place = std::ranges::upper_bound(hooks.running, hook->order, {}, &PhaseHook::order);
            hooks.running.insert(place, std::move(hook));
        }
    }
    std::erase_if(hooks.running, [](const auto& hook) { return !hook->owner.IsAlive(); });
}

void RunPhase(Phase phase) {
    PhaseHooks& hooks = TheLoop().phases[static_cast<size_t>(phase)];
    AdmitAndPrune(hooks);
    for (const auto& hook : hooks.running) {
        if (hook->owner.IsAlive()) Guarded(hook->run);
    }
}

std::vector<Callback<>> TakePosted() {
    const std::lock_guard lock(TheLoop().postLock);
    return std::exchange(TheLoop().posted, {});
}

void ReleaseHeldObjects() {
    while (!TheLoop().released.empty()) {
        for (auto& object : std::exchange(TheLoop().released, {})) object.reset();
    }
}

void WaitForFrame() {
    LoopState& loop = TheLoop();
    const double now = Time::RealSeconds();
    if (loop.nextFrameAt > now) std::this_thread::sleep_for(std::chrono::duration<double>(loop.nextFrameAt - now));
    const int rate = loop.targetFrameRate > 0 ? loop.targetFrameRate : UncappedFrameRate;
    loop.nextFrameAt = std::max(loop.nextFrameAt, now) + 1.0 / rate;
}

}

Subscription Loop::On(Phase phase, Owner owner, std::function<void()> hook, int order) {
    auto entry = std::make_shared<PhaseHook>();
    entry->owner = std::move(owner);
    entry->run = std::move(hook);
    entry->order = order;
    TheLoop().phases[static_cast<size_t>(phase)].added.push_back(entry);
    return Subscription(std::move(entry));
}

void Loop::Post(Owner owner, std::function<void()> action) {
    const std::lock_guard lock(TheLoop().postLock);
    TheLoop().posted.emplace_back(std::move(owner), std::move(action));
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
    for (PhaseHooks& hooks : loop.phases) AdmitAndPrune(hooks);
    ReleaseHeldObjects();
    loop.targetFrameRate = -1;
    loop.nextFrameAt = 0;
    loop.quitting = false;
}

}
