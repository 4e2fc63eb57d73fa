#include "platform/base/log_throttle.h"

#include <algorithm>
#include <chrono>

#include "platform/base/errors.h"
#include "platform/base/format.h"

namespace Engine::Log {
namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int Rank(LogType type) { return type == LogType::Log ? 0 : type == LogType::Warning ? 1 : 2; }

}

Throttle::Throttle(std::string kind, ThrottleRate rate, Clock seconds)
    : _kind(std::move(kind)),
      _rate(rate),
      _seconds(seconds ? std::move(seconds) : Clock(SteadySeconds)),
      _pace(rate.Burst, 60 / rate.LinesPerMinute, _seconds()) {}

Throttle::~Throttle() { ReportNow(); }

bool Throttle::Write(LogType type, std::string_view text, std::string_view context) {
    const std::scoped_lock lock(_turn);
    const double now = _seconds();
    ReportLocked(now, false);
    if (!_pace.Take(now)) {
        if (_heldBack++ == 0) _heldSince = now;
        if (Rank(type) > Rank(_heldType)) _heldType = type;
        return false;
    }
    const auto cut = [](std::string_view part) { return part.substr(0, ThrottleRate::MaxLineBytes); };
    Log::Write(type, cut(text), cut(context));
    return true;
}

bool Throttle::Exception(const std::exception& error, std::string_view context) {
    return Write(LogType::Exception, Describe(error), context);
}

void Throttle::Report() {
    const std::scoped_lock lock(_turn);
    ReportLocked(_seconds(), false);
}

void Throttle::ReportNow() {
    const std::scoped_lock lock(_turn);
    ReportLocked(_seconds(), true);
}

std::int64_t Throttle::HeldBack() const {
    const std::scoped_lock lock(_turn);
    return _heldBack;
}

void Throttle::ReportLocked(double now, bool due) {
    if (_heldBack == 0 || (!due && now - _heldSince < _rate.SummarySeconds)) return;
    Log::Write(_heldType, Format("{0}: {1} more in {2:F0} s", _kind, _heldBack, now - _heldSince));
    _heldBack = 0;
    _heldType = LogType::Log;
}

}
