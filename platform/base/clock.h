#pragma once

#include <cstdint>

// The clocks of the player loop, in seconds. They are virtual until UseRealClock is called: time then passes only
// as frames are stepped.
namespace Engine::Time {

// Game time: scaled, and fixed for the length of a frame. In a fixed step, the step's time and length.
float Now();
float Delta();
float SmoothDelta();

float UnscaledNow();
float UnscaledDelta();

float FixedDelta();

// A longer frame counts as this long in game time.
float MaximumDelta();
float Scale();
void SetScale(float scale);
int FrameCount();

// Time since the start, which also moves within a frame.
double RealSeconds();

// The wall clock, as Unix time. Setting it moves only this program's view of it.
int64_t UtcMilliseconds();
void SetUtcMilliseconds(int64_t now);

void UseRealClock();
bool IsVirtual();
// Lets virtual real time pass inside a frame, as slow work would.
void Spend(double seconds);

// For the player loop.
void BeginFrame();
bool BeginFixedStep();
// The real time, as RealSeconds gives it, at which a frame that began would find the next fixed step due; infinite
// while time stands still.
double NextFixedStepDue();

}
