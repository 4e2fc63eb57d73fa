/*
 * Stores the manager's services and builds the wrappers that report a failed request both to
 * ApiResultFailed and to the caller, in one order or the other.
 */
#include "game/backend/cloud/game_cloud_manager.h"

#include "game/core/logging/debug_log.h"
#include "platform/base/format.h"

namespace GameCloudIntegration {

using namespace GameCore::Logging;

GameCloudManager::GameCloudManager(GameCore::Configuration::Config<Configuration> configuration,
                                   GameCore::DatabaseSystem::IProjectVersionProvider& versionProvider,
                                   Online::BackendClient& client)
    : _configuration(configuration), _versionProvider(versionProvider), _client(client) {}

// Doesn't call a request's own callback; the wrappers below do that.
void GameCloudManager::InvokeBackEndError(BackendResponseType backendResponseType, BackendError errorCode) {
    DebugLog::Error(LogCtg::BackEnd, Engine::Format("Type: {0} || Code: {1}", backendResponseType, errorCode));
    ApiResultFailed(backendResponseType, errorCode);
}

GameCloudManager::ErrorCallback GameCloudManager::LogFirst(BackendResponseType type, Failed failed) {
    return {this, [this, type, failed](BackendError code) {
                // By the time the caller hears of the failure, the listeners have acted, so it may
                // find the login state changed.
                InvokeBackEndError(type, code);
                failed(type, code);
            }};
}

GameCloudManager::ErrorCallback GameCloudManager::CallbackFirst(BackendResponseType type, Failed failed) {
    return {this, [this, type, failed](BackendError code) {
                // The caller runs first, before a listener can reset anything it still needs.
                failed(type, code);
                InvokeBackEndError(type, code);
            }};
}

}
