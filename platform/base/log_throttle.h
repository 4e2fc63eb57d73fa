#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/log.h"
#include "platform/base/pace.h"

namespace Engine::Log {

// How often one kind of line may be written: `Burst` lines at once, and then `LinesPerMinute`. The lines held back
// are counted and written as one line, at most every `SummarySeconds`.
struct ThrottleRate {
    // A longer line is cut there, so that what a throttle writes in an hour has a bound whatever its lines hold.
    static constexpr std::size_t MaxLineBytes = 400;

    int Burst = 20;
    double LinesPerMinute = 30;
    double SummarySeconds = 60;
};

// A kind of line that others can cause as often as they like: a peer dropped, a request refused or failed. The first
// ones are written as they come, then only a bounded number a minute, and the rest are counted, so that an attack
// of any length writes a log of a bounded rate and yet says how much happened. Safe to use from any thread; a line is
// written after the throttle has decided, outside its turn, so that a stalled sink holds up only the thread whose line
// it is, and a listener of the log may write through the throttle whose line it hears.
class Throttle {
public:
    using Clock = std::function<double()>;  // seconds, from any start

    // `kind` opens the summary line: "<kind>: 41 more in 60 s".
    explicit Throttle(std::string kind, ThrottleRate rate = {}, Clock seconds = {});
    // Writes the count of what it still holds back.
    ~Throttle();
    Throttle(const Throttle&) = delete;

    // Writes the line, or counts it; true when it was written. Writes a summary first if one is due.
    bool Write(LogType type, std::string_view text, std::string_view context = {});
    bool Warning(std::string_view text) { return Write(LogType::Warning, text); }
    bool Error(std::string_view text) { return Write(LogType::Error, text); }
    bool Exception(const std::exception& error, std::string_view context = {});

    // Writes the summary if one is due. For the owner's upkeep, so that the count is written after the lines stop.
    void Report();
    // Writes the count of the lines held back, due or not.
    void ReportNow();

    std::int64_t HeldBack() const;

private:
    struct Summary {
        LogType Type;
        std::int64_t HeldBack;
        double Seconds;
    };

    void Summarise(bool due);
    // In turn: the summary to write, if one is due (or `due`), and the count begun again.
    std::optional<Summary> TakeSummary(double now, bool due);
    void WriteSummary(const std::optional<Summary>& summary) const;

    const std::string _kind;
    const ThrottleRate _rate;
    const Clock _seconds;
    mutable std::mutex _turn;
    Pace _pace;
    std::int64_t _heldBack = 0;
    double _heldSince = 0;
    LogType _heldType = LogType::Log;
};

}
