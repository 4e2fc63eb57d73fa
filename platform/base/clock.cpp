/*
 * Keeps game time, unscaled time and fixed-step time in one shared record. BeginFrame measures the
 * real time since the last frame and moves game time on by a capped, scaled share of it.
 * BeginFixedStep is then called until it returns false, so that fixed time catches up in equal
 * steps; while it returns true, Now and Delta answer for the step instead of the frame.
 */
#include "platform/base/clock.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <limits>

#include "platform/base/errors.h"
#include "platform/base/loop.h"

namespace Engine::Time {
namespace {

constexpr float LongestFrame = 1.0f / 3.0f;
constexpr float DeltaSmoothing = 0.2f;

int64_t SystemMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The steady clock, read from the C library itself: a frame starts cold, and the standard library's wrapper is one
// more page of code to fetch on the way, for the same reading.
std::chrono::steady_clock::time_point SteadyNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::steady_clock::time_point(std::chrono::seconds(now.tv_sec) +
                                                 std::chrono::nanoseconds(now.tv_nsec));
}

struct Clocks {
    bool isVirtual = true;
    std::chrono::steady_clock::time_point realStart;
    double spent = 0;
    int64_t utcAtStart = SystemMilliseconds();
    double now = 0, unscaledNow = 0, fixedNow = 0;
    float delta = 0, unscaledDelta = 0, smoothDelta = 0;
    float fixedDelta = 0.02f;
    float scale = 1;
    bool inFixedStep = false;
    int frame = 0;
} clocks;

// A fresh record reads the system clock again for utcAtStart, so a shift made by
// SetUtcMilliseconds is gone too.
const ResetHook resetClocks([] { clocks = {}; }, ResetHook::Last);

}

float Now() { return static_cast<float>(clocks.inFixedStep ? clocks.fixedNow : clocks.now); }
float Delta() { return clocks.inFixedStep ? clocks.fixedDelta : clocks.delta; }
float SmoothDelta() { return clocks.smoothDelta; }
float UnscaledNow() { return static_cast<float>(clocks.unscaledNow); }
float UnscaledDelta() { return clocks.unscaledDelta; }
float FixedDelta() { return clocks.fixedDelta; }
float MaximumDelta() { return LongestFrame; }
float Scale() { return clocks.scale; }
void SetScale(float scale) { clocks.scale = std::max(scale, 0.0f); }
int FrameCount() { return clocks.frame; }
bool IsVirtual() { return clocks.isVirtual; }
void Spend(double seconds) { clocks.spent += seconds; }

double RealSeconds() {
    if (clocks.isVirtual) return clocks.spent;
    return clocks.spent + std::chrono::duration<double>(SteadyNow() - clocks.realStart).count();
}

int64_t UtcMilliseconds() { return clocks.utcAtStart + static_cast<int64_t>(RealSeconds() * 1000); }
void SetUtcMilliseconds(int64_t now) { clocks.utcAtStart += now - UtcMilliseconds(); }

void UseRealClock() {
    if (!clocks.isVirtual) return;
    clocks.isVirtual = false;
    // What was spent while virtual stays in the sum, so RealSeconds goes on from there.
    clocks.realStart = SteadyNow();
}

void BeginFrame() {
    const double real = RealSeconds();
    clocks.unscaledDelta = static_cast<float>(real - clocks.unscaledNow);
    clocks.unscaledNow = real;
    clocks.delta = std::min(clocks.unscaledDelta, LongestFrame) * clocks.scale;
    clocks.now += clocks.delta;
    // The first frame counts whole, later ones by a fifth: from 0.05, a delta of 0.1 leads to
    // 0.06.
    clocks.smoothDelta += (clocks.delta - clocks.smoothDelta) * (clocks.frame == 0 ? 1 : DeltaSmoothing);
    ++clocks.frame;
}

bool BeginFixedStep() {
    // With game time at 0.05 and steps of 0.02, steps run at about 0.02 and 0.04; the third call
    // returns false and hands Now back to the frame.
    clocks.inFixedStep = clocks.fixedNow + clocks.fixedDelta <= clocks.now;
    if (clocks.inFixedStep) clocks.fixedNow += clocks.fixedDelta;
    return clocks.inFixedStep;
}

double NextFixedStepDue() {
    if (clocks.scale <= 0) return std::numeric_limits<double>::infinity();
    // The missing game time is turned into real time: 0.01 short at a scale of 0.5 is due 0.02
    // after the frame's start.
    return clocks.unscaledNow + (clocks.fixedNow + clocks.fixedDelta - clocks.now) / clocks.scale;
}

}
