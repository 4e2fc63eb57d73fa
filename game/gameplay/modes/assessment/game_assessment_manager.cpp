/*
 * Runs the store's two-step rating prompt behind a waiting blind. A stored counter is loaded at
 * start and raised before the first step, which limits the prompt to one attempt.
 */
#include "game/gameplay/modes/assessment/game_assessment_manager.h"

#include "game/core/logging/debug_log.h"
#include "game/data/account/user_data_context.h"
#include "game/ui/routes/presenters/dialog_contracts.h"
#include "platform/base/preferences.h"
#include "platform/online/phone/app_store.h"

namespace GameLayer::GameAssessment {

using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;

// Has to run before the first request: until then the counter is 0 in memory, whatever is stored.
void GameAssessmentManager::Initialize() {
    if (!Engine::Preferences::Has(AssessmentKey)) Engine::Preferences::SetInt(AssessmentKey, 0);
    _requestedFlag = Engine::Preferences::GetInt(AssessmentKey);
}

void GameAssessmentManager::AssessmentRequest() {
    // A level 1 player is turned away without being counted, so a later call can still ask.
    if (_userCtx.Level() < MinUserLvl || _requestedFlag > 0) return;
    if (!_uiLoaderManager.IsShown()) _uiLoaderManager.Show();
    _disposable = Engine::Start(this, RequestReview());
}

Engine::Routine GameAssessmentManager::RequestReview() {
    // Counted first, so that a failed attempt is not repeated either.
    Engine::Preferences::SetInt(AssessmentKey, ++_requestedFlag);
    const auto request = _reviewManager.RequestReviewFlow();
    co_await request;
    if (!request.IsSuccessful()) {
        // This path returns early, so it has to take the blind down itself.
        HideLoader();
        DebugLog::Error(LogCtg::Assessment, "Assessment Request #1 ERROR: " + Engine::EnumName(request.Error()));
        co_return;
    }

    // The second step needs the result of the first, so the two cannot run side by side.
    const auto launch = _reviewManager.LaunchReviewFlow(request.Result());
    co_await launch;
    // Comes before the check, so the blind goes after a failure as well.
    HideLoader();
    if (!launch.IsSuccessful())
        DebugLog::Error(LogCtg::Assessment, "Assessment Request #2 ERROR: " + Engine::EnumName(launch.Error()));
}

// Also while the blind is still coming up, which the service's quick answer makes the usual case.
void GameAssessmentManager::HideLoader() {
    using GameCore::UserInterfaceFramework::RouteManagement::Routes::RouteState;
    if (_uiLoaderManager.IsShown() || _uiLoaderManager.IsInState(RouteState::VisibleShow)) _uiLoaderManager.Hide();
}

}
