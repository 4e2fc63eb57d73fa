// Asks the app store to show its rating prompt: once for each installation, and not before the player's second level.
#pragma once

#include "platform/base/routine.h"
#include "platform/di/life_cycle.h"

namespace Online {
// Offers the rest of the game a single call that asks for a rating, and keeps the level check, the
// counter and the store's routine behind it. Initialize loads the counter, AssessmentRequest
// starts the routine, and Dispose releases its handle.
class StoreReview;
}
namespace GameCore::DataContexts {
class IUserDataContext;
}
namespace GameCore::UserInterfaceFramework::WaitLoader {
class IUiLoaderManager;
}

namespace GameLayer::GameAssessment {

class IGameAssessmentManager {
public:
    virtual ~IGameAssessmentManager() = default;
    virtual void AssessmentRequest() = 0;
};

class GameAssessmentManager final : public Engine::Tracked,
                                    public IGameAssessmentManager,
                                    public Di::IInitializable,
                                    public Di::IDisposable {
public:
    // Level 2 itself is enough, as the check turns away lower levels.
    static constexpr int MinUserLvl = 2;
    // The preference that counts the requests.
    static constexpr const char* AssessmentKey = "AssessmentKey";

    // The three services are kept by reference, so they have to outlive the manager and a running
    // request.
    GameAssessmentManager(GameCore::DataContexts::IUserDataContext& userCtx,
                          GameCore::UserInterfaceFramework::WaitLoader::IUiLoaderManager& uiLoaderManager,
                          Online::StoreReview& reviewManager)
        : _userCtx(userCtx), _uiLoaderManager(uiLoaderManager), _reviewManager(reviewManager) {}

    void Initialize() override;
    void AssessmentRequest() override;
    void Dispose() override { _disposable.Dispose(); }

private:
    Engine::Routine RequestReview();
    void HideLoader();

    GameCore::DataContexts::IUserDataContext& _userCtx;
    GameCore::UserInterfaceFramework::WaitLoader::IUiLoaderManager& _uiLoaderManager;
    Online::StoreReview& _reviewManager;
    // The stored counter's copy in memory; a value above 0 blocks further requests.
    int _requestedFlag = 0;
    // Kept so that Dispose can reach a request still under way.
    Engine::RoutineHandle _disposable;
};

}
