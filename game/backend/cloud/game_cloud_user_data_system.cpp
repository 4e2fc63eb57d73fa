/*
 * Answers reads of user data and title data from two cached tables, and asks the backend when the
 * cache cannot. A load goes to its table's AnswerOrWait; when that returns false, a request is
 * sent, and its answer reaches the waiting callbacks through Receive. The user table belongs to
 * one player at a time and is replaced when a load finds another player id. The common table has
 * no owner and stays.
 */
#include "game/backend/cloud/game_cloud_user_data_system.h"

#include "game/core/logging/debug_log.h"
#include "platform/online/backend/backend_client.h"

namespace GameCloudIntegration {

using namespace GameCore::Logging;

bool GameCloudUserDataSystem::Table::AnswerOrWait(const std::string& key, Complete complete, Fallback fallback,
                                                  bool useCache) {
    if (useCache && _cache.Contains(key)) {
        // The callback gets a copy, since it may start a load that replaces the table and so
        // destroys the cached string while it is still being read.
        complete(std::string(_cache.At(key)));
        return true;
    }
    _waiting[key].emplace_back(complete, fallback);
    return false;
}

// The waiting keys are taken first, so that a load from inside a callback waits for its own answer.
void GameCloudUserDataSystem::Table::Receive(const Online::TextTable& answer) {
    // Merges the answer into the cache: a key that the answer lacks keeps its earlier value.
    for (const auto& [key, value] : answer) _cache[key] = value;
    for (const auto& [key, loads] : std::exchange(_waiting, {})) {
        // Looks in the answer, not in the cache, so a key that the backend did not return gets its
        // fallback even if an older value is cached.
        const std::string* value = answer.Find(key);
        for (const auto& [complete, fallback] : loads) value ? complete(*value) : fallback();
    }
}

GameCloudUserDataSystem::GameCloudUserDataSystem(
    GameCore::Backend::Account::IBackendPlayerInfoProvider& gameCloudAccountInfo, Online::BackendClient& client)
    : _gameCloudAccountInfo(gameCloudAccountInfo), _client(client) {}

void GameCloudUserDataSystem::SaveUserData(const std::string& key, const std::string& data) {
    _client.UpdateUserData(key, data, {}, {});
}

void GameCloudUserDataSystem::LoadUserData(const std::string& key, Complete complete, Fallback fallback,
                                           bool useCache) {
    if (_userOwner != _gameCloudAccountInfo.PlayerId()) {
        _userOwner = _gameCloudAccountInfo.PlayerId();
        // The new empty table is in place before the former player's waiting loads get their
        // fallbacks, so a load started from a fallback waits in the new table.
        std::exchange(_user, {}).Receive({});
    }
    if (!_user.AnswerOrWait(key, complete, fallback, useCache)) LoadUserDataRequest();
}

void GameCloudUserDataSystem::LoadCommonData(const std::string& key, Complete complete, Fallback fallback,
                                             bool useCache) {
    if (!_common.AnswerOrWait(key, complete, fallback, useCache)) LoadCommonDataRequest();
}

// After a failure the keys go on waiting, for the next read that succeeds.
void GameCloudUserDataSystem::LoadUserDataRequest() {
    // The player is captured by value: an answer that arrives after a change of player is dropped,
    // and never cached as the new player's data.
    const auto answered = [this, player = _userOwner](const Online::TextTable& data) {
        if (player == _userOwner) _user.Receive(data);
    };
    _client.GetUserData(_userOwner, {this, answered}, {});
}

void GameCloudUserDataSystem::LoadCommonDataRequest() {
    _client.GetTitleData({this, [this](const Online::TextTable& data) { _common.Receive(data); }},
                         {this, &GameCloudUserDataSystem::OnErrorGetCommonData});
}

// Signing in waits for the title data, so the waiting keys get their fallbacks.
void GameCloudUserDataSystem::OnErrorGetCommonData(Online::BackendError error) {
    DebugLog::Error(LogCtg::Data, "Get Title Data error: " + Engine::EnumName(error));
    _common.Receive({});
}

}
