// Measures the whole game, and prints "name value" lines. docs/performance.md says what they mean.

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <thread>

#include "bench/rooms/full_rooms.h"
#include "platform/base/large_pages.h"
#include "platform/base/log.h"
#include "platform/base/loop.h"
#include "platform/render/graphics.h"
#include "tests/support/game/player/scripted_player.h"
#include "tests/support/temporary_folder.h"

namespace {

constexpr int FramesPerSecond = 60;
std::atomic<std::int64_t> allocations = 0;

// The allocations of whole frames of the player loop. What the scripted player does between frames to read the
// screen and move its finger is not the game's, and is left out.
class FrameAllocations : public Engine::Tracked {
public:
    FrameAllocations() {
        Engine::Loop::On(
            Engine::Phase::Input, this, [this] { _atFrameStart = allocations; }, INT_MIN);
    }

    // After a frame's last phase.
    std::int64_t OfLastFrame() const { return allocations - _atFrameStart; }

private:
    std::int64_t _atFrameStart = 0;
};

// Of the calling thread alone: the drawing's own threads are left out.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void Report(std::string_view name, double value) {
    std::cout << name << ' ' << std::round(value * 100) / 100 << std::endl;
}

// A new player of a game of its own.
struct Run {
    explicit Run(int participants, int seconds, bool draws = false, bool realTime = false)
        : Player({.Game = {.Profile = Folder.Path},
                  .RealTime = realTime,
                  .Shots = draws ? Folder.Path : "",
                  .Participants = participants,
                  .Seconds = seconds}) {}

    Testing::TemporaryFolder Folder;
    Testing::ScriptedPlayer Player;
};

void MeasureStart() {
    const std::clock_t start = std::clock();
    Run run(0, 0);
    run.Player.AwaitView("nickname_view");
    Report("start_to_menu_cpu_ms", 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
}

// With `pauseMs`, each frame on the virtual clock is followed by a rest of that long, as a frame on the real clock
// waits for its time. The game does the same work to the bit as without it, so what changes is what the rest does to
// the processor's caches.
void MeasureMatch(int participants, bool realTime, int pauseMs = 0) {
    constexpr int Seconds = 120;
    Run run(participants, Seconds, false, realTime);
    run.Player.ReachMenu();
    run.Player.EnterMatch("team_deathmatch");
    // A phone's rate. On the real clock a game that draws nothing runs one frame for each fixed step instead.
    Engine::Loop::SetTargetFrameRate(FramesPerSecond);
    const int framesPerSecond =
        realTime ? static_cast<int>(std::lround(1 / Engine::Time::FixedDelta())) : FramesPerSecond;

    // The first half warms the pools.
    const int firstFrame = Seconds * framesPerSecond / 2, frames = Seconds * framesPerSecond / 3;
    const FrameAllocations frameAllocations;
    std::int64_t counted = 0;
    float countStart = 0, countEnd = 0;
    run.Player.Stepped.Add(&run.Player, [&, frame = 0]() mutable {
        ++frame;
        if (frame > firstFrame && frame <= firstFrame + frames) counted += frameAllocations.OfLastFrame();
        if (frame == firstFrame) countStart = Engine::Time::Now();
        if (frame == firstFrame + frames) countEnd = Engine::Time::Now();
        if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    });
    const Testing::MatchReport match = run.Player.FinishMatch();

    const std::string suffix = "_" + std::to_string(participants) +
                               (realTime      ? "_realtime"
                                : pauseMs > 0 ? "_paused"
                                              : "");
    Report("cpu_ms_per_game_second" + suffix, match.CpuMsPerGameSecond);
    Report("frame_ms_p99" + suffix, match.FrameMsP99);
    Report("allocations_per_frame" + suffix, static_cast<double>(counted) / frames);
    if (realTime) Report("frames_per_second" + suffix, frames / (countEnd - countStart));
}

void MeasureMemory() {
    Run run(16, 20);
    run.Player.ReachMenu();
    for (int match = 1; match <= 20; ++match) {
        const double megabytes = run.Player.PlayMatch("team_deathmatch").RssMb;
        if (match == 2 || match == 20) Report("rss_mb_match_" + std::to_string(match), megabytes);
    }
}

void MeasureDrawing() {
    constexpr int Frames = 300;
    Run run(16, 120, true);
    run.Player.ReachMenu();
    run.Player.EnterMatch("team_deathmatch");
    run.Player.Wait(5);

    int drawCalls = 0;
    double stepSeconds = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < Frames; ++frame) {
        const double before = ThreadCpuSeconds();
        Engine::Loop::Step(1.0f / 30);
        stepSeconds += ThreadCpuSeconds() - before;
        Engine::Graphics::Capture();
        drawCalls = std::max(drawCalls, Engine::Graphics::DrawCalls());
    }
    Report("drawn_frames_per_second",
           Frames / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    Report("drawn_step_cpu_ms", 1000 * stepSeconds / Frames);
    Report("most_draw_calls", drawCalls);
}

}

// The sanitizers bring their own allocator, which must see both ends.
#ifndef __SANITIZE_ADDRESS__
void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#endif

int main(int count, char** words) {
    Engine::UseLargePages(words);
    bool realTime = false;
    bool roomsOnly = false;
    bool drawingOnly = false;
    int participants = 0;
    int pauseMs = 0;
    CLI::App app("Measures Strandvoll, and prints \"name value\" lines.");
    app.add_flag(
        "--realtime", realTime,
        "Play only the two timed matches, on the real clock at a frame for each fixed step, as a server would");
    app.add_flag("--rooms", roomsOnly, "Load only the served room service with full rooms");
    app.add_flag("--drawing", drawingOnly, "Play only the drawn match");
    app.add_option("--participants", participants, "Play only the timed match of this many participants")
        ->check(CLI::Range(2, 16));
    app.add_option("--pause-ms", pauseMs,
                   "With --participants and on the virtual clock, rest this many milliseconds after each frame")
        ->check(CLI::Range(1, 1000))
        ->needs("--participants")
        ->excludes("--realtime");
    CLI11_PARSE(app, count, words);

    Engine::Log::SetConsoleLevel(Engine::LogType::Error);
    const bool measured = Engine::Guarded([realTime, roomsOnly, drawingOnly, participants, pauseMs] {
        if (roomsOnly) return Bench::MeasureServedRooms(Report);
        if (drawingOnly) return MeasureDrawing();
        if (participants) return MeasureMatch(participants, realTime, pauseMs);
        if (realTime) {
            MeasureMatch(8, true);
            MeasureMatch(16, true);
            return;
        }
        MeasureStart();
        MeasureMatch(8, false);
        MeasureMatch(16, false);
        MeasureMemory();
        MeasureDrawing();
        Bench::MeasureServedRooms(Report);
    });
    return measured ? 0 : 1;
}
