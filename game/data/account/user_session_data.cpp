#include "game/data/account/user_session_data.h"

#include <cstdio>

#include "platform/base/format.h"
#include "platform/base/json/value.h"
#include "platform/base/text.h"

namespace GameCore::DataContexts {
namespace {

namespace chrono = std::chrono;

// In the form "yyyy-MM-ddTHH:mm:sszzz", always at offset zero.
std::string WriteStartTime(Backend::UtcTime time) {
    const auto midnight = chrono::floor<chrono::days>(time);
    const chrono::year_month_day date(midnight);
    const chrono::hh_mm_ss clock(chrono::floor<chrono::seconds>(time - midnight));
    return Engine::Format("{0:D4}-{1:D2}-{2:D2}T{3:D2}:{4:D2}:{5:D2}+00:00", int(date.year()), unsigned(date.month()),
                          unsigned(date.day()), clock.hours().count(), clock.minutes().count(),
                          clock.seconds().count());
}

// Without an offset the time is UTC.
std::optional<Backend::UtcTime> ReadStartTime(const std::string& text) {
    int year, month, day, hour, minute, second, offsetHours = 0, offsetMinutes = 0;
    char sign = '+';
    const int fields = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &year, &month, &day, &hour,
                                   &minute, &second, &sign, &offsetHours, &offsetMinutes);
    if (fields < 6) return std::nullopt;
    const chrono::year_month_day date = chrono::year(year) / month / day;
    if (!date.ok()) return std::nullopt;

    const int direction = sign == '+' ? 1 : sign == '-' ? -1 : 0;
    const chrono::minutes offset(direction * (offsetHours * 60 + offsetMinutes));
    return chrono::sys_days(date) + chrono::hours(hour) + chrono::minutes(minute) + chrono::seconds(second) - offset;
}

}

void UserSessionData::Update(std::string key, std::optional<Backend::UtcTime> startTime, float lifeSpan,
                             std::optional<bool> gameExitStatus) {
    _key = std::move(key);
    _startTime = startTime;
    _exitStatus = gameExitStatus;
    const chrono::milliseconds life(Engine::TimeSpan::FromSeconds(lifeSpan).milliseconds);
    _expirationTime = startTime ? *startTime + life : Backend::UtcTime();
}

bool UserSessionData::CheckValid(Backend::UtcTime timeNow) const {
    return !Engine::IsBlank(_key) && _startTime && timeNow < _expirationTime;
}

std::string UserSessionData::Write() const {
    if (Engine::IsBlank(_key) || !_startTime) return "{}";
    return Engine::Format(R"({{"{0}" : "{1}","{2}" : "{3}"}})", KeyProp, _key, TimeProp, WriteStartTime(*_startTime));
}

void UserSessionData::Read(const std::string& text, float lifeSpan) {
    try {
        const Json::Value record = Json::Value::ParseObject(text);
        const Json::Value& exit = record["ExitStatus"];
        Update(record[KeyProp].AsText(), ReadStartTime(record[TimeProp].AsText()), lifeSpan,
               exit.IsNull() ? std::nullopt : std::optional(exit.AsInt64() > 0));
    } catch (const Json::Error&) {
        // A damaged record must not lock the account for good: it counts as none, and is overwritten.
    }
}

}
