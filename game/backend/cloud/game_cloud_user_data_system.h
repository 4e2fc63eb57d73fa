// The backend's title data and user data, by key. A read fetches a whole table, so one answer serves every key that
// is waiting.
#pragma once

#include "game/backend/account_providers.h"
#include "game/settings/data/database/user_data_system.h"
#include "platform/online/backend/backend_answers.h"

namespace Online {
class BackendClient;
}

namespace GameCloudIntegration {

class GameCloudUserDataSystem : public Engine::Tracked, public GameCore::SaveSystem::IUserDataSystem {
public:
    using Complete = Engine::Callback<const std::string&>;
    using Fallback = Engine::Callback<>;

    GameCloudUserDataSystem(GameCore::Backend::Account::IBackendPlayerInfoProvider& gameCloudAccountInfo,
                            Online::BackendClient& client);

    // Leaves the cache as it is.
    void SaveUserData(const std::string& key, const std::string& data) override;
    void LoadUserData(const std::string& key, Complete complete, Fallback fallback, bool useCache) override;
    void LoadCommonData(const std::string& key, Complete complete, Fallback fallback, bool useCache) override;

private:
    class Table {
    public:
        // True when the cache had the answer; otherwise the callbacks now wait.
        bool AnswerOrWait(const std::string& key, Complete complete, Fallback fallback, bool useCache);
        void Receive(const Online::TextTable& answer);

    private:
        Online::TextTable _cache;
        Engine::OrderedMap<std::string, std::vector<std::pair<Complete, Fallback>>> _waiting;
    };

    void LoadUserDataRequest();
    void LoadCommonDataRequest();
    void OnErrorGetCommonData(Online::BackendError error);

    GameCore::Backend::Account::IBackendPlayerInfoProvider& _gameCloudAccountInfo;
    Online::BackendClient& _client;
    Table _common;
    Table _user;
    std::string _userOwner;  // Whose data `_user` holds.
};

}
