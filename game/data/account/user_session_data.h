// The record by which one device at a time holds an account: which login wrote it, and when.
#pragma once

#include "game/backend/account_providers.h"

namespace GameCore::DataContexts {

class UserSessionData {
public:
    static constexpr const char* KeyProp = "Key";
    static constexpr const char* TimeProp = "StartTime";

    // A digest of the login's ticket; empty for none.
    const std::string& Key() const { return _key; }
    std::optional<Backend::UtcTime> StartTime() const { return _startTime; }
    std::optional<bool> ExitStatus() const { return _exitStatus; }

    // `lifeSpan` is in seconds.
    void Update(std::string key, std::optional<Backend::UtcTime> startTime, float lifeSpan,
                std::optional<bool> gameExitStatus);
    bool CheckValid(Backend::UtcTime timeNow) const;
    void Clear() { *this = {}; }

    // The stored form. A text that cannot be read changes nothing.
    std::string Write() const;
    void Read(const std::string& text, float lifeSpan);

private:
    std::string _key;
    std::optional<Backend::UtcTime> _startTime;
    std::optional<bool> _exitStatus;
    Backend::UtcTime _expirationTime;
};

}
