// The backend's store of texts by key: each player's own, and the title data that all players share.
#pragma once

#include <string>

#include "platform/base/event.h"

namespace GameCore::SaveSystem {

// A load calls `complete` with the key's text, or `fallback` when the key has none; a failed request calls neither.
class IUserDataSystem {
public:
    using Complete = Engine::Callback<const std::string&>;
    using Fallback = Engine::Callback<>;

    virtual ~IUserDataSystem() = default;

    virtual void SaveUserData(const std::string& key, const std::string& data) = 0;
    virtual void LoadUserData(const std::string& key, Complete complete, Fallback fallback, bool useCache) = 0;
    virtual void LoadCommonData(const std::string& key, Complete complete, Fallback fallback, bool useCache) = 0;
};

}
