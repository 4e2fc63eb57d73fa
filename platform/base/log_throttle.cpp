/*
 * Lets lines through to the log at a bounded pace and sums up the rest. Each decision is made
 * under the lock, from one reading of the clock, and gives a summary to write, a line to write, or
 * both; the writing follows once the lock is released.
 */
#include "platform/base/log_throttle.h"

#include <chrono>
#include <utility>

#include "platform/base/errors.h"
#include "platform/base/format.h"

namespace Engine::Log {
namespace {

// A steady clock is not set back, so the time since the first held line cannot turn negative.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}

// `_pace` reads `_seconds`, so it must stay declared after it. 30 lines a minute make 60 / 30 = 2
// seconds a line.
Throttle::Throttle(std::string kind, ThrottleRate rate, Clock seconds)
    : _kind(std::move(kind)),
      _rate(rate),
      _seconds(seconds ? std::move(seconds) : Clock(SteadySeconds)),
      _pace(rate.Burst, 60 / rate.LinesPerMinute, _seconds()) {}

Throttle::~Throttle() { ReportNow(); }

bool Throttle::Write(LogType type, std::string_view text, std::string_view context) {
    std::optional<Summary> summary;
    bool writes = false;
    {
        const std::scoped_lock lock(_turn);
        const double now = _seconds();
        // Taken before this line is judged, so a line held back now belongs to the next summary.
        summary = TakeSummary(now, false);
        writes = _pace.Take(now);
        if (!writes) {
            if (_heldBack++ == 0) _heldSince = now;
            // The summary is written with the most severe type it covers.
            if (Severity(type) > Severity(_heldType)) _heldType = type;
        }
    }
    WriteSummary(summary);
    if (!writes) return false;
    const auto cut = [](std::string_view part) { return part.substr(0, ThrottleRate::MaxLineBytes); };
    Log::Write(type, cut(text), cut(context));
    return true;
}

bool Throttle::Exception(const std::exception& error, std::string_view context) {
    return Write(LogType::Exception, Describe(error), context);
}

void Throttle::Report() { Summarise(false); }

void Throttle::ReportNow() { Summarise(true); }

std::int64_t Throttle::HeldBack() const {
    const std::scoped_lock lock(_turn);
    return _heldBack;
}

void Throttle::Summarise(bool due) {
    std::optional<Summary> summary;
    {
        const std::scoped_lock lock(_turn);
        summary = TakeSummary(_seconds(), due);
    }
    WriteSummary(summary);
}

// With `SummarySeconds` at 60 and the first line held at second 10, a summary falls due at 70.
// With nothing held back there is none, even when `due` is set.
std::optional<Throttle::Summary> Throttle::TakeSummary(double now, bool due) {
    if (_heldBack == 0 || (!due && now - _heldSince < _rate.SummarySeconds)) return std::nullopt;
    const Summary summary{_heldType, std::exchange(_heldBack, 0), now - _heldSince};
    _heldType = LogType::Log;
    return summary;
}

void Throttle::WriteSummary(const std::optional<Summary>& summary) const {
    if (summary)
        Log::Write(summary->Type, Format("{0}: {1} more in {2:F0} s", _kind, summary->HeldBack, summary->Seconds));
}

}
